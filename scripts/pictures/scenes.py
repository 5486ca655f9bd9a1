"""Pieces of picture that several programs' icons show. Each is a colour
function of the unit square, or builds one."""
import math

from shapes import inside_rect, inside_round_rect


def mountain_photo(u, v):
    """A landscape of sky, sun, a mountain and a meadow, as (r, g, b)."""
    if math.hypot(u - 0.75, v - 0.28) < 0.13:
        return (255, 214, 70)  # sun
    ridge = 0.62 - 0.30 * max(0.0, 1 - abs(u - 0.35) / 0.35)
    if v > ridge:
        return (70, 130, 60) if v > 0.80 else (110, 120, 135)  # meadow, mountain
    return (120, 180, 235)  # sky


def hill_photo(u, v):
    """A small landscape of sky, a sun and a green hill, as (r, g, b)."""
    hill = 0.65 + 0.1 * math.sin(6 * u)
    if v > hill:
        return (50, 130 - int(50 * (v - hill)), 60)
    if (u - 0.7) ** 2 + (v - 0.3) ** 2 < 0.02:
        return (255, 215, 80)
    return (int(90 + 100 * v), int(150 + 60 * v), 235)


def photo_print(u, v, x0, y0, x1, y1):
    """The mountain photo as a white-framed print filling x0..x1, y0..y1:
    (r, g, b, a) on the print, None off it."""
    if not inside_round_rect(u, v, x0, y0, x1, y1, 0.04):
        return None
    px0, py0, px1, py1 = x0 + 0.05, y0 + 0.05, x1 - 0.05, y1 - 0.05
    if px0 <= u <= px1 and py0 <= v <= py1:
        return mountain_photo((u - px0) / (px1 - px0), (v - py0) / (py1 - py0)) + (255,)
    if not inside_round_rect(u, v, x0 + 0.02, y0 + 0.02, x1 - 0.02, y1 - 0.02, 0.03):
        return (130, 130, 140, 255)  # the print's edge
    return (250, 250, 250, 255)


def picture_over_text(sun, sky):
    """Two overlapping sheets: text lines on the upper right one, which lies
    on top, and a picture (the given sun and sky over a green hill) on the
    lower left one."""
    ink = (40, 40, 90, 255)

    def colour(u, v):
        if 0.36 <= u <= 0.92 and 0.08 <= v <= 0.64:
            if u < 0.40 or u > 0.88 or v < 0.12 or v > 0.60:
                return ink
            if any(abs(v - y) < 0.025 for y in (0.22, 0.32, 0.42)) and u > 0.60:
                return ink
            return (235, 240, 255, 255)
        if 0.08 <= u <= 0.64 and 0.36 <= v <= 0.92:
            if u < 0.12 or u > 0.60 or v < 0.40 or v > 0.88:
                return ink
            if math.hypot(u - 0.45, v - 0.55) < 0.06:
                return sun + (255,)
            if v > 0.75 - 0.15 * math.sin((u - 0.12) * 6):
                return (60, 150, 70, 255)
            return sky + (255,)
        return (0, 0, 0, 0)
    return colour


def rim(u, v, outer, inner, colour):
    """A card's rim between the rectangles outer and inner, each (x0, y0,
    x1, y1): clear outside outer, colour between them, None inside inner,
    where the card's own picture goes."""
    if not inside_rect(u, v, *outer):
        return (0, 0, 0, 0)
    if not inside_rect(u, v, *inner):
        return colour
    return None
