"""Writes a program's icon at each of its sizes from one colour function."""
from png_files import palette_png
from supersample import supersampled


def write_icons(name, colour, sizes=(32, 48), writer=palette_png, rounding=round):
    """NAME_SIZE.png in the current folder for each size; writer is one of
    png_files' square writers, rounding how averaged samples become bytes."""
    for size in sizes:
        writer(f"{name}_{size}.png", size, supersampled(colour, size, size, rounding=rounding))
