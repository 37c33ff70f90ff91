#!/usr/bin/env python3
"""Draws the pictures of the word problems: the people, animals and things
their statements name, each on a 220 x 160 box (shown at twice that size
beside the statement), flat shapes with the ink outline, one lighter
highlight and one darker shade. Things come as several, so a picture of
"globos" shows balloons, not a balloon. Run from the repository root; it
rewrites assets/svg/games/problemas/."""

import os

from paper import paper_svg

INK = "#2B2D42"
W, H = 220, 160
OUT = "assets/svg/games/problemas"

_ids = [0]


def _id():
    _ids[0] += 1
    return f"p{_ids[0]}"


def lighter(hex_colour, k=0.35):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(int(c + (255 - c) * k) for c in (r, g, b))


def darker(hex_colour, k=0.22):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(int(c * (1 - k)) for c in (r, g, b))


def shape(tag, attrs, fill, stroke=3, shade=True):
    """A filled shape: its darker tone, the base tone lifted up-left inside
    it (so the shade falls low right), and the ink outline on top."""
    if not shade:
        return f'<{tag} {attrs} fill="{fill}" stroke="{INK}" stroke-width="{stroke}"/>\n'
    cid = _id()
    return (f'<{tag} {attrs} fill="{darker(fill)}"/>\n'
            f'<clipPath id="{cid}"><{tag} {attrs}/></clipPath>\n'
            f'<g clip-path="url(#{cid})"><{tag} {attrs} fill="{fill}" transform="translate(-3 -4)"/></g>\n'
            f'<{tag} {attrs} fill="none" stroke="{INK}" stroke-width="{stroke}"/>\n')


def line(d, colour=INK, width=3):
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}"/>\n'


def shine(d, colour="#FFFFFF", width=3):
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" opacity="0.8"/>\n'


def svg(name, body):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
                f'<g stroke-linejoin="round" stroke-linecap="round">\n{body}</g>\n</svg>\n')


# ---- people ----

SKINS = ["#F2C9A0", "#B9784D", "#8A5636", "#E0A878", "#5C3A24"]
HAIRS = ["#2B2226", "#8A4B20", "#E8B84A", "#2B2226", "#C2562B"]


def face(cx, cy, r, skin, hair, long_hair=False, beard=False):
    out = ""
    if long_hair:
        out += shape("path", f'd="M{cx - r * 1.15} {cy + r * 1.1} Q{cx - r * 1.3} {cy - r * 1.2} {cx} {cy - r * 1.15} '
                     f'Q{cx + r * 1.3} {cy - r * 1.2} {cx + r * 1.15} {cy + r * 1.1} Z"', hair, shade=False)
    out += shape("circle", f'cx="{cx}" cy="{cy}" r="{r}"', skin)
    # Hair on top, a fringe over the forehead.
    out += shape("path", f'd="M{cx - r * 1.02} {cy - r * 0.05} C{cx - r * 1.05} {cy - r * 1.25} {cx + r * 1.05} '
                 f'{cy - r * 1.25} {cx + r * 1.02} {cy - r * 0.05} C{cx + r * 0.6} {cy - r * 0.55} {cx - r * 0.3} '
                 f'{cy - r * 0.7} {cx - r * 1.02} {cy - r * 0.05} Z"', hair)
    if beard:
        out += shape("path", f'd="M{cx - r * 0.85} {cy + r * 0.2} Q{cx} {cy + r * 1.45} {cx + r * 0.85} {cy + r * 0.2} '
                     f'Q{cx} {cy + r * 0.75} {cx - r * 0.85} {cy + r * 0.2} Z"', hair, stroke=2.5)
    e = r * 0.36
    for dx in (-e, e):
        out += f'<circle cx="{cx + dx}" cy="{cy + r * 0.05}" r="{r * 0.11}" fill="{INK}"/>\n'
    out += f'<ellipse cx="{cx - r * 0.62}" cy="{cy + r * 0.38}" rx="{r * 0.17}" ry="{r * 0.1}" fill="#E5806E" opacity="0.7"/>\n'
    out += f'<ellipse cx="{cx + r * 0.62}" cy="{cy + r * 0.38}" rx="{r * 0.17}" ry="{r * 0.1}" fill="#E5806E" opacity="0.7"/>\n'
    if not beard:
        out += line(f"M{cx - r * 0.32} {cy + r * 0.42} Q{cx} {cy + r * 0.75} {cx + r * 0.32} {cy + r * 0.42}", width=2.5)
    else:
        out += line(f"M{cx - r * 0.25} {cy + r * 0.5} Q{cx} {cy + r * 0.7} {cx + r * 0.25} {cy + r * 0.5}",
                    colour="#FFFFFF", width=2.5)
    return out


