#!/usr/bin/env python3
"""Draws the text-tag editor's icon (a photograph, its text lines and a pencil)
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
    if inside_round_rect(u, v, 0.04, 0.04, 0.96, 0.56, 0.04):
        if 0.09 <= u <= 0.91 and 0.09 <= v <= 0.51:
            return photo((u - 0.09) / 0.82, (v - 0.09) / 0.42) + (255,)
        if not inside_round_rect(u, v, 0.06, 0.06, 0.94, 0.54, 0.03):
            return (130, 130, 140, 255)  # the print's edge
        return (250, 250, 250, 255)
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
        png(f"metaedit_{size}.png", size, draw(size))
