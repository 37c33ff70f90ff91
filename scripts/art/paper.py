"""The paper shape the screens' panels and tiles are drawn in: a drop shade
6 units down, the paper face, a darker band along its bottom, a white
highlight near its top left and the ink outline. Imported by the screen
generators beside it."""

INK = "#2B2D42"
PAPER = "#FFF8E7"
BAND = "#F0DFB8"


def paper_svg(name, w, h, *, radius=24, stroke=4, band=28, origin=None):
    """An SVG of w x h; origin "X Y" sets its registration point."""
    fw, fh = w - 4, h - 10
    at = f' data-origin="{origin}"' if origin else ""
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{at}>
<g stroke-linejoin="round" stroke-linecap="round">
<rect x="2" y="8" width="{fw}" height="{fh}" rx="{radius}" fill="{INK}" opacity="0.18"/>
<rect x="2" y="2" width="{fw}" height="{fh}" rx="{radius}" fill="{PAPER}"/>
<clipPath id="cp_{name}"><rect x="2" y="2" width="{fw}" height="{fh}" rx="{radius}"/></clipPath>
<g clip-path="url(#cp_{name})"><rect x="0" y="{h - 8 - band}" width="{w}" height="{band}" fill="{BAND}"/></g>
<rect x="14" y="12" width="{min(160, w // 3)}" height="8" rx="4" fill="#FFFFFF"/>
<rect x="2" y="2" width="{fw}" height="{fh}" rx="{radius}" fill="none" stroke="{INK}" stroke-width="{stroke}"/>
</g>
</svg>
'''