def person(cx, top, r, skin, hair, shirt, long_hair=False, beard=False, width=None):
    """A cheerful figure from the waist up: its head of radius r at top."""
    bw = width or r * 2.6
    neck = top + r * 2
    body = shape("path", f'd="M{cx - bw / 2} {H - 3} C{cx - bw / 2} {neck + r * 0.2} {cx - r * 0.5} {neck} {cx} {neck} '
                 f'C{cx + r * 0.5} {neck} {cx + bw / 2} {neck + r * 0.2} {cx + bw / 2} {H - 3} Z"', shirt)
    return body + face(cx, top + r, r, skin, hair, long_hair, beard)


def ninos():
    body = ""
    kids = [(44, 50, 0, "#F15BB5", True), (110, 38, 1, "#4FA3E0", False), (176, 50, 2, "#3BCEAC", True)]
    for cx, top, k, shirt, long_hair in kids:
        body += person(cx, top, 26, SKINS[k], HAIRS[k], shirt, long_hair)
    svg("ninos", body)


def madre():
    body = person(110, 14, 36, SKINS[3], HAIRS[1], "#9B5DE5", long_hair=True, width=150)
    body += shine("M72 120 Q78 108 90 104")
    svg("madre", body)


def padre():
    body = person(110, 12, 36, SKINS[1], HAIRS[0], "#FF9F43", beard=True, width=160)
    body += shine("M68 122 Q74 110 86 105")
    svg("padre", body)


def ojos():
    # Two children's pairs of eyes, side by side: four eyes in all.
    body = ""
    for cx in (58, 162):
        for dx in (-24, 24):
            body += shape("ellipse", f'cx="{cx + dx}" cy="86" rx="20" ry="26"', "#FFFFFF", shade=False)
            body += shape("circle", f'cx="{cx + dx + 3}" cy="90" r="11"', "#6B8E4E" if cx < 100 else "#7A4A2A",
                          stroke=2.5)
            body += f'<circle cx="{cx + dx + 3}" cy="90" r="5" fill="{INK}"/>\n'
            body += f'<circle cx="{cx + dx + 7}" cy="85" r="3" fill="#FFFFFF"/>\n'
            body += line(f"M{cx + dx - 18} 50 Q{cx + dx} 40 {cx + dx + 18} 50", width=5)
    svg("ojos", body)


def hand(cx, base, skin, mirror=1):
    """An open hand, five fingers up, the thumb out to one side."""
    out = ""
    for k, (dx, top) in enumerate([(-21, 30), (-7, 20), (7, 22), (21, 34)]):
        out += shape("rect", f'x="{cx + dx * mirror - 6.5}" y="{top}" width="13" height="{base - top - 30}" rx="6.5"',
                     skin, stroke=2.5)
    out += shape("path", f'd="M{cx - 30 * mirror} {base - 20} Q{cx - 44 * mirror} {base - 52} {cx - 34 * mirror} '
                 f'{base - 60} Q{cx - 26 * mirror} {base - 62} {cx - 22 * mirror} {base - 40} Z"', skin, stroke=2.5)
    out += shape("rect", f'x="{cx - 30}" y="{base - 56}" width="60" height="58" rx="22"', skin)
    out += line(f"M{cx - 14} {base - 24} Q{cx} {base - 18} {cx + 14} {base - 24}", darker(skin, 0.3), 2.5)
    return out


