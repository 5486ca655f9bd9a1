#!/usr/bin/env python3
"""Draws the program's icon (a window with a menu strip and a bone) as
256-colour (palette) PNG files of 32 x 32 and 48 x 48 pixels. Run here; the
PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import palette_png_first_seen  # noqa: E402
from shapes import inside_round_rect  # noqa: E402


def colour_at(u, v):
    """Colour (r, g, b, a) at (u, v) in the unit square."""
    # Bone: a bar with two knobs at each end, across the client area.
    def bone(u, v):
        ax, ay, bx, by = 0.32, 0.72, 0.70, 0.48
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        if math.hypot(u - px, v - py) < 0.045:
            return True
        nx, ny = -dy / math.hypot(dx, dy), dx / math.hypot(dx, dy)
        for ex, ey in ((ax, ay), (bx, by)):
            for s in (-1, 1):
                if math.hypot(u - (ex + s * 0.05 * nx), v - (ey + s * 0.05 * ny)) < 0.055:
                    return True
        return False

    if not inside_round_rect(u, v, 0.03, 0.06, 0.97, 0.94, 0.06):
        return (0, 0, 0, 0)
    if not inside_round_rect(u, v, 0.07, 0.10, 0.93, 0.90, 0.03):
        return (40, 60, 110, 255)  # frame
    if v < 0.27:
        if 0.74 <= u <= 0.86 and 0.14 <= v <= 0.23:
            return (220, 70, 60, 255)  # close box
        return (50, 100, 200, 255)  # title bar
    if v < 0.37:
        if 0.12 <= u <= 0.40 and 0.30 <= v <= 0.34:
            return (90, 90, 90, 255)  # the one menu item
        return (225, 225, 225, 255)  # menu strip
    if bone(u, v):
        return (235, 225, 195, 255)
    return (255, 255, 255, 255)


write_icons("skeleton", colour_at, writer=palette_png_first_seen)
