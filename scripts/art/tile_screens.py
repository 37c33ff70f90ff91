#!/usr/bin/env python3
"""Draws the tile games' board trays and tile faces, in the screens' paper
(paper.py). Tiles are drawn round their centre (data-origin), as the boards
place them. Run from the repository root; it rewrites its outputs.

    python3 scripts/art/tile_screens.py
"""

from paper import paper_svg

SVG_DIR = "assets/svg/games/tiles"

# name: width, height, corner radius, outline, band, centred
PIECES = {
    # The tiles: a 150 x 150 cell and a 400 x 150 cell each leave 5 units
    # round their tile.
    "tile_num": (140, 140, 12, 3, 14, True),
    "tile_sum": (390, 140, 12, 3, 14, True),
    # The boards' trays, a little larger than their grids.
    "tablero_choose": (462, 620, 24, 4, 28, False),
    "tablero_inverse": (1200, 616, 24, 4, 28, False),
}


def main():
    for name, (w, h, radius, stroke, band, centred) in PIECES.items():
        svg = paper_svg(name, w, h, radius=radius, stroke=stroke, band=band,
                        origin=f"{w // 2} {h // 2}" if centred else None)
        with open(f"{SVG_DIR}/{name}.svg", "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
