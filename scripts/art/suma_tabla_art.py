#!/usr/bin/env python3
"""Writes the addition table's pictures into assets/svg/games/sumatabla/: the
cell's two looks (a number cell, and the lighter operation cell that shows
"+4", "x2" or "/2"), the header of a column table, the marker over the cell
to fill and the two shadows at the window's edges. A cell is 280 wide, two
slots high: the top slot holds txt_num_1, the bottom one txt_num_0; the
marker, 290 x 225, frames one slot of the cell under it. Run from the
repository root."""

INK, PAPER, WHITE = "#2B2D42", "#FFF8E7", "#FFFFFF"
SKY, SUN, PLUM, MINT = "#8ED1FC", "#FFD23F", "#9B5DE5", "#3BCEAC"
CELL_W, CELL_H, SLOT_H = 280, 449, 224.4
OUT = "assets/svg/games/sumatabla/"


def svg(name, w, h, body):
    with open(OUT + name + ".svg", "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write('<g stroke-linejoin="round" stroke-linecap="round">\n' + body + "</g>\n</svg>\n")


def rect(x, y, w, h, r, fill, stroke=None, sw=4, opacity=None):
    s = f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw}"'
    if opacity is not None:
        s += f' opacity="{opacity}"'
    return s + "/>\n"


def slot(y, main, tint):
    """A slot of a cell: the main one is a white answer box with a shade;
    the other a soft tinted box."""
    x, w, h = 22, CELL_W - 44, 180
    if main:
        return (rect(x, y + 6, w, h, 20, INK, opacity=0.18) + rect(x, y, w, h, 20, WHITE)
                + rect(x + 12, y + 10, 60, 8, 4, "#E4ECF3") + rect(x, y, w, h, 20, "none", INK, 4))
    return rect(x, y, w, h, 20, tint, INK, 3, opacity=None)


def cell(name, strip, shade, main_top, tint):
    """A strip with the two slots; main_top says which slot the cell is about."""
    body = rect(6, 8, CELL_W - 12, CELL_H - 10, 24, INK, opacity=0.18)
    body += rect(6, 2, CELL_W - 12, CELL_H - 10, 24, strip)
    body += rect(6, CELL_H - 36, CELL_W - 12, 26, 12, shade, opacity=0.6)
    body += slot(22, main_top, tint)
    body += slot(SLOT_H + 22, not main_top, tint)
    body += rect(6, 2, CELL_W - 12, CELL_H - 10, 24, "none", INK, 4)
    svg(name, CELL_W, CELL_H, body)


# A number cell: sky strip, the number's box below. An operation cell:
# lighter, paper and sun, its box on top.
cell("sumatabla_bloque_numero", "#CDEBFD", SKY, False, "#EAF6FE")
cell("sumatabla_bloque_operacion", "#FFFBF0", "#FFE9A8", True, "#FFF4CF")

# The header of a column table: a plum tag the height of a cell.
svg("sumatabla_cabecera", 250, CELL_H,
    rect(4, 8, 242, CELL_H - 10, 24, INK, opacity=0.18) + rect(4, 2, 242, CELL_H - 10, 24, PLUM)
    + rect(20, 14, 120, 10, 5, "#C6A5F2") + rect(12, 120, 226, 190, 22, WHITE)
    + rect(12, 120, 226, 190, 22, "none", INK, 3) + rect(4, 2, 242, CELL_H - 10, 24, "none", INK, 4))

# The marker: a thick mint ring with ink edges and four corner ticks, so it
# reads as "here" without its colour.
ring = (rect(6, 6, 278, 213, 28, "none", INK, 16) + rect(6, 6, 278, 213, 28, "none", MINT, 9)
        + "".join(f'<circle cx="{cx}" cy="{cy}" r="11" fill="{SUN}" stroke="{INK}" stroke-width="3"/>\n'
                  for cx, cy in ((12, 12), (278, 12), (12, 213), (278, 213))))
svg("sumatabla_marco", 290, 225, ring)


def shadow(name, left):
    """Bands of ink that fade towards the row, telling that it goes on."""
    bands = ""
    for k in range(6):
        x = k * 10 if left else 60 - (k + 1) * 10
        bands += f'<rect x="{x}" y="0" width="10" height="{CELL_H}" fill="{INK}" opacity="{0.30 - k * 0.05:.2f}"/>\n'
    svg(name, 60, CELL_H, bands)


shadow("sumatabla_sombra", False)
shadow("sumatabla_sombra_b", True)
