#!/usr/bin/env python3
"""Draws the grown-ups' corner: the options screen's padlock button, the
gate's panel, hold button and progress ring, and the parents' screen's
panels, child rows and action buttons. Buttons follow the options screen's
look (a darker edge, a band along the bottom, a highlight strip, the ink
outline; "down" sits 6 units lower). Run from the repository root; it
rewrites its outputs.

    python3 scripts/art/parents_art.py
"""

import math

from paper import INK, paper_svg

SVG_DIR = "assets/svg/options"

# Colour sets: face, edge, band, highlight, the line under the face, and the
# face and highlight of the pressed look.
PLUM = ("#9B5DE5", "#5E3A8C", "#8447CF", "#C7A4F2", "#4E2F78", "#9152DB", "#BE97EF")
ORANGE = ("#FF9F43", "#A2622A", "#E8852A", "#FFC994", "#7D4B22", "#F5953A", "#FFBE80")
MINT = ("#3BCEAC", "#267C70", "#23A788", "#8AE6CF", "#1E6757", "#35C2A1", "#7ADCC4")
CORAL = ("#EE6352", "#943D3A", "#CC4535", "#F7978B", "#73383C", "#E25848", "#F38274")
SUN = ("#FFD23F", "#A88A22", "#E8B92A", "#FFE88F", "#806818", "#F5C935", "#FFE17A")


def write(name, text):
    with open(f"{SVG_DIR}/{name}.svg", "w") as f:
        f.write(text)


def head(w, h, origin=None):
    at = f' data-origin="{origin}"' if origin else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{at}>\n'
            '<g stroke-linejoin="round" stroke-linecap="round">\n')


TAIL = "</g>\n</svg>\n"


def button(name, w, h, colours, icon, radius=24):
    """A rounded button and its pressed look; icon(dy) draws what it shows."""
    face, edge, band, light, line, face_down, light_down = colours
    up = head(w, h) + f'''<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{radius}" fill="{edge}" stroke="{INK}" stroke-width="4"/>
<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="{radius - 2}" fill="{face}"/>
<clipPath id="{name}_c"><rect x="2" y="2" width="{w - 4}" height="{h - 10}" rx="{radius}"/></clipPath>
<g clip-path="url(#{name}_c)"><rect x="-8" y="{h - 20}" width="{w + 16}" height="30" fill="{band}"/></g>
<rect x="16" y="9" width="{w - 32}" height="11" rx="5.5" fill="{light}"/>
<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{radius}" fill="none" stroke="{INK}" stroke-width="4"/>
<path d="M15.2 {h - 8} L{w - 15.2} {h - 8}" fill="none" stroke="{line}" stroke-width="2.5"/>
''' + icon(0) + TAIL
    down = head(w, h) + f'''<rect x="2" y="8" width="{w - 4}" height="{h - 10}" rx="{radius}" fill="{face_down}" stroke="{INK}" stroke-width="4"/>
<clipPath id="{name}_down_c"><rect x="2" y="8" width="{w - 4}" height="{h - 10}" rx="{radius}"/></clipPath>
<g clip-path="url(#{name}_down_c)"><rect x="-8" y="{h - 14}" width="{w + 16}" height="30" fill="{band}"/></g>
<rect x="16" y="15" width="{w - 32}" height="11" rx="5.5" fill="{light_down}"/>
<rect x="2" y="8" width="{w - 4}" height="{h - 10}" rx="{radius}" fill="none" stroke="{INK}" stroke-width="4"/>
''' + icon(6) + TAIL
    write(name, up)
    write(name + "_down", down)


