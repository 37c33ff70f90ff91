#!/usr/bin/env python3
"""Writes the tutorials of the children's doubles in assets/clips/tutorials/,
each on its game's own screen (the pieces where scripts/art/dobles_screens.py
puts them):
- intro 76, mc_intro_76 (how many children): four pages, the children drawn
  under the sentence and counted two by two, then ten by ten on their hands,
  each count tagged over its child; the answer typed in the box, the
  pointing hand on it;
- intro 44, mc_intro_44 (eyes and hands): an animation of about nine
  seconds, three children appearing one by one, their eyes ringed and
  counted 2, 4, 6, then the hand typing 6 on the keypad and pressing the
  tick key.
Run from the repository root; it rewrites its outputs."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from dobles_screens import BOX_SCALE, NINOS  # noqa: E402

OUT = "assets/clips/tutorials"
# The tick key named as the child sees it; the no-break space (a YAML
# escape) keeps the tick on the line of its word.
TICK_KEY = "el botón\\u00A0✓"
GLOW = '[{glow: {color: "#FFFFFF", blur: 6, strength: 3}}]'
BOX_GLOW = '[{glow: {color: "#5CCAE0", blur: 12, strength: 5, quality: 2}}]'


def text(t, x, y, w, h, size, first=None, last=None, align="center", extra=""):
    span = (f", first: {first}" if first else "") + (f", last: {last}" if last else "")
    return (f'  - {{text: "{t}", box: {{x: {x}, y: {y}, width: {w}, height: {h}}}, '
            f'format: {{size: {size}, bold: true, align: {align}}}{span}{extra}}}')


def piece(symbol, x, y, first=None, last=None, scale=None, name=None, extra=""):
    span = (f", first: {first}" if first else "") + (f", last: {last}" if last else "")
    sc = f", scale: {scale}" if scale else ""
    nm = f"name: {name}, " if name else ""
    return f"  - {{{nm}symbol: {symbol}, x: {x}, y: {y}{sc}{span}{extra}}}"


def caption(t, page):
    return text(t, 52, 654, 726, 98, 30, page, page, extra=", multiline: true, wordWrap: true")


def tag(n, x, y, page):
    """A count tag standing on (x, y)."""
    return [piece("tut_tag", x, y, page, page), text(str(n), x - 46, y - 60, 92, 46, 34, page, page)]


def ninos_tutorial():
    n = NINOS
    px, py, pw, ph = n["panel"]
    lines = [
        "# Intro 76, how many children (stage 44): each child has two eyes, so",
        "# 6 eyes are counted 2, 4, 6 over three children, 3; each has ten fingers",
        "# on the hands, so 20 are counted 10, 20 over two children, 2. Four pages",
        "# that hold. Written by scripts/art/dobles_tutorials.py.",
        "class: TutorialSteps",
        "frames: 4",
        "children:",
        '  - {name: txt_title, text: "¿Cuántos niños son...", box: {x: 110, y: 14, width: 1146, height: 56}, '
        f"format: {{size: 36, bold: true, align: center}}, filters: {GLOW}}}",
        piece("ninosdobles_panel", px, py),
    ]
    cx, cy, cw = n["cuantos"]
    lines.append(text("¿Cuántos niños tienen", cx, cy - 22, cw, 100, 48))
    sx, sy = n["slot_0"]
    mx, my, mw = n["miembro"]
    ox, oy, ow = n["son"]
    bx, by = n["slot_1"]
    nx, ny, nw = n["ninos"]
    lines.append(text("Son", ox, oy - 22, ow, 100, 48, align="right"))
    lines.append(text("niños.", nx, ny - 22, nw, 100, 48, align="left"))
    lines.append(piece("marco_num_box", bx - 15, by - 10, scale=BOX_SCALE, extra=f", filters: {BOX_GLOW}"))
    # The totals and parts of each half.
    for first, last, total, part in ((1, 2, "6", "ojos?"), (3, 4, "20", "dedos de las manos?")):
        lines.append(text(total, sx, sy - 22, 190, 100, 64, first, last))
        lines.append(text(part, mx, my - 22, mw, 100, 48, first, last, align="left"))
    # Eyes: three children under the panel, tagged 2, 4, 6 on page 2.
    kids = ["nina", "nino", "nina"]
    for i, kid in enumerate(kids):
        x = 800 + i * 170
        lines.append(piece(kid, x, 505, 1, 2, scale=1.8))
        lines += tag(2 * (i + 1), x + 74, 512, 2)
    # Fingers: two children, each with both open hands beside it; tagged 10, 20.
    for i, kid in enumerate(["nino", "nina"]):
        x = 170 + i * 620
        lines.append(piece("mano_i_5", x, 505, 3, 4, scale=0.7))
        lines.append(piece(kid, x + 105, 505, 3, 4, scale=1.8))
        lines.append(piece("mano_d_5", x + 260, 505, 3, 4, scale=0.7))
        lines += tag(10 * (i + 1), x + 179, 512, 4)
    # The answer typed, the hand on the box.
    for page, answer in ((2, "3"), (4, "2")):
        lines.append(text(answer, bx - 15, by - 25, 221, 106, 68, page, page))
        lines.append(piece("tut_hand", bx + 170, by + 30, page, page))
    lines += [
        caption("¿Cuántos niños tienen 6 ojos? Cada niño tiene 2 ojos.", 1),
        caption(f"2, 4, 6: son 3 niños. Toca el recuadro, escribe 3 y pulsa {TICK_KEY}.", 2),
        caption("¿Y 20 dedos? Cada niño tiene 10 dedos en las manos.", 3),
        caption(f"10, 20: son 2 niños. Escribe 2 y pulsa {TICK_KEY}.", 4),
        "  - {name: caption_panel, symbol: tut_panel, x: 30, y: 642}",
        "  - {name: salta_btn_clip, symbol: salta_btn_clip, x: 1150, y: 14}",
        "  - {name: btn_next, symbol: BtnSiguiente, x: 1100, y: 648, first: 1, last: 3}",
        "  - {name: btn_repeat, symbol: BtnRepetir, x: 830, y: 654, first: 4}",
        "  - {name: gotit_btn, symbol: GotIt_btn, x: 1100, y: 648, first: 4}",
    ]
    # The caption panel goes under its captions.
    panel = lines.pop(lines.index("  - {name: caption_panel, symbol: tut_panel, x: 30, y: 642}"))
    lines.insert(lines.index(caption("¿Cuántos niños tienen 6 ojos? Cada niño tiene 2 ojos.", 1)), panel)
    with open(f"{OUT}/mc_intro_76.yaml", "w") as f:
        f.write("\n".join(lines) + "\n")


# The keypad's keys, from its top-left corner.
KEYPAD_X, KEYPAD_Y = 840, 80
KEYS = {str(d): (55 + 95 * ((d - 1) % 3), 52 + 95 * ((d - 1) // 3)) for d in range(1, 10)}
KEYS.update({"0": (150, 337), "ok": (245, 337), "del": (55, 337)})


def key_xy(k):
    x, y = KEYS[k]
    return KEYPAD_X + x, KEYPAD_Y + y


def keys(frames):
    """A keys block: frame -> properties."""
    body = ", ".join(f"{f}: {{{', '.join(f'{k}: {v}' for k, v in props.items())}}}" for f, props in sorted(frames.items()))
    return f", keys: {{{body}}}"


def eyes_tutorial():
    last, buttons = 280, 262
    lines = [
        "# Intro 44, eyes and hands (stage 36): three children appear one by one;",
        "# each one's eyes are ringed and counted, 2, 4, 6; the hand types 6 on",
        "# the keypad and presses the tick key. Holds at its last frame, where",
        "# the buttons work. Written by scripts/art/dobles_tutorials.py.",
        "class: TutorialAnimation",
        f"frames: {last}",
        "children:",
        '  - {name: txt_title, text: "Contamos ojos y manos", box: {x: 110, y: 14, width: 1146, height: 56}, '
        f"format: {{size: 36, bold: true, align: center}}, filters: {GLOW}}}",
        piece("multininos_panel", 24, 400),
        text("tienen", 40, 458, 210, 100, 48, align="right"),
        piece("marco_num_box", 270, 470, scale=BOX_SCALE, extra=f", filters: {BOX_GLOW}"),
        text("ojos", 510, 458, 280, 100, 48, align="left"),
        piece("tut_teclado", KEYPAD_X, KEYPAD_Y),
    ]
    # Three children, 1.9 times their size, centred on (380, 240).
    width, gap = 82 * 1.9, 24
    left = 380 - (3 * width + 2 * gap) / 2
    for i, kid in enumerate(["nina", "nino", "nina"]):
        x, f = round(left + i * (width + gap)), 10 + 25 * i
        appear = keys({f: {"alpha": 0, "ease": "quadOut"}, f + 10: {"alpha": 1}})
        lines.append(piece(kid, x, 200, f, scale=1.9, extra=appear))
        # The eyes ringed, then the running count over the head.
        r, cx = 100 + 30 * i, round(x + width / 2)
        ring = keys({r: {"alpha": 0, "ease": "quadOut"}, r + 8: {"alpha": 1}})
        lines.append(piece("tut_marca", cx, 245, r, scale=1.2, extra=ring))
        pop = keys({r + 6: {"alpha": 0, "ease": "quadOut"}, r + 14: {"alpha": 1}})
        lines.append(piece("tut_tag", cx, 196, r + 6, extra=pop))
        lines.append(text(str(2 * (i + 1)), cx - 46, 136, 92, 46, 34, r + 6, extra=pop))
    # The hand goes to the keypad, types 6 and presses the tick key.
    six, ok = key_xy("6"), key_xy("ok")
    hand = {1: {"x": 700, "y": 560, "alpha": 0}, 190: {"x": 700, "y": 560, "alpha": 0, "ease": "quadOut"},
            196: {"alpha": 1, "ease": "quadInOut"}, 212: {"x": six[0], "y": six[1], "scale": 1},
            216: {"scale": 0.85, "ease": "quadOut"}, 220: {"scale": 1, "ease": "quadInOut"},
            236: {"x": ok[0], "y": ok[1]}, 240: {"scale": 0.85, "ease": "quadOut"}, 244: {"scale": 1}}
    lines.append(text("6", 270, 455, 221, 106, 68, 216))
    lines.append(f"  - {{name: mano, symbol: tut_hand, x: 700, y: 560{keys(hand)}}}")
    lines += [
        "  - {name: caption_panel, symbol: tut_panel, x: 30, y: 642}",
        caption_span("Cada niño tiene 2 ojos. ¡Cuéntalos de 2 en 2!", 1, 169),
        caption_span(f"2, 4, 6: tienen 6 ojos. Escribe 6 y pulsa {TICK_KEY}.", 170, None),
        "  - {name: salta_btn_clip, symbol: salta_btn_clip, x: 1150, y: 14}",
        f"  - {{name: btn_repeat, symbol: BtnRepetir, x: 830, y: 654, first: {buttons}}}",
        f"  - {{name: gotit_btn, symbol: GotIt_btn, x: 1100, y: 648, first: {buttons}}}",
    ]
    with open(f"{OUT}/mc_intro_44.yaml", "w") as f:
        f.write("\n".join(lines) + "\n")


def caption_span(t, first, last):
    return text(t, 52, 654, 726, 98, 30, first, last, extra=", multiline: true, wordWrap: true")


if __name__ == "__main__":
    ninos_tutorial()
    eyes_tutorial()
