#!/usr/bin/env python3
"""Draws the program's icon, a monitor whose screen shows a crescent moon
(the screen going to rest), as 256-colour 16 x 16 and 32 x 32 PNG files.
Run here; the PNGs are committed."""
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
    # Stand and foot.
    if 0.44 <= u <= 0.56 and 0.74 <= v <= 0.86:
        return (90, 90, 95, 255)
    if 0.26 <= u <= 0.74 and 0.86 <= v <= 0.94:
        return (70, 70, 75, 255)
    if not (0.04 <= u <= 0.96 and 0.08 <= v <= 0.76):
        return (0, 0, 0, 0)
    # Case around the screen.
    if u < 0.11 or u > 0.89 or v < 0.15 or v > 0.68:
        return (60, 60, 66, 255)
    # Moon: a disc with a disc cut out of it.
    if (u - 0.50) ** 2 + (v - 0.42) ** 2 < 0.035 and (u - 0.58) ** 2 + (v - 0.36) ** 2 > 0.028:
        return (250, 225, 110, 255)
    t = (v - 0.15) / 0.53
    return (int(20 + 30 * t), int(40 + 50 * t), int(110 + 80 * t), 255)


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


for size in (16, 32):
    png(f"displayctl_{size}.png", size, icon(size))