def round_button(name, d, colours, icon):
    """A round button of diameter d and its pressed look, drawn as the back
    button is: the face 6 units above its shade, pressed down onto it."""
    face, edge, band, light, line, face_down, light_down = colours
    c, r = d / 2, d / 2 - 3
    top, low = c - 3, c + 3

    def disc(cy, fill, highlight):
        i = r - 4
        return f'''<circle cx="{c}" cy="{cy}" r="{i}" fill="{fill}"/>
<path d="M{c - i} {cy} A{i} {i} 0 0 0 {c + i} {cy} A{i} {i * 0.82:.2f} 0 0 1 {c - i} {cy} Z" fill="{band}"/>
<path d="M{c - i * 0.65:.2f} {cy - i * 0.44:.2f} A{i * 0.76:.2f} {i * 0.76:.2f} 0 0 1 {c - i * 0.05:.2f} {cy - i * 0.78:.2f}" fill="none" stroke="{highlight}" stroke-width="7"/>
'''

    up = head(d, d) + f'''<circle cx="{c}" cy="{top}" r="{r}" fill="{INK}"/>
<circle cx="{c}" cy="{low}" r="{r}" fill="{INK}"/>
<circle cx="{c}" cy="{low}" r="{r - 4}" fill="{edge}"/>
''' + disc(top, face, light) + icon(0) + TAIL
    down = head(d, d) + f'<circle cx="{c}" cy="{low}" r="{r}" fill="{INK}"/>\n' + disc(low, face_down, light_down) + icon(6) + TAIL
    write(name, up)
    write(name + "_down", down)


def padlock(cx, cy, k=1.0):
    """A closed padlock centred on (cx, cy), k times its 60 x 70 size."""
    def icon(dy):
        y = cy + dy
        s = lambda v: v * k
        return f'''<path d="M{cx - s(17)} {y - s(4)} L{cx - s(17)} {y - s(18)} A{s(17)} {s(17)} 0 0 1 {cx + s(17)} {y - s(18)} L{cx + s(17)} {y - s(4)}" fill="none" stroke="{INK}" stroke-width="{s(12):.1f}"/>
<path d="M{cx - s(17)} {y - s(4)} L{cx - s(17)} {y - s(18)} A{s(17)} {s(17)} 0 0 1 {cx + s(17)} {y - s(18)} L{cx + s(17)} {y - s(4)}" fill="none" stroke="#D6D9E3" stroke-width="{s(5):.1f}"/>
<rect x="{cx - s(27)}" y="{y - s(6)}" width="{s(54)}" height="{s(40)}" rx="{s(8)}" fill="#FFD23F" stroke="{INK}" stroke-width="3.5"/>
<rect x="{cx - s(21)}" y="{y - s(1)}" width="{s(20)}" height="{s(6)}" rx="{s(3)}" fill="#FFE88F"/>
<circle cx="{cx}" cy="{y + s(10)}" r="{s(5.5)}" fill="{INK}"/>
<path d="M{cx} {y + s(12)} L{cx} {y + s(24)}" fill="none" stroke="{INK}" stroke-width="{s(5):.1f}"/>
'''
    return icon


def pencil(x, y):
    def icon(dy):
        t = f"translate({x} {y + dy}) rotate(-35 30 30)"
        return f'''<g transform="{t}">
<path d="M4 22 L46 22 L60 30 L46 38 L4 38 Z" fill="#FFD23F" stroke="{INK}" stroke-width="3.5"/>
<path d="M4 22 L14 22 L14 38 L4 38 Z" fill="#F15BB5" stroke="{INK}" stroke-width="3.5"/>
<path d="M46 22 L60 30 L46 38 Z" fill="#FFF8E7" stroke="{INK}" stroke-width="3"/>
<path d="M55 27 L60 30 L55 33 Z" fill="{INK}"/>
<path d="M18 30 L42 30" fill="none" stroke="#E8B92A" stroke-width="3"/>
</g>
'''
    return icon


def trash(x, y):
    # The reset button's bin, moved to (x, y).
    def icon(dy):
        return f'''<g transform="translate({x - 38} {y - 27 + dy})">
<path d="M38 39 L82 39 L77 87 Q76.5 91 72 91 L48 91 Q43.5 91 43 87 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="3.5"/>
<path d="M52 49 L53 81 M60 49 L60 81 M68 49 L67 81" fill="none" stroke="#B8BCCB" stroke-width="4"/>
<g transform="rotate(-12 36 33)">
<rect x="32" y="27" width="56" height="10" rx="5" fill="#FFF8E7" stroke="{INK}" stroke-width="3.5"/>
<path d="M52 27 L54 20 L66 20 L68 27" fill="none" stroke="{INK}" stroke-width="3.5"/>
</g>
</g>
'''
    return icon


