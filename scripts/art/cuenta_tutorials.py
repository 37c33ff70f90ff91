#!/usr/bin/env python3
"""Writes the counting game's tutorials (intros 18, 19 and 20) as clips in
assets/clips/tutorials/: the game's own screen (the same symbols at the
same places as assets/clips/games/Cuenta.yaml), the plain number line, the
tutorials' shared pieces (tut_teclado, tut_panel, tut_salto, tut_marca), the
game's own tick (texture_okcheck) and a pointing hand that hops along the
line, types the answer and presses the tick key, with captions. Run from the
repository root."""

from tutorial_pieces import KEYPAD_X, KEYPAD_Y, TICK_KEY, Clip, key_xy

UNIT, ZERO, LINE_Y = 70, 50, 620 + 44       # the strip: 0 at x 50, line at y 664
# The fingertip rests on the line, the hand leaning right so that the
# number under it stays in sight.
TOUCH_Y, HAND_TILT = LINE_Y + 4, -30
SLOTS, SIGN_X, BOX_Y = [70, 314, 558], [250, 494], 250
TITLE = "Trabaja con la recta numérica"


def num_x(n, strip_x=0):
    return strip_x + ZERO + n * UNIT


def screen(c, numbers, signs, missing, strip_keys=None):
    """The game's screen: title, panel, the statement with the missing box."""
    c.text("txt_title", TITLE, (30, 14, 1306, 56), 36, glow=True)
    c.text("txt_consigna", "¿Qué número falta? Cuenta en la recta.", (40, 110, 730, 50), 32, bold=False, glow=True)
    c.add(name="panel", symbol="cuenta_panel", x=40, y=190)
    c.add(name="recuadro", symbol="cuenta_recuadro", x=SLOTS[missing], y=BOX_Y,
          filters=['glow: {color: "#5CCAE0", blur: 10, strength: 3}'])
    for s, sign in enumerate(signs):
        c.text(f"signo_{s}", sign, (SIGN_X[s], BOX_Y - 10, 64, 150), 96)
    for place, n in enumerate(numbers):
        if place != missing:
            c.text(f"txt_sum_{place}", n, (SLOTS[place], BOX_Y - 18, 180, 170), 96)
    c.add(name="teclado", symbol="tut_teclado", x=KEYPAD_X, y=KEYPAD_Y)
    kv = {"keys": strip_keys} if strip_keys else {}
    c.add(name="recta", symbol="recta_numerica_linea", y=620, **kv)


def captions(c, spans):
    c.add(name="caption_panel", symbol="tut_panel", x=35, y=477)
    for i, (first, last, text) in enumerate(spans):
        # the first caption is there from the start; the others fade in
        fade = {"keys": {first: {"alpha": 0, "ease": "quadOut"}, first + 8: {"alpha": 1}}} if first > 1 else {}
        c.text(f"caption_{i}", text, (60, 492, 720, 110), 32, first=first, last=last,
               multiline="true", wordWrap="true", **fade)


def hops(c, start, count, step, first, per_hop, strip_x=0):
    """Arcs over the line from start, one per hop, each with its count."""
    for i in range(count):
        a, b = start + i * step, start + (i + 1) * step
        f = first + i * per_hop
        mid = (num_x(a, strip_x) + num_x(b, strip_x)) / 2
        c.add(name=f"salto_{i}", symbol="tut_salto", first=f, x=mid, y=LINE_Y - 8,
              scaleX=1 if step > 0 else -1, keys={f: {"alpha": 0, "ease": "quadOut"}, f + 6: {"alpha": 1}})
        c.text(f"cuenta_{i}", str(i + 1), (mid - 30, LINE_Y - 110, 60, 56), 40, first=f + 4, color="#9B5DE5",
               glow=True, keys={f + 4: {"scale": 1, "ease": "elasticOut"}, f + 14: {"scale": 1}})


