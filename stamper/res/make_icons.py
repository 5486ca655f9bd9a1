#!/usr/bin/env python3
"""Draws the copyright stamper's icon (a photograph under a yellow copyright sign)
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
    # The photograph: a white-framed print.
    if inside_round_rect(u, v, 0.04, 0.08, 0.90, 0.78, 0.04):
        if 0.09 <= u <= 0.85 and 0.13 <= v <= 0.73:
            return photo((u - 0.09) / 0.76, (v - 0.13) / 0.60) + (255,)
        if not inside_round_rect(u, v, 0.06, 0.10, 0.88, 0.76, 0.03):
            return (130, 130, 140, 255)  # the print's edge
        return (250, 250, 250, 255)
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
        png(f"stamper_{size}.png", size, draw(size))
