#!/usr/bin/env python3
"""Draws the metadata viewer's icon (a photograph above a two-column table)
as 256-colour (palette) PNG files of 32 x 32 and 48 x 48 pixels. Run here;
the PNGs are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import palette_png_first_seen  # noqa: E402
from scenes import photo_print  # noqa: E402
from shapes import inside_round_rect  # noqa: E402


def colour_at(u, v):
    """Colour (r, g, b, a) at (u, v) in the unit square."""
    # The photograph: a white-framed print across the upper half.
    print_colour = photo_print(u, v, 0.06, 0.04, 0.94, 0.52)
    if print_colour:
        return print_colour
    # The table below: a header strip and three rows of label and value.
    if inside_round_rect(u, v, 0.06, 0.58, 0.94, 0.96, 0.03):
        if not (0.09 <= u <= 0.91 and 0.61 <= v <= 0.93):
            return (60, 70, 90, 255)  # border
        if v < 0.69:
            return (200, 205, 215, 255) if abs(u - 0.40) > 0.012 else (60, 70, 90, 255)  # header
        for top in (0.73, 0.80, 0.87):
            if top <= v <= top + 0.035:
                if 0.13 <= u <= 0.34:
                    return (40, 40, 40, 255)  # label
                if 0.45 <= u <= 0.86 - (top - 0.73) * 2:
                    return (30, 80, 170, 255)  # value
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


if __name__ == "__main__":
    write_icons("metaview", colour_at, writer=palette_png_first_seen)
