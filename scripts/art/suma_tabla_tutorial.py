#!/usr/bin/env python3
"""Writes the half chain's tutorial (intro 77, before stage 45's half chain)
as assets/clips/tutorials/mc_intro_77.yaml, with its pop-up keypad picture
sumatabla_tut_pop.yaml: the addition table's own screen (its cells, marker
and shadows at the game's places, see assets/clips/games/SumaTabla.yaml)
holding the chain 10, /2, 5, +1, 6, /2, 3, +1, 4, /2, 2, /2, 1. A hand taps
the marker, types the first two numbers on the pop-up and presses the tick
key; the row slides on, the other numbers write themselves until 1. The
buttons work from frame 300 while the animation runs on to 454, where it
holds. Run from the repository root."""

TITLE = "Practicamos las mitades"
CHAIN = [10, 2, 5, 1, 6, 2, 3, 1, 4, 2, 2, 2, 1]   # each cell's value
START_X, CELL_W, CELL_Y, MARKER = 140, 280, 150, (700, 374.4)
WINDOW = (140, 1260)
SLIDE = 9                        # frames: the game's 0.3 s
BUTTONS_FROM, HOLD_AT = 300, 454
POP = (683, 384)                 # the pop-up keypad stands in the middle
KEYPAD = (POP[0] + 45, POP[1] - 305)
KEYS = {str(d): (55 + 95 * ((d - 1) % 3), 52 + 95 * ((d - 1) // 3)) for d in range(1, 10)}
KEYS.update({"0": (150, 337), "ok": (245, 337), "del": (55, 337)})
DISPLAY = (POP[0] - 302, POP[1] - 160 - 15, 260, 125)
TICK_KEY = "el botón\\u00A0✓"
BOX_NUM, BOX_OP = (22, 259, 236, 125), (22, 34, 236, 125)
MARKER_MID = (MARKER[0] + 145, MARKER[1] + 112)

# Two numbers typed by the hand (cell, digit, frame the marker is tapped),
# then four that write themselves; each cell answered is followed by a slide.
TYPED = [(2, "5", 30), (4, "6", 120)]
SHOWN = [(6, 200), (8, 226), (10, 252), (12, 278)]


def typed_frames(tap):
    """Tap on the marker, pop-up in, digit, tick key, pop-up out, number shown."""
    return dict(tap=tap, pop_in=tap + 3, digit=tap + 28, ok=tap + 48, pop_out=tap + 52, shown=tap + 54)


ANSWERED = [(c, typed_frames(t)["shown"]) for c, _, t in TYPED] + SHOWN
SLIDES = [f + 14 for _, f in ANSWERED[:-1]]      # the row slides two cells on after each but the last


def key_xy(k):
    x, y = KEYS[k]
    return KEYPAD[0] + x, KEYPAD[1] + y


def offset_at(frame):
    """How far left the row has slid by that frame (at a key's frame only)."""
    return sum(2 * CELL_W for s in SLIDES if s + SLIDE <= frame)


def cell_x(i, frame):
    return START_X + CELL_W * i - offset_at(frame)


def inside(x):
    return WINDOW[0] <= x and x + CELL_W <= WINDOW[1]


def row_keys(i, dx, from_frame):
    """x and alpha keys of a piece of cell i, from from_frame on: still
    between slides, quadInOut through each, fading in or out at the
    window's edges."""
    keys = {}

    def put(f, **kv):
        x = cell_x(i, f)
        keys.setdefault(f, {}).update({"x": x + dx, "alpha": 1 if inside(x) else 0, **kv})

    put(from_frame)
    for s in SLIDES:
        if s + SLIDE <= from_frame:
            continue
        if s > from_frame:
            put(s, ease="quadInOut")
        put(s + SLIDE)
    return keys


class Clip:
    def __init__(self):
        self.lines = []

    def child(self, **kv):
        """One child on one line, or with its keys one property a line."""
        keys = kv.pop("keys", None)
        items = [f"{k}: {v}" for k, v in kv.items()]
        if not keys:
            self.lines.append("  - {" + ", ".join(items) + "}")
            return
        self.lines.append("  - " + items[0])
        self.lines += ["    " + item for item in items[1:]]
        self.lines.append("    keys:")
        for f in sorted(keys):
            props = ", ".join(f"{k}: {v}" for k, v in keys[f].items())
            self.lines.append(f"      {f}: {{{props}}}")

    def text(self, text, box, size, color=None, **kv):
        fmt = f"{{size: {size}, bold: true, align: center" + (f', color: "{color}"' if color else "") + "}"
        self.child(text=f'"{text}"', box=f"{{x: {box[0]}, y: {box[1]}, width: {box[2]}, height: {box[3]}}}",
                   format=fmt, **kv)


def tutorial():
    c = Clip()
    c.text(TITLE, (110, 14, 1146, 56), 36, name="txt_title",
           filters='[{glow: {color: "#FFFFFF", blur: 6, strength: 3}}]')
    # The row: every cell's look and the numbers the game shows from the start.
    for i, v in enumerate(CHAIN):
        op = i % 2 == 1
        c.child(symbol="sumatabla_bloque_operacion" if op else "sumatabla_bloque_numero", y=CELL_Y,
                keys=row_keys(i, 0, 1))
        if op:
            c.text("/2" if v == 2 else "+1", (0, CELL_Y + BOX_OP[1], BOX_OP[2], BOX_OP[3]), 80,
                   keys=row_keys(i, BOX_OP[0], 1))
        elif i == 0:
            c.text(str(v), (0, CELL_Y + BOX_NUM[1], BOX_NUM[2], BOX_NUM[3]), 80, keys=row_keys(i, BOX_NUM[0], 1))
    # The answers, each in its cell from the frame it is written.
    for cell, f in ANSWERED:
        c.text(str(CHAIN[cell]), (0, CELL_Y + BOX_NUM[1], BOX_NUM[2], BOX_NUM[3]), 80, first=f,
               keys=row_keys(cell, BOX_NUM[0], f))
    c.child(name="sombra_corte", symbol="sumatabla_sombra", x=WINDOW[1] - 60, y=CELL_Y,
            last=ANSWERED[-1][1] + 2)
    c.child(name="sombra_corte_b", symbol="sumatabla_sombra_b", x=WINDOW[0], y=CELL_Y, first=ANSWERED[0][1] + 2)
    c.child(name="marco_num", symbol="sumatabla_marco", x=MARKER[0], y=MARKER[1])
    # A burst on each answered cell, as the game gives it.
    for _, f in ANSWERED:
        c.child(symbol="suma_tut_acierto", x=MARKER_MID[0], y=MARKER_MID[1], first=f + 1, last=f + 12)
    # The pop-up keypad of the two typed answers, with the keys pressed.
    for cell, digit, tap in TYPED:
        t = typed_frames(tap)
        c.child(symbol="sumatabla_tut_pop", first=t["pop_in"], last=t["pop_out"] + 9,
                keys={t["pop_in"]: {"x": POP[0], "y": POP[1], "alpha": 0, "scale": 0.8, "ease": "quadOut"},
                      t["pop_in"] + 9: {"alpha": 1, "scale": 1},
                      t["pop_out"]: {"alpha": 1, "scale": 1, "ease": "quadOut"},
                      t["pop_out"] + 9: {"alpha": 0, "scale": 0.8}})
        kx, ky = key_xy(digit)
        c.child(symbol="tecla_face_down", x=kx, y=ky, scale=0.643, first=t["digit"], last=t["digit"] + 5)
        c.text(digit, (kx - 35, ky - 33, 70, 71), 41, first=t["digit"], last=t["digit"] + 5)
        c.text(digit, DISPLAY, 80, first=t["digit"] + 2, last=t["pop_out"] + 9)
        ox, oy = key_xy("ok")
        c.child(symbol="tecla_ok_down", x=ox, y=oy, scale=0.643, first=t["ok"], last=t["ok"] + 5)
    # The captions, one after another on the tutorials' panel.
    c.child(name="caption_panel", symbol="tut_panel", x=30, y=642)
    captions = [
        (1, "Toca la casilla marcada para escribir el número."),
        (TYPED[0][2] + 20, "10 es par: escribe su mitad, 5, y pulsa " + TICK_KEY + "."),
        (TYPED[1][2] - 6, "5 es impar: le sumamos 1. 5 + 1 = 6."),
        (SHOWN[0][1] - 10, "La mitad si es par, 1 más si es impar..."),
        (BUTTONS_FROM, "¡Muy bien! Has llegado a 1."),
    ]
    for k, (first, words) in enumerate(captions):
        last = captions[k + 1][0] - 1 if k + 1 < len(captions) else None
        kv = dict(name=f"caption_{k}", first=first, multiline="true", wordWrap="true")
        if last:
            kv["last"] = last
        if first > 1:
            kv["keys"] = {first: {"alpha": 0, "ease": "quadOut"}, first + 8: {"alpha": 1}}
        c.text(words, (52, 654, 726, 98), 30, **kv)
    # The chain read in one line at the end.
    c.text("10 → 5 → 6 → 3 → 4 → 2 → 1", (110, 84, 1146, 60), 44, color="#9B5DE5",
           filters='[{glow: {color: "#FFFFFF", blur: 6, strength: 3}}]', first=BUTTONS_FROM + 20,
           keys={BUTTONS_FROM + 20: {"alpha": 0, "ease": "quadOut"}, BUTTONS_FROM + 36: {"alpha": 1}})
    # The hand: to the marker, the digit, the tick key, for both typed answers.
    hand = {1: {"x": 1250, "y": 700, "scale": 1}}
    for cell, digit, tap in TYPED:
        t = typed_frames(tap)
        mx, my = MARKER_MID
        dx, dy = key_xy(digit)
        ox, oy = key_xy("ok")
        hand.update({t["tap"] - 14: {"x": 1250, "y": 700, "scale": 1, "ease": "quadInOut"},
                     t["tap"] - 2: {"x": mx, "y": my, "scale": 1, "ease": "quadInOut"},
                     t["tap"]: {"scale": 0.85, "ease": "quadInOut"},
                     t["tap"] + 3: {"x": mx, "y": my, "scale": 1, "ease": "quadOut"},
                     t["digit"] - 2: {"x": dx, "y": dy, "scale": 1, "ease": "quadInOut"},
                     t["digit"]: {"scale": 0.85, "ease": "quadInOut"},
                     t["digit"] + 3: {"x": dx, "y": dy, "scale": 1, "ease": "quadOut"},
                     t["ok"] - 2: {"x": ox, "y": oy, "scale": 1, "ease": "quadInOut"},
                     t["ok"]: {"scale": 0.85, "ease": "quadInOut"},
                     t["ok"] + 3: {"x": ox, "y": oy, "scale": 1, "ease": "quadInOut"},
                     t["ok"] + 14: {"x": 1250, "y": 700, "scale": 1}})
    # At the end it points at the 1 the chain reached.
    hand.update({BUTTONS_FROM + 40: {"x": 1250, "y": 700, "scale": 1, "ease": "quadInOut"},
                 BUTTONS_FROM + 60: {"x": MARKER_MID[0], "y": MARKER_MID[1] + 40, "scale": 1, "ease": "quadInOut"},
                 BUTTONS_FROM + 100: {"x": MARKER_MID[0], "y": MARKER_MID[1] + 40, "scale": 1, "ease": "quadInOut"},
                 HOLD_AT - 10: {"x": 1290, "y": 800, "scale": 1}})
    c.child(name="mano", symbol="tut_hand", mouseEnabled="false", keys=hand)
    c.child(name="salta_btn_clip", symbol="salta_btn_clip", x=1150, y=14)
    c.child(name="btn_repeat", symbol="BtnRepetir", x=830, y=654, first=BUTTONS_FROM)
    c.child(name="gotit_btn", symbol="GotIt_btn", x=1100, y=648, first=BUTTONS_FROM)

    head = ["# Intro 77, the half chain (stage 45, first game): halve an even number, add",
            "# one to an odd one, write each result until you reach 1. Written by",
            "# scripts/art/suma_tabla_tutorial.py; change that and run it again.",
            f"# The buttons show and work from {BUTTONS_FROM} while the animation runs on to",
            f"# {HOLD_AT}, where it holds.",
            "class: TutorialEarlyButtons",
            f"params: {{buttons_from: {BUTTONS_FROM}, hold_at: {HOLD_AT}}}",
            f"frames: {HOLD_AT}",
            "children:"]
    with open("assets/clips/tutorials/mc_intro_77.yaml", "w") as f:
        f.write("\n".join(head + c.lines) + "\n")


def pop_picture():
    """The pop-up keypad as the tutorial shows it: the game's pop-up with the
    tutorials' keypad, nothing tappable; origin at its centre."""
    lines = ["# The pop-up keypad's look for the addition table's tutorial: TeclaPop's",
             "# panel, display and close button, with tut_teclado where the game puts its",
             "# keypad, and no behaviour. Written by scripts/art/suma_tabla_tutorial.py.",
             "children:",
             "  - {symbol: teclapop_panel}",
             "  - {symbol: marco_num_box, x: -302, y: -160}",
             "  - {symbol: tut_teclado, x: 45, y: -305}",
             "  - {symbol: btn_close, x: 345, y: -365}"]
    with open("assets/clips/tutorials/sumatabla_tut_pop.yaml", "w") as f:
        f.write("\n".join(lines) + "\n")


tutorial()
pop_picture()
