#!/usr/bin/env python3
"""Draws the program's icon (a photograph on a projection screen, with a play
mark) as PNG files of 32 x 32 and 48 x 48 pixels. Run here; the PNGs are
committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import rgba_png  # noqa: E402
from shapes import inside_round_rect  # noqa: E402


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def colour_at(u, v):
    """Colour (r, g, b, a) at (u, v) in the unit square."""
    # Play mark in a round badge, lower right, over everything.
    bx, by, br = 0.76, 0.76, 0.20
    d = math.hypot(u - bx, v - by)
    if d <= br:
        if inside_triangle(u, v, (0.70, 0.66), (0.70, 0.86), (0.86, 0.76)):
            return (255, 255, 255, 255)
        if d > br - 0.035:
            return (255, 255, 255, 255)
        return (210, 60, 40, 255)
    # Dark frame of the screen.
    if not inside_round_rect(u, v, 0.04, 0.10, 0.96, 0.86, 0.06):
        return (0, 0, 0, 0)
    if not inside_round_rect(u, v, 0.10, 0.16, 0.90, 0.80, 0.02):
        return (35, 35, 45, 255)
    # The photograph: sky, sun, two hills.
    if math.hypot(u - 0.30, v - 0.34) < 0.08:
        return (255, 215, 60, 255)
    far = 0.60 - 0.10 * math.cos((u - 0.65) * 5.0)
    near = 0.70 - 0.08 * math.cos((u - 0.25) * 6.0)
    if v > near:
        return (50, 140, 60, 255)
    if v > far:
        return (90, 175, 85, 255)
    t = (v - 0.16) / 0.50
    return (int(110 + 60 * t), int(170 + 40 * t), 235, 255)


write_icons("slideshow", colour_at, writer=rgba_png)
