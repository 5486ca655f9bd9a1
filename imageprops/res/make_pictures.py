#!/usr/bin/env python3
"""Draws the image properties icon (a picture sheet over a text sheet) as
32 x 32 and 48 x 48 PNG files. Run here; the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from png_files import rgba_png as png  # noqa: E402


SUPERSAMPLE = 4


def colour(u, v):
    """(r, g, b, a) at (u, v) in the unit square: two overlapping sheets,
    a picture on the front one and text lines on the back one."""
    if 0.36 <= u <= 0.92 and 0.08 <= v <= 0.64:
        if u < 0.40 or u > 0.88 or v < 0.12 or v > 0.60:
            return (40, 40, 90, 255)
        if any(abs(v - y) < 0.025 for y in (0.22, 0.32, 0.42)) and u > 0.60:
            return (40, 40, 90, 255)
        return (235, 240, 255, 255)
    if 0.08 <= u <= 0.64 and 0.36 <= v <= 0.92:
        if u < 0.12 or u > 0.60 or v < 0.40 or v > 0.88:
            return (40, 40, 90, 255)
        if math.hypot(u - 0.45, v - 0.55) < 0.06:
            return (250, 120, 40, 255)
        if v > 0.75 - 0.15 * math.sin((u - 0.12) * 6):
            return (60, 150, 70, 255)
        return (150, 200, 250, 255)
    return (0, 0, 0, 0)


def rows(size):
    n = SUPERSAMPLE
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = colour((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    acc = [acc[0] + r * a, acc[1] + g * a, acc[2] + b * a, acc[3] + a]
            rgb = [round(c / acc[3]) for c in acc[:3]] if acc[3] else [0, 0, 0]
            row += rgb + [round(acc[3] / (n * n))]
        out.append(row)
    return out


for size in (32, 48):
    png("imageprops_%d.png" % size, size, rows(size))
