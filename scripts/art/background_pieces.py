#!/usr/bin/env python3
"""Draws the floating pieces of the background decoration and the digits of
the map buttons' number fog. Run from the repository root; it rewrites its
outputs.

The pieces (Square, Circle, Circle_B) are clips of three labelled frames,
one look per kind of screen: "estrellas" (stars), "burbujas" (bubbles) and
"hojas" (leaves). Each piece is drawn large and bold on an 80-unit box, so
that it still reads as its shape when it floats small and soft-focused.

The fog digits are soft glows: a white core in a warm halo, no outline,
so that several of them fading in and out read as a shimmer of numbers."""

import os
import re

INK = "#2B2D42"
SVG = "assets/svg"
CLIPS = "assets/clips"
SIZE = 80
C = SIZE / 2


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def picture(name, body, size=SIZE):
    write(f"{SVG}/background/{name}.svg",
          f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
          f'viewBox="0 0 {size} {size}" data-origin="{size / 2:g} {size / 2:g}">\n'
          f'<g stroke-linejoin="round" stroke-linecap="round">\n{body}</g>\n</svg>\n')


def star_points(points, outer, inner, cx=C, cy=C):
    import math
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points - math.pi / 2
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def star(fill, shade, light, points=5, inner=0.46):
    outer = 35
    d = star_points(points, outer, outer * inner)
    d_shade = star_points(points, outer, outer * inner, cy=C + 4)
    return (f'<path d="{d_shade}" fill="{shade}" stroke="{INK}" stroke-width="3"/>\n'
            f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="3"/>\n'
            f'<path d="M{C - 9} {C - 17} L{C - 3} {C - 24}" fill="none" stroke="{light}" stroke-width="5"/>\n')


def bubble(tint, light):
    r = 34
    return (f'<circle cx="{C}" cy="{C}" r="{r}" fill="{tint}" fill-opacity="0.45" stroke="{INK}" stroke-width="3"/>\n'
            f'<path d="M{C - 22} {C - 8} A24 24 0 0 1 {C - 8} {C - 22}" fill="none" stroke="#FFFFFF" stroke-width="7"/>\n'
            f'<circle cx="{C + 16}" cy="{C + 16}" r="4.5" fill="{light}"/>\n')


def leaf(fill, shade, vein):
    body = f"M{C} {C - 34} C{C + 28} {C - 18} {C + 26} {C + 18} {C} {C + 30} C{C - 26} {C + 18} {C - 28} {C - 18} {C} {C - 34} Z"
    half = f"M{C} {C - 34} C{C + 28} {C - 18} {C + 26} {C + 18} {C} {C + 30} Z"
    return (f'<g transform="rotate(-30 {C} {C})">\n'
            f'<path d="{body}" fill="{fill}"/>\n'
            f'<path d="{half}" fill="{shade}"/>\n'
            f'<path d="{body}" fill="none" stroke="{INK}" stroke-width="3"/>\n'
            f'<path d="M{C} {C - 24} L{C} {C + 37}" fill="none" stroke="{vein}" stroke-width="3"/>\n'
            f'<path d="M{C} {C - 4} L{C + 12} {C - 14} M{C} {C + 10} L{C - 12} {C}" fill="none" stroke="{vein}" stroke-width="2.5"/>\n'
            f'</g>\n')


PIECES = {
    # symbol: (star, bubble, leaf)
    "Square": (star("#FFD23F", "#F2B705", "#FFE88C"),
               bubble("#8ED1FC", "#FFFFFF"),
               leaf("#8BC34A", "#6A9E32", "#4E7A22")),
    "Circle": (star("#FFF8E7", "#F0DFB8", "#FFFFFF", points=4, inner=0.38),
               bubble("#3BCEAC", "#E8FBF6"),
               leaf("#FF9F43", "#E07F22", "#A85A12")),
    "Circle_B": (star("#F15BB5", "#C93C8F", "#F898D2"),
                 bubble("#F15BB5", "#FDE3F2"),
                 leaf("#FFD23F", "#E0B21E", "#9C7A0C")),
}
LOOKS = ["estrellas", "burbujas", "hojas"]


def pieces():
    os.makedirs(f"{SVG}/background", exist_ok=True)
    for symbol, art in PIECES.items():
        lower = symbol.lower()
        children = []
        for frame, (look, body) in enumerate(zip(LOOKS, art), start=1):
            name = f"bg_{lower}_{look}"
            picture(name, body)
            children.append(f"  - name: picture\n    symbol: {name}\n    first: {frame}\n    last: {frame}\n")
        labels = "".join(f"  {look}: {i}\n" for i, look in enumerate(LOOKS, start=1))
        stops = "".join(f"  {i}: stop\n" for i in range(1, len(LOOKS) + 1))
        write(f"{CLIPS}/background/{symbol}.yaml",
              f"# A floating piece of the background decoration (drawn by\n"
              f"# scripts/art/background_pieces.py): one look per kind of screen,\n"
              f"# chosen by the shell; 80 x 80, centred on its origin.\n"
              f"labels:\n{labels}commands:\n{stops}children:\n" + "".join(children))


def fog():
    """Rewrites the fog digits' colours and strokes, keeping each digit's
    path and placement."""
    for digit in range(10):
        path = f"{SVG}/kit/particle_smoke_number_{digit}.svg"
        with open(path, encoding="utf-8") as f:
            old = f.read()
        head = re.search(r'<svg [^>]*>', old).group(0)
        place = re.search(r'<g transform="(translate\(35 45\) scale\(0\.82\)[^"]*)">', old).group(1)
        d = re.search(r'<path d="([^"]*)"', old).group(1)
        body = (f'<defs><filter id="halo_{digit}" x="-40%" y="-40%" width="180%" height="180%">'
                f'<feGaussianBlur stdDeviation="5"/></filter></defs>\n'
                # A little smaller than the box, so the halo fades out inside it.
                f'<g transform="translate(35 45) scale(0.72) translate(-35 -45)">\n<g transform="{place}">\n'
                f'<path d="{d}" fill="none" stroke="#FFD23F" stroke-opacity="0.55" stroke-width="30" filter="url(#halo_{digit})"/>\n'
                f'<path d="{d}" fill="none" stroke="#FFF3C4" stroke-width="17"/>\n'
                f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="9"/>\n'
                f'</g>\n</g>\n')
        write(path, f'{head}\n<!-- A soft glowing digit of the map buttons\' number fog '
                    f'(scripts/art/background_pieces.py). -->\n<g stroke-linejoin="round" stroke-linecap="round">\n'
                    f'{body}</g>\n</svg>\n')


if __name__ == "__main__":
    os.makedirs(f"{CLIPS}/background", exist_ok=True)
    pieces()
    fog()
