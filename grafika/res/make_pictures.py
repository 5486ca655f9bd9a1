#!/usr/bin/env python3
"""Draws the gallery's icon (a yellow line, a red ellipse and a wooden ring
on a white sheet) as 32 x 32 and 48 x 48 PNG files. Run here; the PNGs are
committed. The wood tile wood.png is the viewer's picture."""
import math
import struct
import zlib

SUPERSAMPLE = 4


def png(path, size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def colour(u, v):
    """(r, g, b, a) at (u, v) in the unit square."""
    if not (0.06 <= u <= 0.94 and 0.06 <= v <= 0.94):
        return (0, 0, 0, 0)
    if u < 0.10 or u > 0.90 or v < 0.10 or v > 0.90:
        return (60, 60, 60, 255)
    if abs(v - 0.24) < 0.06 and 0.18 < u < 0.82:
        return (0, 0, 0, 255) if abs(v - 0.24) < 0.015 else (255, 255, 64, 255)
    ring = math.hypot((u - 0.50) / 0.34, (v - 0.62) / 0.22)
    if 0.72 < ring < 1.0:
        shade = 0.8 + 0.2 * math.sin(u * 40)
        return (round(170 * shade), round(110 * shade), round(55 * shade), 255)
    if ring <= 0.5:
        return (208, 0, 0, 255)
    return (255, 255, 255, 255)


def rows(size):
    n = SUPERSAMPLE
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = colour((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    acc = [acc[0] + r * a, acc[1] + g * a, acc[2] + b * a, acc[3] + a]
            rgb = [round(c / acc[3]) for c in acc[:3]] if acc[3] else [0, 0, 0]
            row += rgb + [round(acc[3] / (n * n))]
        out.append(row)
    return out


for size in (32, 48):
    png("grafika_%d.png" % size, size, rows(size))
