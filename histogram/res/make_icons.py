#!/usr/bin/env python3
"""Draws the histogram program's icon, four bars of rising height on a
teal card, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs are
committed."""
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


BARS = [  # (left, right, top) in the unit square, bottom at 0.86
    (0.16, 0.30, 0.58, (40, 40, 40)),
    (0.34, 0.48, 0.30, (200, 40, 40)),
    (0.52, 0.66, 0.44, (40, 170, 60)),
    (0.70, 0.84, 0.18, (50, 80, 210)),
]


def colour(u, v):
    if not (0.06 <= u <= 0.94 and 0.06 <= v <= 0.94):
        return (0, 0, 0, 0)
    for left, right, top, rgb in BARS:
        if left <= u <= right and top <= v <= 0.86:
            return rgb + (255,)
    if 0.86 < v <= 0.89 and 0.12 <= u <= 0.88:
        return (20, 20, 20, 255)
    return (64, 128, 128, 255)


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
            a = acc[3] / (n * n)
            row += [round(acc[k] / acc[3]) if acc[3] else 0 for k in range(3)] + [round(a)]
        rows.append(row)
    return rows


for size in (32, 48):
    png(f"histogram_{size}.png", size, icon(size))
