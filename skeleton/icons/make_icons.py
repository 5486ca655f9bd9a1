#!/usr/bin/env python3
"""Draws the program's icon (a window with a menu strip and a bone) as
256-colour (palette) PNG files of 32 x 32 and 48 x 48 pixels. Run here; the
PNGs are committed."""
import math
import struct
import zlib

SUPERSAMPLE = 4


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1


def colour_at(u, v):
    """Colour (r, g, b, a) at (u, v) in the unit square."""
    # Bone: a bar with two knobs at each end, across the client area.
    def bone(u, v):
        ax, ay, bx, by = 0.32, 0.72, 0.70, 0.48
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        if math.hypot(u - px, v - py) < 0.045:
            return True
        nx, ny = -dy / math.hypot(dx, dy), dx / math.hypot(dx, dy)
        for ex, ey in ((ax, ay), (bx, by)):
            for s in (-1, 1):
                if math.hypot(u - (ex + s * 0.05 * nx), v - (ey + s * 0.05 * ny)) < 0.055:
                    return True
        return False

    if not inside_round_rect(u, v, 0.03, 0.06, 0.97, 0.94, 0.06):
        return (0, 0, 0, 0)
    if not inside_round_rect(u, v, 0.07, 0.10, 0.93, 0.90, 0.03):
        return (40, 60, 110, 255)  # frame
    if v < 0.27:
        if 0.74 <= u <= 0.86 and 0.14 <= v <= 0.23:
            return (220, 70, 60, 255)  # close box
        return (50, 100, 200, 255)  # title bar
    if v < 0.37:
        if 0.12 <= u <= 0.40 and 0.30 <= v <= 0.34:
            return (90, 90, 90, 255)  # the one menu item
        return (225, 225, 225, 255)  # menu strip
    if bone(u, v):
        return (235, 225, 195, 255)
    return (255, 255, 255, 255)


def draw(size):
    rows = b""
    n = SUPERSAMPLE
    for y in range(size):
        rows += b"\0"
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = colour_at((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (n * n)
            if acc[3]:
                rgb = [round(c / acc[3]) for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            rows += bytes(rgb + [round(a)])
    return rows


def write_png(path, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rgba = draw(size)
    stride = 1 + 4 * size
    palette = []
    index = {}
    rows = b""
    for y in range(size):
        rows += b"\0"
        for x in range(size):
            p = rgba[y * stride + 1 + 4 * x:y * stride + 5 + 4 * x]
            if p not in index:
                index[p] = len(palette)
                palette.append(p)
            rows += bytes((index[p],))
    if len(palette) > 256:
        raise SystemExit("%s: %d colours do not fit a palette" % (path, len(palette)))
    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    plte = b"".join(p[:3] for p in palette)
    trns = bytes(p[3] for p in palette)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte) + chunk(b"tRNS", trns)
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


for size in (32, 48):
    write_png("skeleton_%d.png" % size, size)
