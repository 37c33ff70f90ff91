#!/usr/bin/env python3
"""Writes the two-ways tens game's screen (assets/clips/games/Dobleigual.yaml)
and its tutorial, intro 26 (assets/clips/tutorials/mc_intro_26.yaml and one
overlay clip per page), from one set of places, so that the tutorial shows
the screen the child then plays on. The tutorial pages through 50 written
as 10 + 40, then 40 + 10 typed and crossed out (the same tens the other
way round), then 20 + 30 typed in its place and right. Run from the
repository root; it rewrites its outputs."""

from tutorial_pieces import KEYPAD_X, KEYPAD_Y, TICK_KEY, Clip, key_xy

SCREEN = "assets/clips/games/Dobleigual.yaml"
TUT_DIR = "assets/clips/tutorials/"
INTRO = "mc_intro_26"

PANEL_X, PANEL_Y = 24, 130
# decenas_cuadro, 150 x 110: 0 is the number, 1 + 2 the first sum, 3 + 4
# the second.
BOX_W, BOX_H = 150, 110
BOXES = {0: (90, 330), 1: (320, 260), 2: (534, 260), 3: (320, 410), 4: (534, 410)}
CONSIGNA = "Escribe el número con dos sumas\\nde decenas distintas."
MARK = 'glow: {color: "#5CCAE0", blur: 12, strength: 5, quality: 2}'

TITLE = "Completa las operaciones"  # stage 12's, as the game shows it
NUMBER = 50
CAPTION_BOX = (52, 654, 726, 98)
STEP = 18  # frames from one tap of the hand to the next
HAND_REST = (1200, 500)


def box_centre(k):
    x, y = BOXES[k]
    return x + BOX_W // 2, y + BOX_H // 2


def box_text_rect(k):
    """Where decenas_cuadro's solucion field draws, for text laid over it."""
    x, y = BOXES[k]
    return (x, y - 6, BOX_W, BOX_H + 8)


def screen():
    c = Clip(["The two-ways screen: the number in cuadro_solucion on the left, and",
              "right of it two sums, box 1 + box 2 and box 3 + box 4, each to make the",
              "number in a different way. The keypad stands at (840, 80), right of the",
              "panel. Made by scripts/art/dobleigual_art.py with the game's tutorial;",
              "edit it there."], 1, stop_at=1)
    c.text("txt_title", "", (30, 14, 1306, 56), 36, glow=True)
    c.add(name="panel", symbol="decenas_panel", x=PANEL_X, y=PANEL_Y)
    c.text("txt_consigna", CONSIGNA, (50, 146, 740, 96), 30, multiline="true", wordWrap="true")
    for k in range(5):
        name = "cuadro_solucion" + (str(k) if k else "")
        c.add(name=name, symbol="decenas_cuadro", x=BOXES[k][0], y=BOXES[k][1], mouseChildren="false")
        if k == 0:
            c.text("txt_igual", "=", (BOXES[0][0] + BOX_W + 6, BOXES[0][1] + 6, 56, 100), 64)
        if k in (1, 3):
            c.text(f"txt_mas_{(k + 1) // 2}", "+", (BOXES[k][0] + BOX_W + 4, BOXES[k][1] + 6, 56, 100), 64)
    c.write(SCREEN)


