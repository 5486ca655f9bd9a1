#!/usr/bin/env python3
"""Draws the transparency program's icon, a blue pane fading from opaque to
clear over a checkerboard, as 256-colour 32 x 32 and 48 x 48 PNG files. Run here; the PNGs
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


def colour(u, v):
    if not (0.08 <= u <= 0.92 and 0.08 <= v <= 0.92):
        return (0, 0, 0, 0)
    if u < 0.11 or u > 0.89 or v < 0.11 or v > 0.89:
        return (40, 40, 40, 255)
    pu, pv = (u - 0.11) / 0.78, (v - 0.11) / 0.78
    check = (200, 200, 200) if (int(pu * 4) + int(pv * 4)) % 2 else (255, 255, 255)
    a = 1 - pu
    pane = (40, 110, 220)
    return tuple(round(p * a + c * (1 - a)) for p, c in zip(pane, check)) + (255,)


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
    png(f"pruhlednost_{size}.png", size, icon(size))
