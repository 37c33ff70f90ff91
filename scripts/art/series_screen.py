#!/usr/bin/env python3
"""Draws the series game's screen: one stopped frame per series, its boxes
num1 ... numN in reading order (nine boxes in two rows of five and four,
five boxes in one row) with a hop over each gap, an instruction line per
frame, and the paper panel under them. The numbers are the game's own
(games/series.cpp); this only lays out the boxes. Run from the repository
root; it rewrites its outputs."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import paper  # noqa: E402

INK = "#2B2D42"
PAPER = "#FFF8E7"
PLUM = "#9B5DE5"

SVG_DIR = "assets/svg/games/series"
CLIP = "assets/clips/games/Series.yaml"
BOX_CLIP = "assets/clips/games/series_cuadro.yaml"

BOX_W, BOX_H = 124, 104
GAP = 28
PITCH = BOX_W + GAP
LEFT = 58
PANEL_X, PANEL_Y, PANEL_W, PANEL_H = 24, 130, 790, 470
HOP_W, HOP_H = PITCH, 44

# Boxes per frame and whether the series counts by ten or by twenty.
FRAMES = [(9, 10), (9, 10), (5, 20), (5, 20), (9, 10), (9, 10), (5, 20), (5, 20), (5, 20), (5, 20)]


def box_svg():
    w, h = BOX_W, BOX_H
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<g stroke-linejoin="round" stroke-linecap="round">
<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="#FFFFFF"/>
<clipPath id="sb_c"><rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18"/></clipPath>
<g clip-path="url(#sb_c)"><rect x="0" y="0" width="{w}" height="9" fill="#E4ECF3"/></g>
<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="none" stroke="{INK}" stroke-width="4"/>
</g>
</svg>
'''


def hop_svg():
    # An arc from the middle of one box to the middle of the next, with an
    # arrow head where it lands: the series moves on by one step.
    w, h = HOP_W, HOP_H
    x0, x1, top = 26, w - 26, 6
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<g fill="none" stroke-linecap="round" stroke-linejoin="round">
<path d="M{x0} {h - 4} Q{w / 2} {top - 14} {x1} {h - 4}" stroke="{INK}" stroke-width="9"/>
<path d="M{x0} {h - 4} Q{w / 2} {top - 14} {x1} {h - 4}" stroke="{PLUM}" stroke-width="4"/>
<path d="M{x1 - 14} {h - 14} L{x1} {h - 3} L{x1 + 3} {h - 20}" stroke="{INK}" stroke-width="5"/>
</g>
</svg>
'''


def panel_svg():
    return paper.panel_svg("series_panel", PANEL_W, PANEL_H)


def box_places(count):
    """(x, y) of each box, in reading order."""
    rows = [5, 4] if count == 9 else [count]
    first_y = 250 if len(rows) == 2 else 330
    places = []
    for r, n in enumerate(rows):
        for i in range(n):
            places.append((LEFT + i * PITCH, first_y + r * 190))
    return places


def frame_children(frame, count, by):
    lines = []
    span = f"    first: {frame}\n    last: {frame}\n"
    words = "diez en diez" if by == 10 else "veinte en veinte"
    lines.append(f'''  - name: txt_consigna
    text: "Cuenta de {words} y completa la serie"
{span}    box: {{x: 110, y: 14, width: 700, height: 106}}
    multiline: true
    wordWrap: true
    format: {{size: 36, bold: true, align: center}}
    filters:
      - glow: {{color: "#FFFFFF", blur: 6, strength: 3}}''')
    places = box_places(count)
    for j, (x, y) in enumerate(places):
        nxt = places[j + 1] if j + 1 < len(places) else None
        if nxt and nxt[1] == y:
            lines.append(f'''  - name: hop_{j + 1}
    symbol: series_hop
{span}    x: {x + BOX_W // 2}
    y: {y - HOP_H - 2}''')
    for j, (x, y) in enumerate(places):
        lines.append(f'''  - name: num{j + 1}
    symbol: series_cuadro
{span}    x: {x}
    y: {y}
    mouseChildren: false''')
    return lines


def screen_yaml():
    out = ["# The series game's screen, made by scripts/art/series_screen.py: ten",
           "# stopped frames, one per series. Box numj shows position j - 1 of the",
           "# series; the game writes the given numbers, marks the box being typed",
           "# into and places the keypad at its place beside the panel (840, 80).",
           "commands:"]
    for f in range(1, len(FRAMES) + 1):
        out.append(f"  {f}: stop")
    out.append("children:")
    out.append(f'''  - name: panel
    symbol: series_panel
    x: {PANEL_X}
    y: {PANEL_Y}''')
    for f, (count, by) in enumerate(FRAMES, start=1):
        out.extend(frame_children(f, count, by))
    return "\n".join(out) + "\n"


def box_yaml():
    return f"""# A box of the series game, {BOX_W} x {BOX_H}, top-left origin: the keypad
# writes into txt_resultado. Made by scripts/art/series_screen.py.
children:
  - name: box
    symbol: series_box
  # Andika sits its digits low: the field starts above the frame.
  - name: txt_resultado
    text:
    box: {{x: 0, y: -4, width: {BOX_W}, height: {BOX_H + 8}}}
    format: {{size: 60, bold: true, align: center}}
"""


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    write(f"{SVG_DIR}/series_box.svg", box_svg())
    write(f"{SVG_DIR}/series_hop.svg", hop_svg())
    write(f"{SVG_DIR}/series_panel.svg", panel_svg())
    write(CLIP, screen_yaml())
    write(BOX_CLIP, box_yaml())
