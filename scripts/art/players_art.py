#!/usr/bin/env python3
"""Pictures of the "who plays" screen: the child's card (a face stands on
it), the card that adds a child, the box the name is typed into, and the
options screen's button to the screen. Flat shapes, ink outline, one
highlight and one shade, a drop shade 6 down that the pressed look loses.

Run from the repository's root: python3 scripts/art/players_art.py
"""
import os

INK = "#2B2D42"
OUT = os.path.join("assets", "svg", "players")


def button(name, w, h, fill, light, shade, inner="", pressed=False, origin=True):
    dy = 6 if pressed else 0
    body_h = h - 10
    org = f' data-origin="{w / 2:g} {h / 2:g}"' if origin else ""
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{org}>',
        '<g stroke-linejoin="round" stroke-linecap="round">',
    ]
    if not pressed:
        parts.append(f'<rect x="2" y="8" width="{w - 4}" height="{body_h}" rx="24" fill="{shade}" stroke="{INK}" stroke-width="4"/>')
    parts += [
        f'<rect x="2" y="{2 + dy}" width="{w - 4}" height="{body_h}" rx="24" fill="{fill}"/>',
        f'<clipPath id="{name}_c"><rect x="2" y="{2 + dy}" width="{w - 4}" height="{body_h}" rx="24"/></clipPath>',
        f'<g clip-path="url(#{name}_c)"><rect x="-8" y="{body_h - 14 + dy}" width="{w + 16}" height="30" fill="{shade}"/></g>',
        f'<rect x="16" y="{9 + dy}" width="{w - 32}" height="10" rx="5" fill="{light}"/>',
        f'<rect x="2" y="{2 + dy}" width="{w - 4}" height="{body_h}" rx="24" fill="none" stroke="{INK}" stroke-width="4"/>',
    ]
    parts.append(inner.replace("DY", str(dy)))
    parts += ["</g>", "</svg>", ""]
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write("\n".join(parts))


def plus(cx, cy):
    # A thick plus in a sun disc.
    return (f'<g transform="translate(0 DY)"><circle cx="{cx}" cy="{cy}" r="52" fill="#FFD23F" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M{cx} {cy - 30} L{cx} {cy + 30} M{cx - 30} {cy} L{cx + 30} {cy}" stroke="{INK}" stroke-width="18"/>'
            f'<path d="M{cx} {cy - 30} L{cx} {cy + 30} M{cx - 30} {cy} L{cx + 30} {cy}" stroke="#FFFFFF" stroke-width="8"/></g>')


def heads(x, y):
    # Two small round heads side by side, for "children".
    out = '<g transform="translate(0 DY)">'
    for dx, skin, hair in ((0, "#F2C79B", "#5B3A29"), (34, "#A86B4A", "#2B2D42")):
        out += (f'<path d="M{x + dx - 20} {y + 44} C{x + dx - 20} {y + 16} {x + dx + 20} {y + 16} {x + dx + 20} {y + 44} Z" fill="#4FA3E0" stroke="{INK}" stroke-width="3"/>'
                f'<circle cx="{x + dx}" cy="{y}" r="15" fill="{skin}" stroke="{INK}" stroke-width="3"/>'
                f'<path d="M{x + dx - 15} {y - 2} Q{x + dx} {y - 24} {x + dx + 15} {y - 2} Z" fill="{hair}" stroke="{INK}" stroke-width="3"/>')
    return out + "</g>"


def main():
    os.makedirs(OUT, exist_ok=True)
    for pressed in (False, True):
        tail = "_down" if pressed else ""
        button("player_card" + tail, 180, 180, "#FFF8E7", "#FFFFFF", "#E8D9B5", pressed=pressed)
        button("player_add" + tail, 180, 180, "#3BCEAC", "#8EE6D1", "#2A9C82", plus(90, 85), pressed=pressed)
        button("btn_players" + tail, 420, 120, "#FF9F43", "#FFC98F", "#D97B22", heads(50, 45), pressed=pressed,
               origin=False)
    with open(os.path.join(OUT, "name_box.svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="640" height="100" viewBox="0 0 640 100">\n'
                f'<rect x="2" y="2" width="636" height="96" rx="20" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>\n'
                f'</svg>\n')


if __name__ == "__main__":
    main()
