#!/usr/bin/env python3
"""Draws the display-modes icon, four copies of a photo, two of them blocky,
as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs are
committed."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from scenes import hill_photo, rim  # noqa: E402


def colour(u, v):
    """Four copies of the photo in a 2 x 2 grid on a window; the right-hand
    ones are blocky, as nearest-neighbour scaling shows them."""
    edge = rim(u, v, (0.04, 0.08, 0.96, 0.92), (0.07, 0.11, 0.93, 0.89), (40, 40, 60, 255))
    if edge:
        return edge
    pu, pv = (u - 0.07) / 0.86, (v - 0.11) / 0.78
    gap = 0.04
    if abs(pu - 0.5) < gap / 2 or abs(pv - 0.5) < gap / 2:
        return (245, 245, 245, 255)
    cu = (pu % 0.5) / (0.5 - gap / 2) if pu < 0.5 else (pu - 0.5 - gap / 2) / (0.5 - gap / 2)
    cv = (pv % 0.5) / (0.5 - gap / 2) if pv < 0.5 else (pv - 0.5 - gap / 2) / (0.5 - gap / 2)
    if pu > 0.5:
        cu = (math.floor(cu * 5) + 0.5) / 5
        cv = (math.floor(cv * 5) + 0.5) / 5
    return hill_photo(min(cu, 1), min(cv, 1)) + (255,)


write_icons("viewmodes", colour)
