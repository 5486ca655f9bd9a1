#!/usr/bin/env python3
"""Draws the program's icon, a monitor whose screen shows a crescent moon
(the screen going to rest), as 256-colour 16 x 16 and 32 x 32 PNG files.
Run here; the PNGs are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from scenes import rim  # noqa: E402


def colour(u, v):
    # Stand and foot.
    if 0.44 <= u <= 0.56 and 0.74 <= v <= 0.86:
        return (90, 90, 95, 255)
    if 0.26 <= u <= 0.74 and 0.86 <= v <= 0.94:
        return (70, 70, 75, 255)
    # Case around the screen.
    edge = rim(u, v, (0.04, 0.08, 0.96, 0.76), (0.11, 0.15, 0.89, 0.68), (60, 60, 66, 255))
    if edge:
        return edge
    # Moon: a disc with a disc cut out of it.
    if (u - 0.50) ** 2 + (v - 0.42) ** 2 < 0.035 and (u - 0.58) ** 2 + (v - 0.36) ** 2 > 0.028:
        return (250, 225, 110, 255)
    t = (v - 0.15) / 0.53
    return (int(20 + 30 * t), int(40 + 50 * t), int(110 + 80 * t), 255)


write_icons("displayctl", colour, sizes=(16, 32))