class Page(Clip):
    """One page's overlay: the hand taps boxes and keys, the mark follows
    the box being typed into, the boxes show what was typed. Plays once and
    holds on its last frame, a little after the hand is back at rest."""

    # texts: what the boxes read when the page opens; marked: the box the
    # keypad writes into then.
    def __init__(self, comment, texts, marked):
        super().__init__(comment, 0)
        self.t = 22
        self.texts = {k: [(1, v)] for k, v in texts.items()}  # box -> [(frame, text)]
        self.marks = [(1, marked)]
        self.hand = {1: {"x": HAND_REST[0], "y": HAND_REST[1], "scale": 1},
                     8: {"x": HAND_REST[0], "y": HAND_REST[1], "scale": 1, "ease": "quadInOut"}}
        self.pressed = []

    def press(self, x, y):
        f = self.t
        self.hand[f] = {"x": x, "y": y, "scale": 1, "ease": "quadOut"}
        self.hand[f + 3] = {"scale": 0.85, "ease": "quadOut"}
        self.hand[f + 6] = {"scale": 1, "ease": "quadInOut"}
        self.t += STEP
        return f

    def point(self, x, y, hold):
        """The finger shows something and stays a while, without a tap."""
        self.hand[self.t] = {"x": x, "y": y, "scale": 1}
        self.hand[self.t + hold] = {"x": x, "y": y, "ease": "quadInOut"}
        self.t += hold + STEP

    def tap_box(self, k):
        f = self.press(*box_centre(k))
        self.marks.append((f + 3, k))

    def key(self, d):
        f = self.press(*key_xy(d))
        self.pressed.append((f + 2, d))
        if d == "ok":
            return f + 3
        k = self.marks[-1][1]
        now = self.texts.get(k, [(1, "")])[-1][1]
        self.texts.setdefault(k, []).append((f + 3, now[:-1] if d == "del" else now + d))
        return f + 3

    def type(self, k, digits, erase=0):
        self.tap_box(k)
        for _ in range(erase):
            self.key("del")
        for d in digits:
            self.key(d)

    def caption(self, i, text, first, last=None):
        fade = {"keys": {first: {"alpha": 0, "ease": "quadOut"}, first + 8: {"alpha": 1}}} if first > 1 else {}
        self.text(f"caption_{i}", text, CAPTION_BOX, 30, first=first, last=last,
                  multiline="true", wordWrap="true", **fade)

    def finish(self):
        """Writes what the taps made, under the hand, which goes back to rest."""
        self.hand[self.t] = {"x": HAND_REST[0], "y": HAND_REST[1], "scale": 1}
        self.frames = self.stop_at = self.t + 12
        for i, (f, k) in enumerate(self.marks):
            last = self.marks[i + 1][0] - 1 if i + 1 < len(self.marks) else None
            x, y = BOXES[k]
            self.add(name=f"marca_{k}", symbol="decenas_box", first=f, **({"last": last} if last else {}),
                     x=x, y=y, filters=[MARK])
        for k, changes in sorted(self.texts.items()):
            for i, (f, text) in enumerate(changes):
                last = changes[i + 1][0] - 1 if i + 1 < len(changes) else None
                if text:
                    self.text(f"escrito_{k}", text, box_text_rect(k), 68, first=f, last=last)
        for f, d in self.pressed:
            kx, ky = key_xy(d)
            face = {"ok": "tecla_ok_down", "del": "tecla_del_down"}.get(d, "tecla_face_down")
            self.add(name=f"pulsada_{d}", symbol=face, first=f, last=f + 5, x=kx, y=ky, scale=0.643)
            if d not in ("ok", "del"):
                self.text(f"pulsada_num_{d}", d, (kx - 36, ky - 37, 72, 72), 41, first=f, last=f + 5)

    def write_page(self, path):
        self.add(name="mano", symbol="tut_hand", mouseEnabled="false", keys=self.hand)
        self.write(path)


def page_path(n):
    return f"{TUT_DIR}dobleigual_tut_pagina{n}.yaml"


def page1():
    p = Page(["Page 1 of intro 26: the number to make, ringed; the first box is",
              "marked, as when the game starts. Overlay at (0, 0)."], {}, 1)
    cx, cy = box_centre(0)
    p.add(name="anillo", symbol="tut_marca", first=10, x=cx, y=cy,
          keys={10: {"scaleX": 0.6, "scaleY": 0.5, "ease": "elasticOut"}, 30: {"scaleX": 1.9, "scaleY": 1.8}})
    p.point(cx + 40, cy + 30, 30)
    p.caption(0, f"Mira el número: {NUMBER}.\\nEscríbelo con dos sumas de decenas distintas.", 1)
    p.finish()
    p.write_page(page_path(1))


