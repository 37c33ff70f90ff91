#!/usr/bin/env python3
"""Draws the doubles games' screens (SumaDobles, MultiDobles, NinosDobles):
the paper panel under each sentence and the sentence itself, its number
slots txt_sum_0 and txt_sum_1 and its answer boxes. The games stand
marco_num 15 left of and 10 above the slot they ask (games/dobles.cpp), so
each slot's field is as wide as the box and starts 15 right of it. The
boxes are drawn at 0.85, a finger's height; the pop-up keypad opens over
the middle of the screen, so nothing keeps the right side free. Run from
the repository root; it rewrites its outputs."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from paper import paper_svg  # noqa: E402

SVG_DIR = "assets/svg/games/dobles"
CLIPS = "assets/clips/games"

BOX_SCALE = 0.85
BOX_W, BOX_H = 260 * BOX_SCALE, 110 * BOX_SCALE
SLOT_W = 190
WORDS = 48
GLOW = '      - glow: {color: "#FFFFFF", blur: 6, strength: 3}'


class Screen:
    def __init__(self, symbol, comment):
        self.symbol = symbol
        self.lines = [f"# {l}" for l in comment] + [
            "# Written by scripts/art/dobles_screens.py.",
            "commands:", "  1: stop", "  2: stop", "frames: 2", "children:"]

    def add(self, *lines):
        self.lines += list(lines)

    def title(self):
        self.add("  - name: txt_title", "    text:", "    box: {x: 110, y: 14, width: 1146, height: 56}",
                 "    format: {size: 36, bold: true, align: center}", "    filters:", GLOW)

    def panel(self, name, x, y, w, h):
        with open(f"{SVG_DIR}/{name}.svg", "w") as f:
            f.write(paper_svg(name, w, h))
        self.add("  - name: panel", f"    symbol: {name}", f"    x: {x}", f"    y: {y}")

    def words(self, name, text, x, y, w, align="center", size=WORDS):
        quoted = f'"{text}"' if text else ""
        self.add(f"  - name: {name}", f"    text: {quoted}".rstrip(), f"    x: {x}", f"    y: {y}",
                 f"    box: {{x: 0, y: -22, width: {w}, height: 100}}",
                 f"    format: {{size: {size}, bold: true, align: {align}}}")

    def slot(self, name, x, y):
        self.words(name, "", x, y, SLOT_W, size=64)

    def box(self, name, x, y):
        self.add(f"  - name: {name}", "    symbol: MarcoNum", f"    x: {x}", f"    y: {y}", f"    scale: {BOX_SCALE}")

    def number_line(self):
        self.add("  - name: recta_numerica", "    symbol: RectaNumerica", "    y: 620")

    def write(self):
        with open(f"{CLIPS}/{self.symbol}.yaml", "w") as f:
            f.write("\n".join(self.lines) + "\n")


def suma_dobles():
    s = Screen("SumaDobles", ["A number and its double on one line: \"14 es el doble de [ ]\"; the game",
                              "stands marco_num on the slot it asks (slot 0 holds the double)."])
    s.title()
    s.panel("sumadobles_panel", 183, 200, 1000, 260)
    y = 300
    s.slot("txt_sum_0", 230, y)
    s.words("txt_doble", "es el doble de", 450, y + 8, 460)
    s.slot("txt_sum_1", 940, y)
    s.box("marco_num", 925, y - 10)
    s.number_line()
    s.write()


def multi_dobles():
    s = Screen("MultiDobles", ["Money on a tray that fits it (the game draws img_0 centred near (683, 240)),",
                               "then \"Aquí hay [ ] €. El doble es [ ] €\" with its two answer boxes."])
    s.title()
    s.add("  - name: bandeja", "    symbol: bandeja_img0")
    s.panel("multidobles_panel", 48, 460, 1270, 160)
    y = 520
    s.words("txt_hay", "Aquí hay", 60, y, 225, align="right")
    s.box("marco_num_0", 305, y - 10)
    s.words("txt_euros_0", "€.", 540, y, 70, align="left")
    s.words("txt_doble", "El doble es", 600, y, 305, align="right")
    s.box("marco_num_1", 925, y - 10)
    s.words("txt_euros_1", "€", 1160, y, 70, align="left")
    s.number_line()
    s.write()


# Where NinosDobles stands its pieces; its tutorial (scripts/art/
# dobles_tutorials.py) draws the same screen, its pictures under the panel.
NINOS = {"panel": (83, 96, 1200, 390), "cuantos": (133, 150, 1100), "slot_0": (290, 260),
         "miembro": (500, 260, 760), "son": (330, 375, 160), "slot_1": (520, 375), "ninos": (750, 375, 220)}


def ninos_dobles():
    s = Screen("NinosDobles", ["\"¿Cuántos niños tienen [36] orejas? Son [ ] niños.\" on three lines: the",
                               "question, the total and the body part (txt_miembro, which the game writes",
                               "with its \"?\"), the answer; marco_num stands on the slot the game asks."])
    n = NINOS
    s.title()
    s.panel("ninosdobles_panel", *n["panel"])
    s.words("txt_cuantos", "¿Cuántos niños tienen", *n["cuantos"])
    s.slot("txt_sum_0", *n["slot_0"])
    s.words("txt_miembro", "", *n["miembro"], align="left")
    s.words("txt_son", "Son", *n["son"], align="right")
    s.slot("txt_sum_1", *n["slot_1"])
    s.words("txt_ninos", "niños.", *n["ninos"], align="left")
    x, y = n["slot_1"]
    s.box("marco_num", x - 15, y - 10)
    s.number_line()
    s.write()


def multininos():
    s = Screen("Multininos", ["Eyes and hands: the children as a picture (img_0, on its tray, centred on",
                              "(380, 240)) or in words (txt_preg, there too), then \"tiene(n) [ ] ojos\" or",
                              "\"manos\"; the keypad stands at (840, 80), the number line under it all."])
    s.title()
    s.add("  - name: bandeja", "    symbol: bandeja_img0")
    s.words("txt_preg", "", 30, 210, 700, size=56)
    s.panel("multininos_panel", 24, 400, 790, 170)
    y = 480
    s.words("txt_tienen", "", 40, y, 210, align="right")
    s.box("marco_num", 270, y - 10)
    s.words("txt_manojos", "", 510, y, 280, align="left")
    s.number_line()
    s.write()


if __name__ == "__main__":
    suma_dobles()
    multi_dobles()
    ninos_dobles()
    multininos()