def manos():
    body = hand(62, 152, SKINS[0], 1) + hand(158, 152, SKINS[1], -1)
    svg("manos", body)


# ---- animals and vehicles ----

def perro():
    fur, dark = "#D9A066", "#8A5A2B"
    body = shape("path", 'd="M168 92 Q196 70 200 48"', "none", stroke=9, shade=False)
    body = line("M166 94 Q196 74 200 50", INK, 11) + line("M166 94 Q196 74 200 50", fur, 6)
    body += shape("ellipse", 'cx="120" cy="104" rx="54" ry="34"', fur)
    for x in (82, 106, 138, 160):
        body += shape("rect", f'x="{x - 9}" y="116" width="18" height="40" rx="8"', fur, stroke=3)
    body += shape("circle", 'cx="66" cy="66" r="36"', fur)
    body += shape("ellipse", 'cx="46" cy="82" rx="20" ry="14"', "#F2D2A9")
    body += f'<ellipse cx="34" cy="76" rx="7" ry="5.5" fill="{INK}"/>\n'
    body += shape("path", 'd="M74 36 Q100 30 100 64 Q96 80 86 70 Q80 50 74 36 Z"', dark)
    body += f'<circle cx="58" cy="58" r="5" fill="{INK}"/><circle cx="60" cy="56" r="1.8" fill="#FFFFFF"/>\n'
    body += line("M38 92 Q48 98 58 92", width=2.5)
    body += shine("M92 84 Q104 76 120 76")
    svg("perro", body)


def autobus():
    body = shape("rect", 'x="8" y="22" width="204" height="104" rx="20"', "#FFD23F", stroke=4)
    for x in (24, 68, 112):
        body += shape("rect", f'x="{x}" y="36" width="36" height="36" rx="8"', "#8ED1FC", stroke=3)
        body += shine(f"M{x + 7} {44} L{x + 15} {44}")
    body += shape("rect", 'x="158" y="36" width="40" height="76" rx="8"', "#8ED1FC", stroke=3)
    body += line("M178 36 L178 112", width=3)
    body += shape("rect", 'x="8" y="84" width="150" height="10" rx="4"', "#FF9F43", stroke=2.5, shade=False)
    for x in (52, 168):
        body += shape("circle", f'cx="{x}" cy="128" r="22"', "#55596E", stroke=4)
        body += f'<circle cx="{x}" cy="128" r="8" fill="#D8DCE6" stroke="{INK}" stroke-width="3"/>\n'
    body += shine("M22 30 L120 30", "#FFF1B0", 4)
    svg("autobus", body)


# ---- things, shown as several ----

def pasteles():
    body = ""
    for cx, cream, cup in ((46, "#F15BB5", "#4FA3E0"), (110, "#FFF8E7", "#FF9F43"), (174, "#9B5DE5", "#3BCEAC")):
        body += shape("path", f'd="M{cx - 32} 96 L{cx + 32} 96 L{cx + 24} 150 L{cx - 24} 150 Z"', cup)
        for dx in (-14, 0, 14):
            body += line(f"M{cx + dx} 100 L{cx + dx * 0.8} 146", darker(cup, 0.3), 2.5)
        body += shape("path", f'd="M{cx - 36} 98 Q{cx - 40} 70 {cx - 18} 66 Q{cx - 12} 40 {cx} 40 '
                      f'Q{cx + 12} 40 {cx + 18} 66 Q{cx + 40} 70 {cx + 36} 98 Z"', cream)
        body += shape("circle", f'cx="{cx}" cy="34" r="9"', "#EE6352", stroke=2.5)
        body += shine(f"M{cx - 22} 80 Q{cx - 20} 70 {cx - 10} 68")
    svg("pasteles", body)


