#!/usr/bin/env python3
"""Draws the text-tag editor's icon (a photograph, its text lines and a pencil)
as 256-colour (palette) PNG files of 32 x 32 and 48 x 48 pixels. Run here;
the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import palette_png_first_seen  # noqa: E402
from scenes import photo_print  # noqa: E402
from shapes import inside_round_rect  # noqa: E402


def pencil(u, v):
    """A pencil lying from the lower right towards the upper left."""
    # Coordinates along (s) and across (t) the pencil's axis.
    ax, ay, bx, by = 0.93, 0.97, 0.45, 0.49
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    s = ((u - ax) * dx + (v - ay) * dy) / length / length
    t = ((u - ax) * -dy + (v - ay) * dx) / length
    if not 0 <= s <= 1:
        return None
    half = 0.065 if s < 0.78 else 0.065 * (1 - s) / 0.22
    if abs(t) > half:
        return None
    if s < 0.12:
        return (230, 120, 140, 255)  # eraser
    if s < 0.16:
        return (170, 170, 180, 255)  # ferrule
    if s < 0.78:
        return (245, 190, 40, 255) if t < 0.02 else (215, 150, 20, 255)  # body
    return (40, 40, 40, 255) if s > 0.92 else (240, 210, 160, 255)  # lead, wood


def colour_at(u, v):
    """Colour (r, g, b, a) at (u, v) in the unit square."""
    p = pencil(u, v)
    if p:
        return p
    # The photograph: a white-framed print across the upper part.
    print_colour = photo_print(u, v, 0.04, 0.04, 0.96, 0.56)
    if print_colour:
        return print_colour
    # Three text fields below it, each a label and a line of text.
    if inside_round_rect(u, v, 0.04, 0.60, 0.80, 0.96, 0.03):
        for top in (0.64, 0.75, 0.86):
            if top <= v <= top + 0.07:
                if 0.08 <= u <= 0.22:
                    return (40, 40, 40, 255)  # label
                if 0.27 <= u <= 0.76:
                    inner = 0.29 <= u <= 0.74 and top + 0.02 <= v <= top + 0.05
                    return (30, 80, 170, 255) if inner else (255, 255, 255, 255)  # field
        return (215, 220, 228, 255)
    return (0, 0, 0, 0)


if __name__ == "__main__":
    write_icons("metaedit", colour_at, writer=palette_png_first_seen)
