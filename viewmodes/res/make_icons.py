#!/usr/bin/env python3
"""Draws the display-modes icon, four copies of a photo, two of them blocky,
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
    """Four copies of the photo in a 2 x 2 grid on a window; the right-hand
    ones are blocky, as nearest-neighbour scaling shows them."""
    if not (0.04 <= u <= 0.96 and 0.08 <= v <= 0.92):
        return (0, 0, 0, 0)
    if u < 0.07 or u > 0.93 or v < 0.11 or v > 0.89:
        return (40, 40, 60, 255)
    pu, pv = (u - 0.07) / 0.86, (v - 0.11) / 0.78
    gap = 0.04
    if abs(pu - 0.5) < gap / 2 or abs(pv - 0.5) < gap / 2:
        return (245, 245, 245, 255)
    cu = (pu % 0.5) / (0.5 - gap / 2) if pu < 0.5 else (pu - 0.5 - gap / 2) / (0.5 - gap / 2)
    cv = (pv % 0.5) / (0.5 - gap / 2) if pv < 0.5 else (pv - 0.5 - gap / 2) / (0.5 - gap / 2)
    if pu > 0.5:
        cu = (math.floor(cu * 5) + 0.5) / 5
        cv = (math.floor(cv * 5) + 0.5) / 5
    return photo(min(cu, 1), min(cv, 1)) + (255,)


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
    png(f"viewmodes_{size}.png", size, icon(size))
