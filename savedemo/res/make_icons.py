#!/usr/bin/env python3
"""Draws the saving icon, a diskette labelled with a photo,
as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs are
committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from png_files import palette_png as png  # noqa: E402


SUPERSAMPLE = 4


def photo(u, v):
    """A small landscape: sky, a sun, a green hill."""
    hill = 0.65 + 0.1 * math.sin(6 * u)
    if v > hill:
        return (50, 130 - int(50 * (v - hill)), 60)
    if (u - 0.7) ** 2 + (v - 0.3) ** 2 < 0.02:
        return (255, 215, 80)
    return (int(90 + 100 * v), int(150 + 60 * v), 235)


def colour(u, v):
    """A diskette whose label is the photo."""
    if not (0.08 <= u <= 0.92 and 0.08 <= v <= 0.92):
        return (0, 0, 0, 0)
    if u > 0.82 and v < 0.18:  # the cut corner
        return (0, 0, 0, 0)
    if 0.30 <= u <= 0.70 and v < 0.30:  # the metal shutter with its slot
        if 0.54 <= u <= 0.64 and 0.12 <= v <= 0.26:
            return (30, 40, 70, 255)
        return (190, 195, 205, 255)
    if 0.18 <= u <= 0.82 and 0.42 <= v <= 0.88:  # the label
        return photo((u - 0.18) / 0.64, (v - 0.42) / 0.46) + (255,)
    return (40, 70, 150, 255)


def icon(size):
    rows = []
    n = SUPERSAMPLE
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            row += [round(acc[k] / acc[3]) if acc[3] else 0 for k in range(3)] + [round(acc[3] / (n * n))]
        rows.append(row)
    return rows


for size in (32, 48):
    png(f"savedemo_{size}.png", size, icon(size))