def videojuego():
    body = shape("path", 'd="M40 44 L180 44 Q214 44 214 96 Q214 150 184 148 Q164 146 150 118 L70 118 '
                 'Q56 146 36 148 Q6 150 6 96 Q6 44 40 44 Z"', "#9B5DE5", stroke=4)
    body += shape("rect", 'x="38" y="74" width="14" height="42" rx="4"', "#55596E", stroke=2.5)
    body += shape("rect", 'x="24" y="88" width="42" height="14" rx="4"', "#55596E", stroke=2.5, shade=False)
    for (x, y, c) in ((168, 76, "#EE6352"), (188, 96, "#FFD23F"), (148, 96, "#3BCEAC"), (168, 116, "#4FA3E0")):
        body += shape("circle", f'cx="{x}" cy="{y}" r="10"', c, stroke=2.5)
    body += shape("rect", 'x="88" y="60" width="44" height="34" rx="6"', "#8ED1FC", stroke=3)
    body += f'<path d="M98 84 L106 72 L114 84 Z M112 84 L120 76 L126 84 Z" fill="#3BCEAC" stroke="{INK}" stroke-width="2"/>\n'
    body += shine("M30 58 Q44 50 70 50")
    svg("videojuego", body)


def caramelos():
    body = ""
    spots = [(50, 50, "#EE6352", -15), (118, 40, "#3BCEAC", 10), (172, 58, "#FFD23F", -8),
             (72, 112, "#9B5DE5", 12), (150, 112, "#FF9F43", -12)]
    for cx, cy, c, rot in spots:
        g = f'<g transform="rotate({rot} {cx} {cy})">\n'
        g += shape("path", f'd="M{cx - 22} {cy} L{cx - 40} {cy - 16} L{cx - 40} {cy + 16} Z"', lighter(c, 0.2), 2.5)
        g += shape("path", f'd="M{cx + 22} {cy} L{cx + 40} {cy - 16} L{cx + 40} {cy + 16} Z"', lighter(c, 0.2), 2.5)
        g += shape("ellipse", f'cx="{cx}" cy="{cy}" rx="25" ry="19"', c)
        g += shine(f"M{cx - 14} {cy - 8} Q{cx - 6} {cy - 14} {cx + 4} {cy - 13}")
        body += g + "</g>\n"
    svg("caramelos", body)


def naranja():
    body = ""
    for cx, cy, r in ((54, 106, 40), (166, 106, 40), (110, 62, 42)):
        body += shape("circle", f'cx="{cx}" cy="{cy}" r="{r}"', "#FF9F43", stroke=3.5)
        body += shape("path", f'd="M{cx} {cy - r + 2} Q{cx + 10} {cy - r - 16} {cx + 24} {cy - r - 8} '
                      f'Q{cx + 12} {cy - r + 2} {cx} {cy - r + 2} Z"', "#8BC34A", stroke=2.5)
        body += shine(f"M{cx - r * 0.6} {cy - r * 0.3} Q{cx - r * 0.5} {cy - r * 0.6} {cx - r * 0.2} {cy - r * 0.7}")
        for dx, dy in ((10, 4), (-6, 14), (16, 20)):
            body += f'<circle cx="{cx + dx}" cy="{cy + dy}" r="1.8" fill="{darker("#FF9F43", 0.3)}"/>\n'
    svg("naranja", body)


def lapiz():
    body = ""
    for k, (c, y) in enumerate((("#EE6352", 34), ("#4FA3E0", 80), ("#8BC34A", 126))):
        g = f'<g transform="rotate(-8 110 {y})">\n'
        g += shape("rect", f'x="40" y="{y - 13}" width="130" height="26" rx="5"', c)
        g += shape("path", f'd="M170 {y - 13} L206 {y} L170 {y + 13} Z"', "#F2D2A9", stroke=3, shade=False)
        g += f'<path d="M194 {y - 4.5} L206 {y} L194 {y + 4.5} Z" fill="{c}" stroke="{INK}" stroke-width="2"/>\n'
        g += shape("rect", f'x="16" y="{y - 13}" width="28" height="26" rx="6"', "#F15BB5", stroke=3)
        g += shape("rect", f'x="36" y="{y - 13}" width="10" height="26" rx="2"', "#B9C3D0", stroke=2.5, shade=False)
        g += shine(f"M54 {y - 6} L150 {y - 6}")
        body += g + "</g>\n"
    svg("lapiz", body)


