#!/usr/bin/env python3
"""Draws the colours program's icon, eight stripes of the basic colours, the
lower half of the blue one showing wood through it, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs
are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from png_files import palette_png as png  # noqa: E402


SUPERSAMPLE = 4


STRIPES = [(0, 0, 255), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 255, 255), (255, 0, 255),
           (255, 255, 255), (0, 0, 0)]
WOOD = (190, 135, 80)


def colour(u, v):
    if not (0.06 <= u <= 0.94 and 0.10 <= v <= 0.90):
        return (0, 0, 0, 0)
    if u < 0.09 or u > 0.91 or v < 0.13 or v > 0.87:
        return (60, 60, 60, 255)
    k = min(7, int((u - 0.09) / 0.82 * 8))
    c = STRIPES[k]
    if k == 0 and v > 0.5:
        a = 100 / 255
        c = tuple(round(s * a + w * (1 - a)) for s, w in zip(c, WOOD))
    return c + (255,)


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
    png(f"barvy_{size}.png", size, icon(size))
