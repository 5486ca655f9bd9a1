#!/usr/bin/env python3
"""Draws the colours program's icon, eight stripes of the basic colours, the
lower half of the blue one showing wood through it, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs
are committed."""
import math
import struct
import zlib

SUPERSAMPLE = 4


def png(path, size, rows):
    """A 256-colour (palette) PNG; colours are coarsened until they fit."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    pixels = [tuple(row[i:i + 4]) for row in rows for i in range(0, len(row), 4)]
    for step in (1, 2, 4, 8, 16, 32):
        coarse = [tuple(min(255, round(c / step) * step) for c in p) if p[3] else (0, 0, 0, 0) for p in pixels]
        palette = sorted(set(coarse))
        if len(palette) <= 256:
            break
    index = {p: i for i, p in enumerate(palette)}
    raw = b"".join(b"\0" + bytes(index[p] for p in coarse[y * size:(y + 1) * size]) for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", b"".join(bytes(p[:3]) for p in palette))
                + chunk(b"tRNS", bytes(p[3] for p in palette)) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


STRIPES = [(0, 0, 255), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 255, 255), (255, 0, 255),
           (255, 255, 255), (0, 0, 0)]
WOOD = (190, 135, 80)


def colour(u, v):
    if not (0.06 <= u <= 0.94 and 0.10 <= v <= 0.90):
        return (0, 0, 0, 0)
    if u < 0.09 or u > 0.91 or v < 0.13 or v > 0.87:
        return (60, 60, 60, 255)
    k = min(7, int((u - 0.09) / 0.82 * 8))
    c = STRIPES[k]
    if k == 0 and v > 0.5:
        a = 100 / 255
        c = tuple(round(s * a + w * (1 - a)) for s, w in zip(c, WOOD))
    return c + (255,)


def icon(size):
    rows = []
    n = SUPERSAMPLE
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            row += [round(acc[k] / acc[3]) if acc[3] else 0 for k in range(3)] + [round(acc[3] / (n * n))]
        rows.append(row)
    return rows


for size in (32, 48):
    png(f"barvy_{size}.png", size, icon(size))
