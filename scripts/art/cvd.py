#!/usr/bin/env python3
"""Shows a screen as a child with deuteranopia or protanopia sees it, so that
marks and feedback can be checked not to rely on colour alone.

  cvd.py SHOT.png OUT.png
      writes the shot, its deuteranopia and its protanopia simulation side by
      side (Machado, Oliveira and Fernandes 2009, full severity, applied to
      linear RGB).
  cvd.py SHOT.png --pair X1 Y1 X2 Y2
      prints the colour difference (CIE76 delta E) between two pixels of the
      shot in normal vision and in both simulations: a mark should stay well
      apart from what lies around it in all three.

Needs python3-numpy and python3-pil."""

import sys

import numpy as np
from PIL import Image

MACHADO = {
    "deuteranopia": np.array([[0.367322, 0.860646, -0.227968],
                              [0.280085, 0.672501, 0.047413],
                              [-0.011820, 0.042940, 0.968881]]),
    "protanopia": np.array([[0.152286, 1.052583, -0.204868],
                            [0.114503, 0.786281, 0.099216],
                            [-0.003882, -0.048116, 1.051998]]),
}


def to_linear(srgb):
    s = srgb / 255.0
    return np.where(s <= 0.04045, s / 12.92, ((s + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    c = np.clip(linear, 0, 1)
    s = np.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055)
    return np.round(s * 255).astype(np.uint8)


def simulate(rgb, kind):
    return to_srgb(to_linear(rgb.astype(float)) @ MACHADO[kind].T)


def lab(rgb):
    xyz = to_linear(rgb.astype(float)) @ np.array([[0.4124, 0.3576, 0.1805],
                                                    [0.2126, 0.7152, 0.0722],
                                                    [0.0193, 0.1192, 0.9505]]).T
    xyz /= np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def main(argv):
    if len(argv) == 3:
        rgb = np.asarray(Image.open(argv[1]).convert("RGB"))
        views = [rgb] + [simulate(rgb, k) for k in MACHADO]
        Image.fromarray(np.concatenate(views, axis=1)).save(argv[2])
        return 0
    if len(argv) == 7 and argv[2] == "--pair":
        rgb = np.asarray(Image.open(argv[1]).convert("RGB"))
        x1, y1, x2, y2 = map(int, argv[3:])
        pair = np.array([rgb[y1, x1], rgb[y2, x2]])
        for name, view in [("normal", pair)] + [(k, simulate(pair, k)) for k in MACHADO]:
            a, b = lab(view)
            print(f"{name:13} {view[0]} vs {view[1]}: delta E {np.linalg.norm(a - b):.1f}")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