def page(x, y, pages=1):
    """A report sheet with a small bar chart and a line; a stack for several."""
    def icon(dy):
        out = ""
        for i in reversed(range(pages)):
            ox, oy = x + 8 * i, y + dy - 6 * i
            out += f'''<path d="M{ox} {oy} L{ox + 36} {oy} L{ox + 50} {oy + 14} L{ox + 50} {oy + 64} L{ox} {oy + 64} Z" fill="#FFFFFF" stroke="{INK}" stroke-width="3.5"/>
<path d="M{ox + 36} {oy} L{ox + 36} {oy + 14} L{ox + 50} {oy + 14}" fill="none" stroke="{INK}" stroke-width="3"/>
'''
        return out + f'''<rect x="{x + 9}" y="{y + dy + 38}" width="8" height="16" rx="2" fill="#4FA3E0" stroke="{INK}" stroke-width="2"/>
<rect x="{x + 21}" y="{y + dy + 28}" width="8" height="26" rx="2" fill="#FFD23F" stroke="{INK}" stroke-width="2"/>
<rect x="{x + 33}" y="{y + dy + 33}" width="8" height="21" rx="2" fill="#EE6352" stroke="{INK}" stroke-width="2"/>
<path d="M{x + 8} {y + dy + 22} L{x + 20} {y + dy + 14} L{x + 30} {y + dy + 19} L{x + 42} {y + dy + 10}" fill="none" stroke="{INK}" stroke-width="3"/>
'''
    return icon


def ring_segment(cx, cy, r_out, r_in, a0, a1):
    p = lambda r, a: (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
    (x0, y0), (x1, y1) = p(r_out, a0), p(r_out, a1)
    (x2, y2), (x3, y3) = p(r_in, a1), p(r_in, a0)
    return (f"M{x0:.2f} {y0:.2f} A{r_out} {r_out} 0 0 1 {x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f} "
            f"A{r_in} {r_in} 0 0 0 {x3:.2f} {y3:.2f} Z")


# The ring round the gate's hold button: RING_SEGMENTS pieces, the code
# lighting them one by one while the button is held.
RING_SEGMENTS = 20
RING = 300


def ring():
    c, r_out, r_in, half = RING / 2, 142, 114, 360 / RING_SEGMENTS / 2 - 2.5
    slots = "".join(
        f'<path d="{ring_segment(c, c, r_out, r_in, -90 + i * 360 / RING_SEGMENTS - half, -90 + i * 360 / RING_SEGMENTS + half)}" '
        f'fill="#E9DDC2" stroke="{INK}" stroke-width="3"/>\n' for i in range(RING_SEGMENTS))
    write("gate_ring_slots", head(RING, RING, f"{c:g} {c:g}") + slots + TAIL)
    lit = f'<path d="{ring_segment(c, c, r_out, r_in, -90 - half, -90 + half)}" fill="#3BCEAC" stroke="{INK}" stroke-width="3"/>\n'
    write("gate_ring_lit", head(RING, RING, f"{c:g} {c:g}") + lit + TAIL)


def main():
    # The options screen's way in: a padlock, small but a finger's size.
    button("btn_adults", 120, 120, PLUM, padlock(60, 57))
    # The gate: its panel, and the button to hold in the middle of the ring.
    write("gate_panel", paper_svg("gate_panel", 900, 560))
    round_button("btn_gate_hold", 190, SUN, padlock(95, 92, 1.5))
    ring()
    # The parents' screen: the selected child's panel, a child's row and its
    # mark, and the actions.
    write("parents_panel", paper_svg("parents_panel", 590, 540))
    # The rename's panel, wide enough for the letter keyboard.
    write("rename_panel", paper_svg("rename_panel", 1330, 630))
    write("child_row", paper_svg("child_row", 330, 120, radius=18, stroke=3, band=14))
    write("child_row_mark", head(342, 132) + f'''<rect x="4" y="4" width="334" height="118" rx="22" fill="none" stroke="#9B5DE5" stroke-width="8"/>
<circle cx="318" cy="22" r="17" fill="#9B5DE5" stroke="{INK}" stroke-width="3"/>
<path d="M309 22 L316 29 L328 15" fill="none" stroke="#FFFFFF" stroke-width="5"/>
''' + TAIL)
    button("btn_rename", 400, 100, ORANGE, pencil(22, 20))
    button("btn_remove", 400, 100, CORAL, trash(40, 20))
    button("btn_report", 400, 100, MINT, page(34, 16))
    button("btn_report_all", 400, 100, MINT, page(28, 22, pages=3))


if __name__ == "__main__":
    main()
