#!/usr/bin/env python3
"""Writes the table games' art: the subtraction table's screen (RestaTabla)
and the step tables' (ProtoSuma, ProtoResta), their rows, markers,
shadows and arrow buttons, the hundred table pop-up (TablaPop, its tiles
and mark), and the tutorials of intros 47, 51 and 57 on those screens.
A ten step and a one step of the hundred table differ in shape: a ten is a
long bar across the tile, a one a round dot. Run from the repository root."""

import os

INK, PAPER, SKY, SEA, SUN, ORANGE, CORAL, MINT, PLUM = (
    "#2B2D42", "#FFF8E7", "#8ED1FC", "#4FA3E0", "#FFD23F", "#FF9F43", "#EE6352", "#3BCEAC", "#9B5DE5")

SVG = "assets/svg/games/steptables/"
TILES = "assets/svg/kit/tabla100/"
CLIPS = "assets/clips/games/"
KIT = "assets/clips/kit/"
TUT = "assets/clips/tutorials/"

# Rows: 825 wide, 130 high, 200 apart; three cells of 245 x 104.
ROW_X, ROW_W, ROW_H, GAP = 267.5, 825, 130, 200
CELL_X, CELL_Y, CELL_W, CELL_H = [15, 290, 565], 13, 245, 104
RESTA_WINDOW, PROTO_WINDOW = 271, 321
RESTA_ROW, PROTO_ROW = 471, 521
# Tutorials: the caption panel at the bottom left, the buttons right of it.
CAPTION = (30, 648)
TICK_KEY = "el botón\\u00A0✓"
UP_KEY, DOWN_KEY = "el botón\\u00A0↑", "el botón\\u00A0↓"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def svg(name, w, h, body, comment, origin=None, folder=SVG):
    o = f' data-origin="{origin[0]} {origin[1]}"' if origin else ""
    write(folder + name + ".svg",
          f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{o}>\n'
          f"<!-- {comment} -->\n"
          f'<g stroke-linejoin="round" stroke-linecap="round">\n{body}</g>\n</svg>\n')


def flow(d):
    """A YAML flow mapping."""
    parts = []
    for k, v in d.items():
        if isinstance(v, dict):
            v = flow(v)
        elif isinstance(v, bool):
            v = "true" if v else "false"
        elif isinstance(v, list):
            v = "[" + ", ".join(flow(x) for x in v) + "]"
        parts.append(f"{k}: {v}")
    return "{" + ", ".join(parts) + "}"


def q(text):
    return '"' + text + '"'


def text(t, box, size, bold=True, align="center", color=None, **kv):
    fmt = {"size": size, "bold": bold, "align": align}
    if color:
        fmt["color"] = q(color)
    d = {"text": q(t) if t else ""}
    d.update(kv)
    d["box"] = {"x": box[0], "y": box[1], "width": box[2], "height": box[3]}
    d["format"] = fmt
    return d


GLOW = [{"glow": {"color": q("#FFFFFF"), "blur": 6, "strength": 3}}]


def clip(comment, children, top=None):
    lines = [f"# {l}" for l in comment]
    for k, v in (top or {}).items():
        if isinstance(v, dict):
            lines.append(f"{k}:")
            lines += [f"  {a}: {b}" for a, b in v.items()]
        else:
            lines.append(f"{k}: {v}")
    lines.append("children:")
    for c in children:
        if isinstance(c, str):
            lines.append(f"  # {c}")
        else:
            lines.append("  - " + flow(c))
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- pictures

def plate(w, h, fill, shade, light):
    return (f'<rect x="2" y="8" width="{w - 4}" height="{h - 10}" rx="22" fill="{INK}" opacity="0.18"/>\n'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 10}" rx="22" fill="{fill}" stroke="{INK}" stroke-width="4"/>\n'
            f'<rect x="24" y="9" width="{w - 48}" height="8" rx="4" fill="{light}"/>\n')


def cells(fill="#FFFFFF"):
    out = ""
    for x in CELL_X:
        out += (f'<rect x="{x}" y="{CELL_Y}" width="{CELL_W}" height="{CELL_H}" rx="18" fill="{fill}" '
                f'stroke="{INK}" stroke-width="3"/>\n'
                f'<rect x="{x + 14}" y="{CELL_Y + 5}" width="{CELL_W - 28}" height="6" rx="3" fill="#E4ECF3"/>\n')
    return out


