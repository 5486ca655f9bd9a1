#!/usr/bin/env python3
"""Draws the codec listing's icon (an image sheet and a text sheet) as
32 x 32 and 48 x 48 PNG files. Run here; the PNGs are committed."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pictures"))
from icons import write_icons  # noqa: E402
from png_files import rgba_png  # noqa: E402
from scenes import picture_over_text  # noqa: E402


write_icons("encoders", picture_over_text(sun=(255, 210, 60), sky=(120, 180, 240)), writer=rgba_png)
