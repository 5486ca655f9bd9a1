#!/usr/bin/env python3
"""Draws the metadata viewer's icon (a photograph above a two-column table)
as 256-colour (palette) PNG files of 32 x 32 and 48 x 48 pixels. Run here;
the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from png_files import palette_png_first_seen as png  # noqa: E402


SUPERSAMPLE = 4


def inside_round_rect(u, v, x0, y0, x1, y1, r):
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return x0 <= u <= x1 and y0 <= v <= y1 and (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def photo(u, v):
    """The landscape inside the photograph's frame, in its own unit square."""
    if math.hypot(u - 0.75, v - 0.28) < 0.13:
        return (255, 214, 70)  # sun
    ridge = 0.62 - 0.30 * max(0.0, 1 - abs(u - 0.35) / 0.35)
    if v > ridge:
        return (70, 130, 60) if v > 0.80 else (110, 120, 135)  # meadow, mountain
    return (120, 180, 235)  # sky


def colour_at(u, v):
    """Colour (r, g, b, a) at (u, v) in the unit square."""
    # The photograph: a white-framed print across the upper half.
    if inside_round_rect(u, v, 0.06, 0.04, 0.94, 0.52, 0.04):
        if 0.11 <= u <= 0.89 and 0.09 <= v <= 0.47:
            return photo((u - 0.11) / 0.78, (v - 0.09) / 0.38) + (255,)
        if not inside_round_rect(u, v, 0.08, 0.06, 0.92, 0.50, 0.03):
            return (130, 130, 140, 255)  # the print's edge
        return (250, 250, 250, 255)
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


def draw(size):
    n = SUPERSAMPLE
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = colour_at((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3]:
                row += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


if __name__ == "__main__":
    for size in (32, 48):
        png(f"metaview_{size}.png", size, draw(size))