def cromos():
    body = ""
    marks = ('<path d="M{x} {y0} L{x1} {y1} L{x2} {y1} Z" fill="#FFD23F" stroke="%s" stroke-width="2.5"/>' % INK)
    for k, (x, rot, c) in enumerate(((18, -10, "#4FA3E0"), (68, -3, "#F15BB5"), (118, 4, "#3BCEAC"),
                                     (164, 11, "#FF9F43"))):
        g = f'<g transform="rotate({rot} {x + 20} 80)">\n'
        g += shape("rect", f'x="{x}" y="28" width="46" height="104" rx="8"', "#FFFFFF", stroke=3, shade=False)
        g += shape("rect", f'x="{x + 6}" y="34" width="34" height="62" rx="5"', c, stroke=2.5)
        g += f'<circle cx="{x + 23}" cy="60" r="11" fill="{lighter(c, 0.5)}" stroke="{INK}" stroke-width="2.5"/>\n'
        g += line(f"M{x + 10} {110} L{x + 36} {110}", INK, 3) + line(f"M{x + 10} {120} L{x + 28} {120}", INK, 3)
        body += g + "</g>\n"
    svg("cromos", body)


def libros():
    body = ""
    for k, (x, w, h, c) in enumerate(((14, 40, 120, "#EE6352"), (56, 34, 104, "#4FA3E0"),
                                      (92, 44, 128, "#FFD23F"), (138, 36, 112, "#3BCEAC"))):
        y = 152 - h
        body += shape("rect", f'x="{x}" y="{y}" width="{w}" height="{h}" rx="5"', c)
        body += line(f"M{x + 6} {y + 16} L{x + w - 6} {y + 16}", darker(c, 0.4), 3)
        body += line(f"M{x + 6} {y + h - 16} L{x + w - 6} {y + h - 16}", darker(c, 0.4), 3)
    body += shape("rect", 'x="178" y="48" width="32" height="104" rx="5"', "#9B5DE5")
    body += line("M184 64 L204 64", darker("#9B5DE5", 0.4), 3)
    body += line("M6 154 L214 154", INK, 4)
    svg("libros", body)


def bollos():
    body = ""
    for cx, cy in ((58, 108), (162, 108), (110, 62)):
        body += shape("path", f'd="M{cx - 46} {cy + 26} Q{cx - 50} {cy - 34} {cx} {cy - 34} '
                      f'Q{cx + 50} {cy - 34} {cx + 46} {cy + 26} Z"', "#E0A050", stroke=3.5)
        body += shape("path", f'd="M{cx - 40} {cy - 6} Q{cx} {cy - 42} {cx + 40} {cy - 6} '
                      f'Q{cx} {cy - 20} {cx - 40} {cy - 6} Z"', "#FFF1D6", stroke=2.5, shade=False)
        for dx in (-18, 0, 18):
            body += f'<ellipse cx="{cx + dx}" cy="{cy + 6}" rx="3" ry="1.8" fill="#FFF8E7" stroke="{INK}" stroke-width="1"/>\n'
        body += shine(f"M{cx - 30} {cy + 10} Q{cx - 32} {cy - 2} {cx - 26} {cy - 10}")
    svg("bollos", body)


