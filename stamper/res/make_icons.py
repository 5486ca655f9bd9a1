#!/usr/bin/env python3
"""Draws the copyright stamper's icon (a photograph under a yellow copyright sign)
as 256-colour (palette) PNG files of 32 x 32 and 48 x 48 pixels. Run here;
the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import palette_png_first_seen  # noqa: E402
from scenes import photo_print  # noqa: E402


def stamp(u, v):
    """A yellow copyright sign over the photograph's lower right corner."""
    d = math.hypot(u - 0.68, v - 0.66)
    if d > 0.30:
        return None
    if d > 0.25:
        return (200, 150, 0, 255)  # the ring's edge
    if 0.10 <= d <= 0.16:
        angle = math.degrees(math.atan2(v - 0.66, u - 0.68))
        if not -40 < angle < 40:
            return (200, 150, 0, 255)  # the C, open to the right
    return (255, 230, 40, 255)


def colour_at(u, v):
    """Colour (r, g, b, a) at (u, v) in the unit square."""
    s = stamp(u, v)
    if s:
        return s
    return photo_print(u, v, 0.04, 0.08, 0.90, 0.78) or (0, 0, 0, 0)  # the photograph


if __name__ == "__main__":
    write_icons("stamper", colour_at, writer=palette_png_first_seen)
