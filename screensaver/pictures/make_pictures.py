#!/usr/bin/env python3
"""Draws the program's pictures as PNG files: the icon (a monitor showing a
night landscape under a crescent moon) at 32 x 32 and 48 x 48, and the
preview photograph (a mountain lake at sunset) at 246 x 185, 24 bits per
pixel. Run here; the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import rgba_png, truecolour_png, without_alpha  # noqa: E402
from shapes import inside_round_rect  # noqa: E402
from supersample import round_half_up, supersampled  # noqa: E402


def icon_colour(u, v):
    # Stand of the monitor.
    if 0.42 <= u <= 0.58 and 0.80 <= v <= 0.90:
        return (70, 70, 80, 255)
    if inside_round_rect(u, v, 0.26, 0.88, 0.74, 0.96, 0.03):
        return (70, 70, 80, 255)
    if not inside_round_rect(u, v, 0.02, 0.06, 0.98, 0.82, 0.06):
        return (0, 0, 0, 0)
    if not inside_round_rect(u, v, 0.08, 0.12, 0.92, 0.76, 0.02):
        return (40, 40, 50, 255)
    # Crescent moon: a disc with a disc taken out.
    if math.hypot(u - 0.68, v - 0.30) < 0.11 and math.hypot(u - 0.73, v - 0.26) >= 0.09:
        return (250, 235, 150, 255)
    hill = 0.60 - 0.08 * math.cos((u - 0.35) * 6.0)
    if v > hill:
        return (30, 70, 50, 255)
    t = (v - 0.12) / 0.64
    return (int(20 + 40 * t), int(30 + 50 * t), int(90 + 80 * t), 255)


def photo_colour(u, v):
    horizon = 0.62
    sun_x, sun_y = 0.62, 0.28
    far = 0.50 - 0.14 * abs(math.sin(u * 7.0)) - 0.05 * math.cos(u * 19.0)
    near = 0.58 - 0.10 * math.cos((u - 0.2) * 5.0)
    if v < horizon:
        if v > near:
            return (40, 70, 45, 255)
        if v > far:
            return (95, 85, 110, 255)
        d = math.hypot(u - sun_x, (v - sun_y) * 0.75)
        if d < 0.06:
            return (255, 240, 190, 255)
        t = v / horizon
        glow = max(0.0, 1.0 - d * 2.5)
        return (min(255, int(60 + 190 * t + 40 * glow)), min(255, int(90 + 90 * t + 30 * glow)),
                int(170 - 60 * t), 255)
    # The lake mirrors the sky, darker, with ripples.
    mirrored = horizon - (v - horizon)
    r, g, b, a = photo_colour(u, mirrored) if mirrored > 0 else (60, 90, 170, 255)
    ripple = 0.85 + 0.1 * math.sin(v * 180.0 + math.sin(u * 30.0))
    return (int(r * ripple * 0.8), int(g * ripple * 0.85), int(min(255, b * ripple)), a)


if __name__ == "__main__":
    write_icons("screensaver", icon_colour, writer=rgba_png, rounding=round_half_up)
    preview = supersampled(photo_colour, 246, 185, rounding=round_half_up)
    truecolour_png("preview.png", 246, 185, without_alpha(preview), alpha=False)
