"""Tests of whether a point of the unit square lies in a shape."""

def inside_rect(u, v, x0, y0, x1, y1):
    """In the rectangle x0..x1, y0..y1, edges included."""
    return x0 <= u <= x1 and y0 <= v <= y1


def inside_round_rect(u, v, x0, y0, x1, y1, r):
    """In the rectangle x0..x1, y0..y1 whose corners are rounded by r."""
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return inside_rect(u, v, x0, y0, x1, y1) and (u - cx) ** 2 + (v - cy) ** 2 <= r * r
