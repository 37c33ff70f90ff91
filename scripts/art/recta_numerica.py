#!/usr/bin/env python3
"""Draws the number line strip 0-100: its band, line and ticks as SVG tiles
(at most 2048 units wide each, so no texture gets huge) and the clip
recta_numerica_linea that lays the tiles side by side with the numbers as
text fields. Run from the repository root; it rewrites its outputs."""

import os

UNIT = 70            # units between two numbers
MARGIN = 50          # from the strip's left edge to 0, and from 100 to its right edge
LAST = 100
HEIGHT = 130
TILE = 2048
LINE_Y = 44
INK = "#2B2D42"
PAPER = "#FFF8E7"
TINT = "#DDF1FE"     # every other ten, so the tens read as groups
TEN_INK = "#9B5DE5"  # plum: the tens stand out

WIDTH = 2 * MARGIN + LAST * UNIT
SVG_DIR = "assets/svg/games/recta_numerica"
CLIP = "assets/clips/games/recta_numerica_linea.yaml"


def x_of(n):
    return MARGIN + n * UNIT


def strip_body():
    out = []
    out.append(f'<clipPath id="rn_c"><rect x="2" y="2" width="{WIDTH - 4}" height="{HEIGHT - 4}" rx="20"/></clipPath>')
    out.append(f'<rect x="2" y="2" width="{WIDTH - 4}" height="{HEIGHT - 4}" rx="20" fill="{PAPER}"/>')
    out.append('<g clip-path="url(#rn_c)">')
    for t in range(0, LAST, 20):
        out.append(f'<rect x="{x_of(t)}" y="0" width="{10 * UNIT}" height="{HEIGHT}" fill="{TINT}"/>')
    # a soft shade along the bottom, the band's darker side
    out.append(f'<rect x="0" y="{HEIGHT - 14}" width="{WIDTH}" height="14" fill="#000000" opacity="0.06"/>')
    out.append('</g>')
    out.append(f'<path d="M{x_of(0) - 20} {LINE_Y} L{x_of(LAST) + 20} {LINE_Y}" stroke="{INK}" stroke-width="4"/>')
    for n in range(LAST + 1):
        x = x_of(n)
        if n % 10 == 0:
            top, bottom, w, colour = 12, 76, 6, TEN_INK
        elif n % 5 == 0:
            top, bottom, w, colour = 22, 66, 4, INK
        else:
            top, bottom, w, colour = 30, 58, 3, INK
        out.append(f'<path d="M{x} {top} L{x} {bottom}" stroke="{colour}" stroke-width="{w}"/>')
    out.append(f'<rect x="2" y="2" width="{WIDTH - 4}" height="{HEIGHT - 4}" rx="20" fill="none" stroke="{INK}" stroke-width="4"/>')
    return "\n".join(out)


def tiles():
    return [(i, x0, min(TILE, WIDTH - x0)) for i, x0 in enumerate(range(0, WIDTH, TILE), start=1)]


def write_tiles(body):
    for i, x0, w in tiles():
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{HEIGHT}" viewBox="0 0 {w} {HEIGHT}">\n'
               f'<g transform="translate({-x0} 0)" stroke-linejoin="round" stroke-linecap="round" fill="none">\n'
               f'{body}\n</g>\n</svg>\n')
        with open(os.path.join(SVG_DIR, f"recta_numerica_tramo_{i}.svg"), "w") as f:
            f.write(svg)


def write_clip():
    lines = [
        "# The number line 0-100, drawn by scripts/art/recta_numerica.py (edit it there):",
        f"# {WIDTH} x {HEIGHT}, top-left origin, {UNIT} units from one number to the next,",
        f"# 0 at x {MARGIN}. The band is split into tiles; the numbers are text fields,",
        "# the tens bigger and in plum.",
        "children:",
    ]
    for i, x0, _ in tiles():
        lines += [f"  - name: tramo_{i}", f"    symbol: recta_numerica_tramo_{i}", f"    x: {x0}"]
    for n in range(LAST + 1):
        ten = n % 10 == 0
        size, colour = (46, TEN_INK) if ten else (38, INK)
        bold = "true" if ten else "false"
        lines += [
            f"  - name: num_{n}",
            f'    text: "{n}"',
            f"    box: {{x: {x_of(n) - 50}, y: {62 if ten else 66}, width: 100, height: 60}}",
            f'    format: {{size: {size}, bold: {bold}, color: "{colour}", align: center}}',
        ]
    with open(CLIP, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_tiles(strip_body())
    write_clip()