def arrows_between():
    """Small ink chevrons between the cells: the row reads left to right."""
    out = ""
    for x in (CELL_X[1] - 15, CELL_X[2] - 15):
        y = CELL_Y + CELL_H / 2
        out += f'<path d="M{x - 5} {y - 9} L{x + 5} {y} L{x - 5} {y + 9}" fill="none" stroke="{INK}" stroke-width="3"/>\n'
    return out


def pictures():
    svg("step_row", ROW_W, ROW_H, plate(ROW_W, ROW_H, PAPER, "#E9DFC6", "#FFFFFF") + cells() + arrows_between(),
        "A table row: three white cells on a paper strip, chevrons between them.")
    svg("step_row_example", ROW_W, ROW_H, plate(ROW_W, ROW_H, "#BFEFE2", "#8FD9C4", "#E6FAF4")
        + cells("#F4FFFB") + arrows_between(),
        "The solved example row: mint, so that it reads apart from the rows to fill.")
    svg("step_header", ROW_W, ROW_H, plate(ROW_W, ROW_H, "#FFE9A8", "#E8C766", "#FFF6D6") + cells(),
        "The step tables' header: the operation, on a sun-yellow strip.")
    # The marker: a thick sea-blue frame with a pencil badge, over a cell.
    w, h = CELL_W + 16, CELL_H + 16
    svg("step_marco", w, h,
        f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="22" fill="#FFFFFF" fill-opacity="0.01" '
        f'stroke="{SEA}" stroke-width="8"/>\n'
        f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="22" fill="none" stroke="{INK}" stroke-width="2" opacity="0.6"/>\n'
        f'<g transform="translate({w - 40} 10) rotate(45)"><rect x="-6" y="-4" width="12" height="26" rx="3" '
        f'fill="{SUN}" stroke="{INK}" stroke-width="2.5"/><path d="M-6 22 L0 32 L6 22 Z" fill="{PAPER}" '
        f'stroke="{INK}" stroke-width="2.5"/></g>\n',
        "The marker over a cell of the current row: tap it to type. A frame with a pencil badge.")
    # Shadows: translucent ink bands, thick at the window's edge, with a chevron.
    def bands(down):
        out = ""
        for i in range(6):
            y = 34 - 6 * (i + 1) if down else 6 * i
            out += f'<rect x="0" y="{y}" width="{ROW_W}" height="6" fill="{INK}" opacity="{0.05 + 0.04 * (5 - i if not down else 5 - i)}"/>\n'
        # The chevrons stand in the gaps between the cells, clear of the numbers.
        for cx in (CELL_X[1] - 15, CELL_X[2] - 15):
            if down:
                out += f'<path d="M{cx - 10} 16 L{cx} 28 L{cx + 10} 16" fill="none" stroke="{INK}" stroke-width="4"/>\n'
            else:
                out += f'<path d="M{cx - 10} 20 L{cx} 8 L{cx + 10} 20" fill="none" stroke="{INK}" stroke-width="4"/>\n'
        return out
    svg("sombra_corte", ROW_W, 36, bands(True), "More rows below: a shade at the window's lower edge, a chevron down.")
    svg("sombra_corte_b", ROW_W, 36, bands(False), "Rows above: a shade at the window's top edge, a chevron up.")
    # The arrow buttons, 90 x 90 plus their shade.
    for name, up in (("btn_up", True), ("btn_down", False)):
        for pressed in (False, True):
            dy = 6 if pressed else 0
            arrow = (f"M45 {22 + dy} L68 {50 + dy} L54 {50 + dy} L54 {70 + dy} L36 {70 + dy} L36 {50 + dy} L22 {50 + dy} Z"
                     if up else
                     f"M45 {72 + dy} L68 {44 + dy} L54 {44 + dy} L54 {24 + dy} L36 {24 + dy} L36 {44 + dy} L22 {44 + dy} Z")
            body = ("" if pressed else f'<rect x="2" y="8" width="86" height="86" rx="22" fill="#2E6FA0"/>\n') + \
                f'<rect x="2" y="{2 + dy}" width="86" height="86" rx="22" fill="{SEA}" stroke="{INK}" stroke-width="4"/>\n' + \
                f'<rect x="18" y="{9 + dy}" width="54" height="7" rx="3.5" fill="#A9D4F2"/>\n' + \
                f'<path d="{arrow}" fill="{PAPER}" stroke="{INK}" stroke-width="3.5"/>\n'
            svg(name + ("_down" if pressed else "_face"), 90, 96, body,
                f"The step tables' {'up' if up else 'down'} button{', pressed' if pressed else ''}: an arrow.")
    # The hundred table.
    t = 65
    svg("tile_inactivo", t, t, f'<rect x="1.5" y="1.5" width="{t - 3}" height="{t - 3}" rx="8" fill="#FFFFFF" '
        f'stroke="{INK}" stroke-width="2"/>\n', "A plain tile of the hundred table.", folder=TILES)
    svg("tile_decena", t, t, f'<rect x="1.5" y="1.5" width="{t - 3}" height="{t - 3}" rx="8" fill="{SKY}" '
        f'stroke="{INK}" stroke-width="2"/>\n<rect x="7" y="47" width="{t - 14}" height="10" rx="5" fill="{SEA}" '
        f'stroke="{INK}" stroke-width="2"/>\n', "A ten step: sky blue, a long bar across the tile.", folder=TILES)
    svg("tile_unidad", t, t, f'<rect x="1.5" y="1.5" width="{t - 3}" height="{t - 3}" rx="8" fill="{SUN}" '
        f'stroke="{INK}" stroke-width="2"/>\n<circle cx="{t / 2}" cy="52" r="6.5" fill="{ORANGE}" '
        f'stroke="{INK}" stroke-width="2"/>\n', "A one step: sun yellow, a round dot.", folder=TILES)
    m = 65
    svg("tabla100_marca", m, m, f'<rect x="3.5" y="3.5" width="{m - 7}" height="{m - 7}" rx="10" fill="none" '
        f'stroke="{CORAL}" stroke-width="7"/>\n<rect x="3.5" y="3.5" width="{m - 7}" height="{m - 7}" rx="10" '
        f'fill="none" stroke="{INK}" stroke-width="2"/>\n<circle cx="{m - 8}" cy="8" r="7" fill="{CORAL}" '
        f'stroke="{INK}" stroke-width="2"/>\n', "The mark on the start and the end: a thick coral frame, a corner dot.",
        folder=TILES)
    pw, ph = 1160, 740
    svg("tablapop_panel", pw, ph, plate(pw, ph + 6, PAPER, "#E9DFC6", "#FFFFFF"),
        "The hundred table's panel, origin at its centre.", origin=(pw // 2, ph // 2), folder=TILES)
    for pressed in (False, True):
        dy = 6 if pressed else 0
        body = ("" if pressed else f'<rect x="2" y="8" width="216" height="86" rx="22" fill="#B8442F"/>\n') + \
            f'<rect x="2" y="{2 + dy}" width="216" height="86" rx="22" fill="{CORAL}" stroke="{INK}" stroke-width="4"/>\n' + \
            f'<rect x="20" y="{9 + dy}" width="176" height="7" rx="3.5" fill="#F7A99F"/>\n' + \
            f'<g transform="translate(170 {45 + dy}) rotate(-30)"><rect x="-22" y="-13" width="44" height="26" rx="5" ' + \
            f'fill="{PAPER}" stroke="{INK}" stroke-width="3"/><rect x="-22" y="-13" width="16" height="26" rx="5" ' + \
            f'fill="{PLUM}" stroke="{INK}" stroke-width="3"/></g>\n'
        svg("btn_borrar" + ("_down" if pressed else "_face"), 220, 96, body,
            f"The hundred table's erase button{', pressed' if pressed else ''}: an eraser beside the word.",
            folder=TILES)


# ---------------------------------------------------------------- clips

def button(name, face, down, comment, label=None, label_box=None):
    children = [{"name": "face", "symbol": face, "first": 1, "last": 1},
                {"name": "face_down", "symbol": down, "first": 2, "last": 2}]
    if label:
        d = text(label, label_box, 32, name="label")
        d["keys"] = {1: {"y": 0}, 2: {"y": 6}}
        children.append(d)
    write(name, clip(comment, children, {"class": "Button", "labels": {"up": 1, "down": 2},
                                          "commands": {1: "stop", 2: "stop"}}))


def row_clip(name, picture, comment):
    children = [{"name": "fondo", "symbol": picture}]
    for k, x in enumerate(CELL_X):
        # Andika sits its digits low: the field starts above the cell.
        children.append(text("", (x, CELL_Y - 12, CELL_W, CELL_H + 16), 64, name=f"txt_num_{k}"))
    write(CLIPS + name + ".yaml", clip(comment, children))


def clips():
    row_clip("RestaTabla_Bloque", "step_row", ["A row of the subtraction table, 825 x 130: the number in txt_num_0,",
                                               "the child's next ten and difference in txt_num_1 and txt_num_2.",
                                               "Made by scripts/art/step_tables.py."])
    row_clip("RestaTabla_BloqueIni", "step_row_example",
             ["The subtraction table's solved example row: n, the next ten, the", "difference. Made by scripts/art/step_tables.py."])
    row_clip("ProtoSuma_Bloque", "step_row", ["A row of the step tables, 825 x 130: the amount, then the two numbers",
                                              "it leaves. Made by scripts/art/step_tables.py."])
    row_clip("step_block_ini", "step_header", ["The step tables' header: a in txt_ini_1, the sign and b in txt_ini_2.",
                                               "Made by scripts/art/step_tables.py."])
    # The header's fields are txt_ini_k.
    path = CLIPS + "step_block_ini.yaml"
    with open(path) as f:
        s = f.read()
    write(path, s.replace("txt_num_", "txt_ini_"))
    write(CLIPS + "StepMarco.yaml", clip(["A marker over a cell of the current row; tapping it opens the keypad.",
                                          "Made by scripts/art/step_tables.py."], [{"name": "marco", "symbol": "step_marco"}]))
    button(CLIPS + "BtnStepUp.yaml", "btn_up_face", "btn_up_down", ["The step tables' up button, 90 x 90."])
    button(CLIPS + "BtnStepDown.yaml", "btn_down_face", "btn_down_down", ["The step tables' down button, 90 x 90."])
    button(KIT + "BtnTablaBorrar.yaml", "btn_borrar_face", "btn_borrar_down", ["The hundred table's erase button, 220 x 90."],
           "Borrar", (10, 14, 140, 60))
    write(KIT + "Tabla100_Tile.yaml", clip(
        ["A tile of the hundred table, 65 x 65: plain, a ten step (a bar) or a one step (a dot).",
         "The number stands above the bar and the dot. Made by scripts/art/step_tables.py."],
        [{"name": "fondo", "symbol": "tile_inactivo", "first": 1, "last": 1},
         {"name": "fondo", "symbol": "tile_decena", "first": 2, "last": 2},
         {"name": "fondo", "symbol": "tile_unidad", "first": 3, "last": 3},
         text("", (0, -6, 65, 56), 28, name="txt_num")],
        {"labels": {"inactivo": 1, "decena": 2, "unidad": 3}, "commands": {1: "stop", 2: "stop", 3: "stop"}}))
    write(KIT + "Marco_Tabla100_Tile.yaml", clip(["The mark on the hundred table's start and end tiles."],
                                                 [{"name": "marco", "symbol": "tabla100_marca"}]))
    write(KIT + "TablaPop.yaml", clip(
        ["The hundred table pop-up, 1160 x 740, origin at its centre. The code adds the",
         "grid (65 x 65 tiles from (-515, -330)), its shadow and the marks; the right",
         "part holds the summary: start, sign, tens, ones; start, sign, distance, =, end.",
         "Made by scripts/art/step_tables.py."], tablapop_children()))
    screens()


SUM_X = 175  # the summary's left edge, right of the grid (which ends at 135)


def tablapop_children(frame=None):
    c = [{"name": "panel", "symbol": "tablapop_panel"},
         text("Toca dos números", (SUM_X - 10, -262, 300, 50), 30)]
    # Line 1: start, sign, tens, ones.
    y1, y2 = -170, -40
    c += [{"name": "num_ini", "symbol": "Tabla100_Tile", "x": SUM_X, "y": y1},
          text("", (SUM_X + 70, y1 - 10, 50, 80), 48, name="txt_signo"),
          {"name": "num_dec", "symbol": "Tabla100_Tile", "x": SUM_X + 125, "y": y1},
          {"name": "num_uni", "symbol": "Tabla100_Tile", "x": SUM_X + 200, "y": y1},
          {"name": "res_ini", "symbol": "Tabla100_Tile", "x": SUM_X, "y": y2},
          text("", (SUM_X + 70, y2 - 10, 50, 80), 48, name="res_txt_signo"),
          {"name": "res_fin", "symbol": "Tabla100_Tile", "x": SUM_X + 125, "y": y2},
          text("=", (SUM_X + 195, y2 - 10, 50, 80), 48),
          {"name": "res_res", "symbol": "Tabla100_Tile", "x": SUM_X + 250, "y": y2}]
    # The legend: what a bar and a dot count.
    c += [{"symbol": "tile_decena", "x": SUM_X, "y": 70}, text("salto de 10", (SUM_X + 75, 70, 260, 60), 28, align="left"),
          {"symbol": "tile_unidad", "x": SUM_X, "y": 150}, text("salto de 1", (SUM_X + 75, 150, 260, 60), 28, align="left"),
          {"name": "btn_borrar", "symbol": "BtnTablaBorrar", "x": SUM_X, "y": 250},
          {"name": "btn_close", "symbol": "BtnCerrar", "x": 485, "y": -365}]
    return c


def columns(heads, y):
    return [text(h, (ROW_X + x, y, CELL_W, 44), 28, filters=GLOW) for h, x in zip(heads, CELL_X)]


def resta_screen_pieces():
    """Everything of RestaTabla's screen under its rows' markers."""
    return ([text("", (30, 14, 1306, 56), 36, name="txt_title", filters=GLOW),
             text("Escribe la decena siguiente y cuánto falta para llegar a ella", (110, 96, 1146, 56), 30,
                  name="txt_consigna", filters=GLOW)]
            + columns(["número", "decena", "faltan"], 222))


def proto_screen_pieces(sign_word, instruction):
    return ([text("", (30, 14, 1306, 56), 36, name="txt_title", filters=GLOW),
             text(instruction, (150, 72, 960, 56), 30, name="txt_consigna", filters=GLOW)]
            + columns([sign_word, "primero", "segundo"], 136)
            + [{"name": "block_ini", "symbol": "step_block_ini", "x": ROW_X, "y": 182}])


def markers(ks, row_y):
    return [{"name": f"marco_num_{k}", "symbol": "StepMarco", "x": ROW_X + CELL_X[k] - 8, "y": row_y + CELL_Y - 8}
            for k in ks]


def screens():
    children = (resta_screen_pieces()
                + [{"name": "sombra_corte", "symbol": "sombra_corte", "x": ROW_X, "y": RESTA_ROW + ROW_H},
                   {"name": "sombra_corte_b", "symbol": "sombra_corte_b", "x": ROW_X, "y": RESTA_WINDOW}]
                + markers([1, 2], RESTA_ROW)
                + [{"name": "recta_numerica", "symbol": "RectaNumerica", "y": 620},
                   {"name": "btn_tabla100", "symbol": "btn_tabla100", "x": 1150, "y": 12}])
    write(CLIPS + "RestaTabla.yaml", clip(
        ["The subtraction table's screen. The game puts its rows under the markers: the",
         "example at (267.5, 271), the rows 200 apart from y 471, where the current one",
         "always stands, seen through a window 825 x 420 from (267.5, 271). The",
         "markers stand over its second and third cells. Made by scripts/art/step_tables.py."],
        children, {"commands": {1: "stop"}}))
    for symbol, word, instruction in (
            ("ProtoSuma", "paso", "Pasa del segundo número al primero hasta dejarlo en 0"),
            ("ProtoResta", "quito", "Quita lo mismo a los dos números hasta que el segundo sea 0")):
        children = (proto_screen_pieces(word, instruction)
                    + [{"name": "sombra_corte", "symbol": "sombra_corte", "x": ROW_X, "y": PROTO_ROW + ROW_H},
                       {"name": "sombra_corte_b", "symbol": "sombra_corte_b", "x": ROW_X, "y": PROTO_WINDOW}]
                    + markers([0, 1, 2], PROTO_ROW)
                    + [{"name": "btn_up", "symbol": "BtnStepUp", "x": 1120, "y": PROTO_WINDOW + 20},
                       {"name": "btn_down", "symbol": "BtnStepDown", "x": 1120, "y": PROTO_ROW + 20},
                       {"name": "btn_tabla100", "symbol": "btn_tabla100", "x": 1150, "y": 12, "visible": False}])
        write(CLIPS + symbol + ".yaml", clip(
            [f"The {'adding' if symbol == 'ProtoSuma' else 'subtracting'} step table's screen. The header block_ini "
             "states the operation;",
             "the game puts its rows 200 apart from y 521, where the current one always",
             "stands, seen through a window 825 x 420 from (267.5, 321). The markers stand",
             "over its three cells. Made by scripts/art/step_tables.py."], children, {"commands": {1: "stop"}}))


# ---------------------------------------------------------------- tutorials

class Steps:
    def __init__(self, pages):
        self.pages = pages
        self.children = []

    def add(self, d, pages=None):
        if pages:
            d = dict(d)
            d["first"], d["last"] = pages[0], pages[1]
        self.children.append(d)

    def caption(self, page, words):
        self.add(text(words, (CAPTION[0] + 22, CAPTION[1] + 9, 726, 100), 30, multiline=True, wordWrap=True),
                 (page, page))

    def hand(self, page, x, y, rotation=-20):
        self.add({"symbol": "tut_hand", "x": x, "y": y, "rotation": rotation}, (page, page))

    def buttons(self):
        n = self.pages
        self.add({"name": "caption_panel", "symbol": "tut_panel", "x": CAPTION[0], "y": CAPTION[1]})
        self.children.insert(len(self.children) - 1, "the captions stand on the panel")
        self.add({"name": "salta_btn_clip", "symbol": "salta_btn_clip", "x": 1150, "y": 14})
        self.add({"name": "btn_next", "symbol": "BtnSiguiente", "x": 1100, "y": 660}, (1, n - 1))
        self.add({"name": "btn_repeat", "symbol": "BtnRepetir", "x": 830, "y": 666}, (n, n))
        self.add({"name": "gotit_btn", "symbol": "GotIt_btn", "x": 1100, "y": 660}, (n, n))

    def write(self, path, comment):
        # The caption panel goes under its captions.
        panel = [c for c in self.children if isinstance(c, dict) and c.get("name") == "caption_panel"]
        rest = [c for c in self.children if c not in panel and not isinstance(c, str)]
        caps = [c for c in rest if c.get("box", {}).get("y") == CAPTION[1] + 9]
        others = [c for c in rest if c not in caps]
        buttons = [c for c in others if c.get("name") in ("salta_btn_clip", "btn_next", "btn_repeat", "gotit_btn")]
        body = [c for c in others if c not in buttons]
        hands = [c for c in body if c.get("symbol") == "tut_hand"]
        body = [c for c in body if c not in hands]
        write(path, clip(comment, body + panel + caps + hands + buttons,
                         {"class": "TutorialSteps", "frames": self.pages}))


def cell_text(value, row_y, k, pages, color=INK):
    return text(value, (ROW_X + CELL_X[k], row_y + CELL_Y - 12, CELL_W, CELL_H + 16), 64, color=color), pages


def tutorial_47():
    n = 4
    s = Steps(n)
    s.add(resta_screen_pieces()[1])  # the instruction
    s.add(text("¿Cuánto falta para la siguiente decena?", (30, 14, 1306, 56), 36, name="txt_title", filters=GLOW))
    for c in resta_screen_pieces()[2:]:
        s.add(c)
    s.add({"symbol": "step_row_example", "x": ROW_X, "y": RESTA_WINDOW}, (1, 3))
    for k, v in enumerate(["24", "30", "6"]):
        s.add(*cell_text(v, RESTA_WINDOW, k, (1, 3)))
    s.add({"symbol": "step_row", "x": ROW_X, "y": RESTA_ROW}, (1, 3))
    s.add(*cell_text("37", RESTA_ROW, 0, (1, 3)))
    s.add(*cell_text("40", RESTA_ROW, 1, (2, 3), PLUM))
    s.add(*cell_text("3", RESTA_ROW, 2, (3, 3), PLUM))
    for m in markers([1, 2], RESTA_ROW):
        m.pop("name")
        s.add(m, (1, 3))
    s.add({"symbol": "tut_marca", "x": ROW_X + CELL_X[0] + CELL_W / 2, "y": RESTA_ROW + 65, "scale": 1.6}, (2, 2))
    s.add({"symbol": "tut_tag", "x": ROW_X + CELL_X[2] + CELL_W / 2, "y": RESTA_ROW - 2}, (3, 3))
    s.add(text("38, 39, 40", (ROW_X + CELL_X[2] - 60, RESTA_ROW - 62, CELL_W + 120, 50), 30, color=PLUM,
               filters=GLOW), (3, 3))
    s.caption(1, "Mira el ejemplo: del 24 a la decena siguiente, el 30, faltan 6.")
    s.caption(2, f"Después del 37 viene la decena 40. Toca la casilla, escribe 40 y pulsa {TICK_KEY}.")
    s.hand(2, ROW_X + CELL_X[1] + 150, RESTA_ROW + 80)
    s.caption(3, f"Del 37 al 40 faltan 3. Escribe 3 en la última casilla y pulsa {TICK_KEY}.")
    s.hand(3, ROW_X + CELL_X[2] + 150, RESTA_ROW + 80)
    # Page 4: the hundred table as a help, from 37 to 40.
    k, cx, cy = 0.8, 683, 370
    s.add({"symbol": "tablapop_panel", "x": cx, "y": cy, "scale": k}, (4, 4))
    gx, gy, t = cx - 515 * k, cy - 330 * k, 65 * k
    s.add({"rect": {"width": 650 * k, "height": 650 * k, "color": q("#666666")}, "x": gx + 10 * k, "y": gy + 10 * k},
          (4, 4))
    for v in range(1, 101):
        x, y = gx + t * ((v - 1) % 10), gy + t * ((v - 1) // 10)
        pic = "tile_unidad" if 38 <= v <= 40 else "tile_inactivo"
        s.add({"symbol": pic, "x": x, "y": y, "scale": k}, (4, 4))
        s.add(text(str(v), (x - 4, y - 6, t + 8, 46), 28), (4, 4))
        if v in (37, 40):
            s.add({"symbol": "tabla100_marca", "x": x, "y": y, "scale": k}, (4, 4))
    sx, sy = cx + SUM_X * k, cy - 170 * k
    for v, dx, w in (("37", 0, 72), ("+", 72, 40), ("3", 112, 48), ("=", 160, 40), ("40", 200, 72)):
        s.add(text(v, (sx + dx, sy, w, 70), 44, color=PLUM if v == "3" else INK), (4, 4))
    s.add(text("faltan 3", (sx, sy + 80, 280, 50), 32), (4, 4))
    # The button that opens it, left of the table (on the game's screen it
    # stands where the skip button stands here). Its picture: the button
    # itself would ask for its hint.
    s.add({"symbol": "btn_tabla100_up", "x": 60, "y": 300}, (4, 4))
    s.add(text("1-100", (64, 352, 92, 44), 28), (4, 4))
    s.add({"symbol": "tut_marca", "x": 110, "y": 350, "scale": 1.6}, (4, 4))
    s.caption(4, "¿Te ayuda? El botón 1-100 abre la tabla del 100: toca el 37 y luego el 40.")
    s.hand(4, gx + t * 9.5, gy + t * 3.6)
    s.buttons()
    s.write(TUT + "mc_intro_47.yaml",
            ["Intro 47, the subtraction table (stage 32): four pages on its own screen.",
             "The example, then 37: the next ten is 40 and 3 are missing; the hundred",
             "table as a help. Made by scripts/art/step_tables.py; edit it there."])


def proto_tutorial(path, comment, title, sign_word, instruction, a, b, sign, rows, captions, hands):
    """rows: (amount, first, second) in order; captions: one per page with the
    row shown as current and how many of its cells are filled."""
    n = len(captions)
    s = Steps(n)
    for c in proto_screen_pieces(sign_word, instruction):
        if c.get("name") == "txt_title":
            c = dict(c)
            c["text"] = q(title)
        s.add(c)
    s.add(*cell_text(str(a), 182, 1, (1, n)))
    s.add(*cell_text(f"{sign}{b}", 182, 2, (1, n)))
    for m in markers([0, 1, 2], PROTO_ROW):
        m.pop("name")
        s.add(m, (1, n))
    s.add({"symbol": "btn_up_face", "x": 1120, "y": PROTO_WINDOW + 20}, (1, n))
    s.add({"symbol": "btn_down_face", "x": 1120, "y": PROTO_ROW + 20}, (1, n))
    for page, (words, current, filled) in enumerate(captions, start=1):
        # The current row under the markers, the one above it higher up.
        for r in (current - 1, current):
            if r < 0:
                continue
            y = PROTO_ROW + GAP * (r - current)
            s.add({"symbol": "step_row", "x": ROW_X, "y": y}, (page, page))
            cells_shown = 3 if r < current else filled
            if r < len(rows):
                for k in range(cells_shown):
                    fresh = r == current and k == filled - 1
                    s.add(*cell_text(str(rows[r][k]), y, k, (page, page), PLUM if fresh else INK))
        if current >= 2:
            s.add({"symbol": "sombra_corte_b", "x": ROW_X, "y": PROTO_WINDOW}, (page, page))
        s.add({"symbol": "sombra_corte", "x": ROW_X, "y": PROTO_ROW + ROW_H}, (page, page))
        s.caption(page, words)
        if page in hands:
            x, y = hands[page]
            s.hand(page, x, y)
    s.buttons()
    s.write(path, comment)


def cell_point(k):
    return ROW_X + CELL_X[k] + 160, PROTO_ROW + 85


def tutorial_51():
    rows = [(6, 40, 22), (20, 60, 2), (2, 62, 0)]
    caps = [
        ("Vamos a sumar 34 + 28 paso a paso, fila a fila.", 0, 0),
        ("En cada fila pasas una cantidad del segundo número al primero.", 0, 0),
        (f"Pasa 6, y el 34 llega a 40. Escribe 6 y pulsa {TICK_KEY}.", 0, 1),
        ("El primero crece: 34 + 6 = 40.", 0, 2),
        ("El segundo pierde lo que pasaste: 28 − 6 = 22.", 0, 3),
        ("¡Fila bien hecha! Baja sola a la fila siguiente.", 1, 0),
        ("Ahora pasa 20, las decenas del 22.", 1, 1),
        ("40 + 20 = 60.", 1, 2),
        ("22 − 20 = 2. Solo quedan 2.", 1, 3),
        ("Pasa los 2 que quedan: 60 + 2 = 62.", 2, 2),
        ("El segundo número es 0: 34 + 28 = 62.", 2, 3),
        (f"Para cambiar una fila de antes, pulsa {UP_KEY}; para volver, {DOWN_KEY}.", 2, 3),
        ("Puedes pasar lo que quieras en cada fila, si las cuentas salen bien.", 2, 3),
    ]
    up = (1120 + 45, PROTO_WINDOW + 70)
    hands = {2: cell_point(0), 3: cell_point(0), 4: cell_point(1), 5: cell_point(2), 7: cell_point(0),
             8: cell_point(1), 9: cell_point(2), 10: cell_point(1), 12: up}
    proto_tutorial(TUT + "mc_intro_51.yaml",
                   ["Intro 51, the adding step table (stage 28): 34 + 28 in three steps, 6, 20",
                    "and 2 moved from the second number to the first until it is 0; the up and",
                    "down buttons. Thirteen pages. Made by scripts/art/step_tables.py; edit it there."],
                   "Sumamos con tablas", "paso", "Pasa del segundo número al primero hasta dejarlo en 0",
                   34, 28, "+", rows, caps, hands)


def tutorial_57():
    rows = [(7, 45, 10), (10, 35, 0)]
    caps = [
        ("Vamos a restar 52 − 17 paso a paso, fila a fila.", 0, 0),
        ("En cada fila quitas la misma cantidad a los dos números.", 0, 0),
        (f"Quita 7, las unidades del 17. Escribe 7 y pulsa {TICK_KEY}.", 0, 1),
        ("Al primero: 52 − 7 = 45.", 0, 2),
        ("Y al segundo lo mismo: 17 − 7 = 10.", 0, 3),
        ("¡Fila bien hecha! Baja sola a la fila siguiente.", 1, 0),
        ("Ahora quita 10 a los dos.", 1, 1),
        ("45 − 10 = 35.", 1, 2),
        ("10 − 10 = 0.", 1, 3),
        ("El segundo número es 0: 52 − 17 = 35.", 1, 3),
        ("La diferencia no cambia: 52 − 17, 45 − 10 y 35 − 0 dan 35.", 1, 3),
        (f"Para cambiar una fila de antes, pulsa {UP_KEY}; para volver, {DOWN_KEY}.", 1, 3),
        ("Quita lo que quieras en cada fila, siempre lo mismo a los dos.", 1, 3),
    ]
    up = (1120 + 45, PROTO_WINDOW + 70)
    hands = {2: cell_point(0), 3: cell_point(0), 4: cell_point(1), 5: cell_point(2), 7: cell_point(0),
             8: cell_point(1), 9: cell_point(2), 12: up}
    proto_tutorial(TUT + "mc_intro_57.yaml",
                   ["Intro 57, the subtracting step table (stage 34): 52 - 17 in two steps, 7 and",
                    "10 taken from both numbers until the second is 0; the up and down buttons.",
                    "Thirteen pages. Made by scripts/art/step_tables.py; edit it there."],
                   "¡Vamos a restar!", "quito", "Quita lo mismo a los dos números hasta que el segundo sea 0",
                   52, 17, "-", rows, caps, hands)


if __name__ == "__main__":
    pictures()
    clips()
    tutorial_47()
    tutorial_51()
    tutorial_57()
