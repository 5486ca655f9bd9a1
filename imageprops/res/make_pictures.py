#!/usr/bin/env python3
"""Draws the image properties icon (a picture sheet and a text sheet) as
32 x 32 and 48 x 48 PNG files. Run here; the PNGs are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import rgba_png  # noqa: E402
from scenes import picture_over_text  # noqa: E402


write_icons("imageprops", picture_over_text(sun=(250, 120, 40), sky=(150, 200, 250)), writer=rgba_png)
