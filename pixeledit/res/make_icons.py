#!/usr/bin/env python3
"""Draws the pixel editor's icon, a photo whose upper-left quarter is a
mosaic of coarse blocks, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs
are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from scenes import rim  # noqa: E402


def photo(u, v):
    """A sunset: sky shading to orange, a sun, a dark green hill."""
    hill = 0.70 + 0.08 * math.sin(5 * u)
    if v > hill:
        return (40, 100 - int(40 * (v - hill)), 50)
    if (u - 0.66) ** 2 + (v - 0.42) ** 2 < 0.012:
        return (255, 220, 90)
    t = v / hill
    return (int(60 + 190 * t), int(90 + 80 * t), int(200 - 140 * t))


def colour(u, v):
    edge = rim(u, v, (0.06, 0.10, 0.94, 0.90), (0.08, 0.12, 0.92, 0.88), (30, 30, 30, 255))
    if edge:
        return edge
    pu, pv = (u - 0.08) / 0.84, (v - 0.12) / 0.76
    if pu < 0.5 and pv < 0.5:
        # The mosaic: each block shows the photo at its centre.
        pu = (math.floor(pu * 6) + 0.5) / 6
        pv = (math.floor(pv * 6) + 0.5) / 6
    return photo(pu, pv) + (255,)


write_icons("pixeledit", colour)
