#!/usr/bin/env python3
"""Draws the tile games' and the missing-to-ten screen's panels and tile faces.

Each is a paper shape in the art's manner: a drop shade 6 units down, the
paper face, a darker band along the bottom, a light highlight near the top
and the ink outline. Tiles are drawn around their centre (data-origin), as
the boards place them.

    python3 scripts/art/tile_screens.py
"""

from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "assets" / "svg" / "games" / "tiles"

INK, PAPER, BAND, WHITE = "#2B2D42", "#FFF8E7", "#F0DFB8", "#FFFFFF"


def shape(name, width, height, radius, stroke, centred, shade=6):
    w, h = width - 2 * stroke, height - 2 * stroke - shade
    x = y = stroke
    band = max(10, h // 9)
    origin = f' data-origin="{width // 2} {height // 2}"' if centred else ""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}"{origin}>
<g stroke-linejoin="round" stroke-linecap="round">
<rect x="{x}" y="{y + shade}" width="{w}" height="{h}" rx="{radius}" fill="{INK}" opacity="0.18"/>
<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{radius}" fill="{PAPER}"/>
<clipPath id="cp_{name}"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{radius}"/></clipPath>
<g clip-path="url(#cp_{name})"><rect x="0" y="{y + h - band}" width="{width}" height="{band}" fill="{BAND}"/></g>
<rect x="{x + radius}" y="{y + 8}" width="{min(160, w // 3)}" height="7" rx="3.5" fill="{WHITE}"/>
<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{radius}" fill="none" stroke="{INK}" stroke-width="{stroke}"/>
</g>
</svg>
"""


PIECES = {
    # The tiles: a 150 x 150 cell and a 400 x 150 cell each leave at least 4
    # units round their tile.
    "tile_num": (140, 140, 12, 3, True),
    "tile_sum": (390, 140, 12, 3, True),
    # The boards' trays, a little larger than their grids.
    "tablero_choose": (470, 620, 24, 4, False),
    "tablero_inverse": (1200, 616, 24, 4, False),
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (w, h, r, s, centred) in PIECES.items():
        (OUT / f"{name}.svg").write_text(shape(name, w, h, r, s, centred))


if __name__ == "__main__":
    main()
