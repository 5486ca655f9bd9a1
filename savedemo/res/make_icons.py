#!/usr/bin/env python3
"""Draws the saving icon, a diskette labelled with a photo,
as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs are
committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from scenes import hill_photo  # noqa: E402


def colour(u, v):
    """A diskette whose label is the photo."""
    if not (0.08 <= u <= 0.92 and 0.08 <= v <= 0.92):
        return (0, 0, 0, 0)
    if u > 0.82 and v < 0.18:  # the cut corner
        return (0, 0, 0, 0)
    if 0.30 <= u <= 0.70 and v < 0.30:  # the metal shutter with its slot
        if 0.54 <= u <= 0.64 and 0.12 <= v <= 0.26:
            return (30, 40, 70, 255)
        return (190, 195, 205, 255)
    if 0.18 <= u <= 0.82 and 0.42 <= v <= 0.88:  # the label
        return hill_photo((u - 0.18) / 0.64, (v - 0.42) / 0.46) + (255,)
    return (40, 70, 150, 255)


write_icons("savedemo", colour)
