"""What the tutorial generators share: a clip description written line by
line, the tutorials' keypad look (tut_teclado) at the games' keypad place,
and the tick key named as the child sees it. Imported by the generators
beside it; run those from the repository root."""

KEYPAD_X, KEYPAD_Y = 840, 80
# Key centres inside tut_teclado.
KEYS = {str(d): (55 + 95 * ((d - 1) % 3), 52 + 95 * ((d - 1) // 3)) for d in range(1, 10)}
KEYS.update({"0": (150, 337), "ok": (245, 337), "del": (55, 337)})
# The tick key named as the child sees it; the no-break space (a YAML
# escape) keeps the tick on the line of its word.
TICK_KEY = "el botón\\u00A0✓"


def key_xy(k):
    x, y = KEYS[k]
    return KEYPAD_X + x, KEYPAD_Y + y


class Clip:
    """A clip description: comment lines, then the pattern class (if any),
    the frame count, the frame where it stops (if any), and its children.
    The count and the stop may be set until it is written."""

    def __init__(self, comment, frames, behaviour=None, stop_at=None):
        self.head = [f"# {l}" for l in comment] + ([f"class: {behaviour}"] if behaviour else [])
        self.frames, self.stop_at = frames, stop_at
        self.lines = []

    def comment(self, text):
        self.lines.append(f"  # {text}")

    def add(self, **kv):
        name = kv.pop("name", None)
        first = True
        for k, v in ([("name", name)] if name else []) + list(kv.items()):
            lead = "  - " if first else "    "
            first = False
            if k == "keys":
                self.lines.append(f"{lead}keys:")
                for f in sorted(v):
                    props = ", ".join(f"{pk}: {pv}" for pk, pv in v[f].items())
                    self.lines.append(f"      {f}: {{{props}}}")
            elif k == "filters":
                self.lines.append(f"{lead}filters:")
                for fl in v:
                    self.lines.append(f"      - {fl}")
            else:
                self.lines.append(f"{lead}{k}: {v}")

    def text(self, name, text, box, size, first=None, last=None, bold=True, color=None, glow=False, **kv):
        fmt = f"size: {size}, bold: {'true' if bold else 'false'}, align: center"
        if color:
            fmt += f', color: "{color}"'
        extra = {}
        if first: extra["first"] = first
        if last: extra["last"] = last
        if glow: extra["filters"] = ['glow: {color: "#FFFFFF", blur: 6, strength: 3}']
        self.add(name=name, text=f'"{text}"', **extra,
                 box=f"{{x: {box[0]}, y: {box[1]}, width: {box[2]}, height: {box[3]}}}",
                 format=f"{{{fmt}}}", **kv)

    def write(self, path):
        head = self.head + [f"frames: {self.frames}"]
        if self.stop_at:
            head.append(f"commands: {{{self.stop_at}: stop}}")
        with open(path, "w") as f:
            f.write("\n".join(head + ["children:"] + self.lines) + "\n")