def hop_keys(keys, start_frame, x0, count, dx, per_hop):
    """Adds hops of the hand: up in the middle of each arc, down on the number."""
    for i in range(count):
        f = start_frame + i * per_hop
        xa = x0 + i * dx
        keys[f] = {"x": xa, "y": TOUCH_Y, "scale": 1, "ease": "quadOut"}
        keys[f + per_hop // 2] = {"x": xa + dx / 2, "y": TOUCH_Y - 40, "ease": "quadInOut"}
    keys[start_frame + count * per_hop] = {"x": x0 + count * dx, "y": TOUCH_Y, "ease": "quadInOut"}


def answer_part(c, hand, answer, first_key, missing, ok_frame, end):
    """The hand types the answer digit by digit, then presses the tick key: the tick shows."""
    f = first_key
    typed = ""
    for i, d in enumerate(answer):
        x, y = key_xy(d)
        hand[f] = {"x": x, "y": y, "scale": 1, "ease": "quadOut"}
        hand[f + 4] = {"scale": 0.85, "ease": "quadOut"}
        hand[f + 8] = {"scale": 1, "ease": "quadInOut"}
        typed += d
        last = f + 26 if i < len(answer) - 1 else end  # until the next digit shows
        c.text(f"escrito_{i}", typed, (SLOTS[missing], BOX_Y - 18, 180, 170), 96, first=f + 5, last=last)
        f += 22
    x, y = key_xy("ok")
    hand[f] = {"x": x, "y": y, "scale": 1, "ease": "quadOut"}
    hand[ok_frame] = {"scale": 1, "ease": "quadOut"}
    hand[ok_frame + 4] = {"scale": 0.85, "ease": "quadOut"}
    hand[ok_frame + 8] = {"scale": 1, "ease": "quadInOut"}
    hand[ok_frame + 12] = {"alpha": 1, "ease": "quadOut"}
    hand[ok_frame + 24] = {"alpha": 0}  # out of the way of the buttons
    tick_f = ok_frame + 6
    cx, cy = SLOTS[missing] + 175, BOX_Y + 10
    c.add(name="tick", symbol="texture_okcheck", first=tick_f, x=cx, y=cy, scale=0.6)


def buttons(c, first):
    c.add(name="salta_btn_clip", symbol="salta_btn_clip", x=1150, y=14)
    c.add(name="btn_repeat", symbol="BtnRepetir", first=first, x=830, y=654)
    c.add(name="gotit_btn", symbol="GotIt_btn", first=first, x=1100, y=648)


def tutorial(path, comment, frames, numbers, signs, start, step, count, answer, caps, timing, strip=None):
    c = Clip(comment, frames, "TutorialAnimation")
    strip_x = 0
    strip_keys = None
    if strip:
        (f0, f1, strip_x) = strip
        strip_keys = {f0: {"x": 0, "ease": "quadInOut"}, f1: {"x": strip_x}}
    screen(c, numbers, signs, 2, strip_keys)
    captions(c, caps)
    t = timing
    hops(c, start, count, step, t["hops"], t["per_hop"], strip_x)
    hand = {1: {"x": 1250, "y": 560, "scale": 1, "ease": "quadInOut"}}
    if strip:
        f0, f1, sx = strip
        # The hand drags the line: pressed on it, it moves with it.
        hand[f0 - 16] = {"x": 1100, "y": LINE_Y + 20, "scale": 1, "ease": "quadOut"}
        hand[f0 - 8] = {"scale": 0.85, "ease": "linear"}
        hand[f0] = {"x": 1100, "y": LINE_Y + 20, "scale": 0.85, "ease": "quadInOut"}
        hand[f1] = {"x": 1100 + sx, "y": LINE_Y + 20, "scale": 0.85, "ease": "quadOut"}
        hand[f1 + 6] = {"scale": 1, "ease": "quadInOut"}
    sx = num_x(start, strip_x)
    hand[t["start"]] = {"x": sx, "y": TOUCH_Y, "scale": 1, "ease": "quadOut"}
    hand[t["start"] + 4] = {"scale": 0.85, "ease": "quadOut"}
    hand[t["start"] + 8] = {"scale": 1, "ease": "quadInOut"}
    hop_keys(hand, t["hops"], sx, count, step * UNIT, t["per_hop"])
    # a ring on the starting number, from the tap on
    c.add(name="inicio", symbol="tut_marca", first=t["start"] + 4, x=sx, y=LINE_Y + 52,
          keys={t["start"] + 4: {"scale": 0.3, "ease": "elasticOut"}, t["start"] + 20: {"scale": 1}})
    end = num_x(start + count * step, strip_x)
    c.add(name="llegada", symbol="tut_marca", first=t["hops"] + count * t["per_hop"], x=end, y=LINE_Y + 52,
          keys={t["hops"] + count * t["per_hop"]: {"scale": 0.3, "ease": "elasticOut"},
                t["hops"] + count * t["per_hop"] + 16: {"scale": 1}})
    answer_part(c, hand, answer, t["type"], 2, t["ok"], frames)
    buttons(c, t["buttons"])
    c.add(name="mano", symbol="tut_hand", mouseEnabled="false", rotation=HAND_TILT, keys=hand)
    c.write(path)


if __name__ == "__main__":
    d = "assets/clips/tutorials/"
    tutorial(d + "mc_intro_18.yaml",
             ["Intro 18, the counting game's adding: 4 + 3 on the number line, from",
              "the 4 three hops forward to the 7, typed and confirmed. Made by",
              "scripts/art/cuenta_tutorials.py; edit it there."],
             227, ["4", "3", "7"], ["+", "="], 4, 1, 3, "7",
             [(1, 62, "Busca el primer número, el 4, en la recta."),
              (63, 130, "Da 3 saltos hacia delante: 5, 6 y 7."),
              (131, 227, f"Es el 7. Escríbelo y pulsa {TICK_KEY}.")],
             {"start": 36, "hops": 68, "per_hop": 18, "type": 140, "ok": 180, "buttons": 212})
    tutorial(d + "mc_intro_19.yaml",
             ["Intro 19, the counting game's taking away: 8 - 3 on the number line,",
              "from the 8 three hops back to the 5, typed and confirmed. Made by",
              "scripts/art/cuenta_tutorials.py; edit it there."],
             258, ["8", "3", "5"], ["−", "="], 8, -1, 3, "5",
             [(1, 72, "Para restar, busca el 8 en la recta."),
              (73, 150, "Quitamos 3: da 3 saltos hacia atrás."),
              (151, 258, f"Es el 5. Escríbelo y pulsa {TICK_KEY}.")],
             {"start": 40, "hops": 80, "per_hop": 20, "type": 165, "ok": 205, "buttons": 240})
    tutorial(d + "mc_intro_20.yaml",
             ["Intro 20, subtracting with bigger numbers: 22 - 4. The hand drags the",
              "line until the 22 shows, then hops four back to the 18, types it and",
              "confirms. Made by scripts/art/cuenta_tutorials.py; edit it there."],
             300, ["22", "4", "18"], ["−", "="], 22, -1, 4, "18",
             [(1, 84, "¿No ves el 22? Arrastra la recta con el dedo."),
              (85, 170, "Desde el 22, da 4 saltos hacia atrás."),
              (171, 300, f"Es el 18: pulsa 1, luego 8 y {TICK_KEY}.")],
             {"start": 84, "hops": 110, "per_hop": 16, "type": 182, "ok": 240, "buttons": 282},
             strip=(40, 70, -700))
