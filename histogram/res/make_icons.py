#!/usr/bin/env python3
"""Draws the histogram program's icon, four bars of rising height on a
teal card, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs are
committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402


BARS = [  # (left, right, top) in the unit square, bottom at 0.86
    (0.16, 0.30, 0.58, (40, 40, 40)),
    (0.34, 0.48, 0.30, (200, 40, 40)),
    (0.52, 0.66, 0.44, (40, 170, 60)),
    (0.70, 0.84, 0.18, (50, 80, 210)),
]


def colour(u, v):
    if not (0.06 <= u <= 0.94 and 0.06 <= v <= 0.94):
        return (0, 0, 0, 0)
    for left, right, top, rgb in BARS:
        if left <= u <= right and top <= v <= 0.86:
            return rgb + (255,)
    if 0.86 < v <= 0.89 and 0.12 <= u <= 0.88:
        return (20, 20, 20, 255)
    return (64, 128, 128, 255)


write_icons("histogram", colour)
