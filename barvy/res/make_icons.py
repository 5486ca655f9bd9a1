#!/usr/bin/env python3
"""Draws the colours program's icon, eight stripes of the basic colours, the
lower half of the blue one showing wood through it, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs
are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from scenes import rim  # noqa: E402


STRIPES = [(0, 0, 255), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 255, 255), (255, 0, 255),
           (255, 255, 255), (0, 0, 0)]
WOOD = (190, 135, 80)


def colour(u, v):
    edge = rim(u, v, (0.06, 0.10, 0.94, 0.90), (0.09, 0.13, 0.91, 0.87), (60, 60, 60, 255))
    if edge:
        return edge
    k = min(7, int((u - 0.09) / 0.82 * 8))
    c = STRIPES[k]
    if k == 0 and v > 0.5:
        a = 100 / 255
        c = tuple(round(s * a + w * (1 - a)) for s, w in zip(c, WOOD))
    return c + (255,)


write_icons("barvy", colour)
