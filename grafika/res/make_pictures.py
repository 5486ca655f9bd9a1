#!/usr/bin/env python3
"""Draws the gallery's icon (a yellow line, a red ellipse and a wooden ring
on a white sheet) as 32 x 32 and 48 x 48 PNG files. Run here; the PNGs are
committed. The wood tile wood.png is the viewer's picture."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import rgba_png  # noqa: E402
from scenes import rim  # noqa: E402


def colour(u, v):
    """(r, g, b, a) at (u, v) in the unit square."""
    edge = rim(u, v, (0.06, 0.06, 0.94, 0.94), (0.10, 0.10, 0.90, 0.90), (60, 60, 60, 255))
    if edge:
        return edge
    if abs(v - 0.24) < 0.06 and 0.18 < u < 0.82:
        return (0, 0, 0, 255) if abs(v - 0.24) < 0.015 else (255, 255, 64, 255)
    ring = math.hypot((u - 0.50) / 0.34, (v - 0.62) / 0.22)
    if 0.72 < ring < 1.0:
        shade = 0.8 + 0.2 * math.sin(u * 40)
        return (round(170 * shade), round(110 * shade), round(55 * shade), 255)
    if ring <= 0.5:
        return (208, 0, 0, 255)
    return (255, 255, 255, 255)


write_icons("grafika", colour, writer=rgba_png)
