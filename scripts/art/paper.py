"""The paper panel the game screens lay their exercises on: an ink outline,
a paper face, a darker strip along the bottom, a highlight along the top
and a drop shade. Shared by the screen generators in this folder."""

INK = "#2B2D42"
PAPER = "#FFF8E7"


def panel_svg(name, w, h):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<g stroke-linejoin="round" stroke-linecap="round">
<rect x="2" y="8" width="{w - 4}" height="{h - 10}" rx="24" fill="{INK}" opacity="0.18"/>
<rect x="2" y="2" width="{w - 4}" height="{h - 10}" rx="24" fill="{PAPER}"/>
<clipPath id="cp_{name}"><rect x="2" y="2" width="{w - 4}" height="{h - 10}" rx="24"/></clipPath>
<g clip-path="url(#cp_{name})"><rect x="0" y="{h - 36}" width="{w}" height="28" fill="#F0DFB8"/></g>
<rect x="14" y="12" width="160" height="8" rx="4" fill="#FFFFFF"/>
<rect x="2" y="2" width="{w - 4}" height="{h - 10}" rx="24" fill="none" stroke="{INK}" stroke-width="4"/>
</g>
</svg>
'''