def globos():
    body = ""
    for cx, cy, c in ((42, 46, "#EE6352"), (92, 34, "#FFD23F"), (140, 44, "#4FA3E0"), (184, 58, "#3BCEAC")):
        body += line(f"M{cx} {cy + 36} Q{cx + 8} {cy + 70} 112 156", INK, 2.5)
        body += shape("ellipse", f'cx="{cx}" cy="{cy}" rx="26" ry="32"', c, stroke=3)
        body += shape("path", f'd="M{cx - 5} {cy + 38} L{cx + 5} {cy + 38} L{cx} {cy + 31} Z"', c, stroke=2.5,
                      shade=False)
        body += shine(f"M{cx - 14} {cy - 10} Q{cx - 12} {cy - 22} {cx - 2} {cy - 24}")
    svg("globos", body)


def bombones():
    body = shape("rect", 'x="8" y="26" width="204" height="118" rx="20"', "#F15BB5", stroke=4)
    body += shape("rect", 'x="20" y="38" width="180" height="94" rx="14"', "#FFF8E7", stroke=3, shade=False)
    for row, y in enumerate((62, 108)):
        for col, x in enumerate((50, 90, 130, 170)):
            c = ("#7A4A2A", "#A0673E", "#5C3A24")[(row + col) % 3]
            body += shape("circle", f'cx="{x}" cy="{y}" r="17"', c, stroke=3)
            body += line(f"M{x - 8} {y - 4} Q{x} {y - 10} {x + 8} {y - 4}", lighter(c, 0.5), 2.5)
    svg("bombones", body)


def bocadillos():
    body = ""
    for k, cy in enumerate((46, 110)):
        body += shape("path", f'd="M14 {cy} Q14 {cy - 28} 60 {cy - 28} L160 {cy - 28} Q206 {cy - 28} 206 {cy} Z"',
                      "#E0A050", stroke=3.5)
        body += shape("rect", f'x="18" y="{cy}" width="184" height="9" rx="4"', "#8BC34A", stroke=2.5, shade=False)
        body += shape("rect", f'x="20" y="{cy + 6}" width="180" height="9" rx="4"', "#EE6352", stroke=2.5,
                      shade=False)
        body += shape("path", f'd="M14 {cy + 14} L206 {cy + 14} Q206 {cy + 34} 160 {cy + 34} L60 {cy + 34} '
                      f'Q14 {cy + 34} 14 {cy + 14} Z"', "#E0A050", stroke=3.5)
        for x in (60, 100, 140):
            body += line(f"M{x} {cy - 22} L{x + 14} {cy - 12}", "#FFF1D6", 3)
    svg("bocadillos", body)


def refrescos():
    body = ""
    for cx, c in ((44, "#EE6352"), (110, "#3BCEAC"), (176, "#FF9F43")):
        body += shape("rect", f'x="{cx - 28}" y="30" width="56" height="120" rx="12"', c, stroke=3.5)
        body += shape("rect", f'x="{cx - 24}" y="22" width="48" height="14" rx="6"', "#B9C3D0", stroke=3)
        body += shape("rect", f'x="{cx - 28}" y="70" width="56" height="36" rx="2"', "#FFF8E7", stroke=3, shade=False)
        body += f'<circle cx="{cx}" cy="88" r="10" fill="{c}" stroke="{INK}" stroke-width="2.5"/>\n'
        body += line(f"M{cx + 6} 22 L{cx + 14} 2", INK, 8) + line(f"M{cx + 6} 22 L{cx + 14} 2", "#FFFFFF", 4)
        body += shine(f"M{cx - 18} 46 L{cx - 18} 62")
    svg("refrescos", body)


PANEL_W, PANEL_H = 1236, 214


def panel():
    """The paper the statement and its answer box are written on, as the
    series screen draws its own."""
    with open(os.path.join(OUT, "problemas_panel.svg"), "w") as f:
        f.write(paper_svg("problemas_panel", PANEL_W, PANEL_H))


if __name__ == "__main__":
    panel()
    for draw in (ninos, madre, padre, ojos, manos, perro, autobus, pasteles, videojuego, caramelos, naranja,
                 lapiz, cromos, libros, bollos, globos, bombones, bocadillos, refrescos):
        draw()
