#!/usr/bin/env python3
"""Draws the transparency program's icon, a blue pane fading from opaque to
clear over a checkerboard, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs
are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from scenes import rim  # noqa: E402


def colour(u, v):
    edge = rim(u, v, (0.08, 0.08, 0.92, 0.92), (0.11, 0.11, 0.89, 0.89), (40, 40, 40, 255))
    if edge:
        return edge
    pu, pv = (u - 0.11) / 0.78, (v - 0.11) / 0.78
    check = (200, 200, 200) if (int(pu * 4) + int(pv * 4)) % 2 else (255, 255, 255)
    a = 1 - pu
    pane = (40, 110, 220)
    return tuple(round(p * a + c * (1 - a)) for p, c in zip(pane, check)) + (255,)


write_icons("pruhlednost", colour)
