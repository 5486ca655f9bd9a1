#!/usr/bin/env python3
"""Draws the viewer's pictures: the program icon (a framed landscape photo)
as 32 x 32 and 48 x 48 PNG files, and the 128 x 128 wood-grain tile of the
background as a 24-bit PNG. Run here; the PNGs are committed.

The tile repeats seamlessly: every wave in it has a whole number of periods
across 128 pixels."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import rgba_png, truecolour_png  # noqa: E402
from shapes import inside_round_rect  # noqa: E402

TILE = 128


def wave(t, terms):
    """A sum of sines of whole frequencies: periodic over t in [0, 1)."""
    return sum(a * math.sin(2 * math.pi * (k * t + p)) for k, a, p in terms)


def wood(x, y):
    u, v = x / TILE, y / TILE
    # Grain runs top to bottom; the rings drift a little sideways and their
    # spacing varies across the board.
    drift = wave(v, [(1, 0.030, 0.1), (2, 0.012, 0.7), (3, 0.006, 0.3)])
    drift += 0.025 * wave(u, [(2, 1.0, 0.4)]) * wave(v, [(1, 1.0, 0.2)])
    phase = 6 * (u + drift) + wave(u, [(1, 0.35, 0.25), (3, 0.12, 0.6)])
    rings = (0.5 + 0.5 * math.sin(2 * math.pi * phase)) ** 3
    fine = 0.5 + 0.5 * math.sin(2 * math.pi * (37 * u + 5 * drift))
    streak = 0.5 + 0.5 * wave(u, [(13, 0.6, 0.15), (23, 0.4, 0.55)]) * wave(v, [(1, 1.0, 0.35)])
    light = (204, 150, 92)
    dark = (128, 76, 38)
    t = 0.60 * rings + 0.18 * fine + 0.22 * streak
    return tuple(round(l + (d - l) * t) for l, d in zip(light, dark))


def icon_colour(u, v):
    """(r, g, b, a) of the icon at (u, v) in the unit square."""
    if not inside_round_rect(u, v, 0.04, 0.12, 0.96, 0.88, 0.06):
        return (0, 0, 0, 0)
    if not inside_round_rect(u, v, 0.12, 0.20, 0.88, 0.80, 0.02):
        # A wooden frame, lighter at the top-left edge.
        shade = 0.85 + 0.3 * (1 - (u + v) / 2)
        return (min(255, round(150 * shade)), min(255, round(96 * shade)), min(255, round(50 * shade)), 255)
    # The photo: sky, sun, two hills.
    if math.hypot(u - 0.68, v - 0.34) < 0.075:
        return (255, 214, 64, 255)
    hill1 = 0.62 + 0.10 * math.cos((u - 0.30) * 5.5)
    hill2 = 0.70 + 0.06 * math.cos((u - 0.75) * 6.5)
    if v > hill2:
        return (46, 120, 48, 255)
    if v > hill1:
        return (80, 160, 70, 255)
    sky = (v - 0.20) / 0.45
    return (round(110 + 60 * sky), round(170 + 40 * sky), 235, 255)


def wood_rows():
    return [[c for x in range(TILE) for c in wood(x, y)] for y in range(TILE)]


write_icons("viewer", icon_colour, writer=rgba_png)
truecolour_png("wood.png", TILE, TILE, wood_rows(), alpha=False)