def page2():
    p = Page(["Page 2 of intro 26: the hand taps box 1, types 10, taps box 2, types",
              "40: the first sum. Overlay at (0, 0)."], {}, 1)
    p.type(1, "10")
    p.type(2, "40")
    p.caption(0, "Toca una casilla y escribe\\nuna decena con el teclado.", 1, p.t - 1)
    p.caption(1, f"10 + 40 = {NUMBER}. ¡La primera suma ya está!", p.t)
    p.finish()
    p.write_page(page_path(2))


def page3():
    p = Page(["Page 3 of intro 26: the second sum typed as 40 + 10, the first one",
              "the other way round; OK, and a cross lands on it. Overlay at (0, 0)."],
             {1: "10", 2: "40"}, 2)
    p.type(3, "40")
    p.type(4, "10")
    ok = p.key("ok")
    x, y = BOXES[4]
    p.add(name="cruz", symbol="tut_cruz", first=ok, x=x + BOX_W + 58, y=y + BOX_H // 2,
          keys={ok: {"scale": 0.3, "ease": "elasticOut"}, ok + 16: {"scale": 1.1}})
    p.caption(0, "Ahora la segunda suma. ¿Vale 40 + 10?", 1, ok - 1)
    p.caption(1, "¡No vale! Es 10 + 40 con las decenas al revés.", ok)
    p.finish()
    p.write_page(page_path(3))


def page4():
    p = Page(["Page 4 of intro 26: the hand erases the second sum, types 20 + 30,",
              "presses OK: burst and tick on the number. Overlay at (0, 0)."],
             {1: "10", 2: "40", 3: "40", 4: "10"}, 4)
    p.type(3, "20", erase=2)
    p.type(4, "30", erase=2)
    ok = p.key("ok")
    # The game's burst on the number; the tick above the box, clear of the "=".
    cx, cy = box_centre(0)
    p.add(name="estallido", symbol="boom_burst", first=ok, last=ok + 12, x=cx, y=cy,
          keys={ok: {"scale": 0.3, "alpha": 1, "ease": "quadOut"}, ok + 12: {"scale": 1.3, "alpha": 0}})
    p.add(name="tick", symbol="texture_okcheck", first=ok + 3, x=cx, y=BOXES[0][1] - 46, scale=0.6)
    p.caption(0, f"Borra y escribe otra suma: 20 + 30.\\nLuego pulsa {TICK_KEY}.", 1, ok + 5)
    p.caption(1, "¡Muy bien! 10 + 40 y 20 + 30\\nson dos sumas distintas.", ok + 6)
    p.finish()
    p.write_page(page_path(4))


def intro():
    c = Clip(["Intro 26, the two-ways tens game (stage 12): 50 as two different sums",
              "of tens. Four pages on the game's own screen: the number; 10 + 40; 40 + 10,",
              "the same tens swapped, crossed out; 20 + 30, right. Each page holds; its",
              "animation is an overlay clip. Made by scripts/art/dobleigual_art.py;",
              "edit it there."], 4, "TutorialSteps")
    c.add(name="pantalla", symbol="Dobleigual")
    c.text("txt_title", TITLE, (30, 14, 1306, 56), 36, glow=True)
    c.text("numero", str(NUMBER), box_text_rect(0), 68)
    c.add(name="teclado", symbol="tut_teclado", x=KEYPAD_X, y=KEYPAD_Y)
    c.add(name="caption_panel", symbol="tut_panel", x=30, y=642)
    for n in range(1, 5):
        c.add(name="pagina", symbol=f"dobleigual_tut_pagina{n}", first=n, last=n)
    c.add(name="salta_btn_clip", symbol="salta_btn_clip", x=1150, y=14)
    c.add(name="btn_next", symbol="BtnSiguiente", x=1100, y=648, first=1, last=3)
    c.add(name="btn_repeat", symbol="BtnRepetir", x=830, y=654, first=4)
    c.add(name="gotit_btn", symbol="GotIt_btn", x=1100, y=648, first=4)
    c.write(f"{TUT_DIR}{INTRO}.yaml")


if __name__ == "__main__":
    screen()
    page1()
    page2()
    page3()
    page4()
    intro()
