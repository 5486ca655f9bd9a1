#!/usr/bin/env python3
"""Writes the small PNG fixtures of the layer's resource tests (run here)."""
import struct
import zlib


def png(path, width, height, pixel, alpha=True):
    """pixel(x, y) -> (r, g, b, a); alpha False writes an RGB file."""
    rows = b""
    for y in range(height):
        rows += b"\0"
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((r, g, b, a) if alpha else (r, g, b))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# One colour per icon size, so a test sees which image was picked.
png("test_icon_16.png", 16, 16, lambda x, y: (255, 0, 0, 255))
png("test_icon_32.png", 32, 32, lambda x, y: (0, 255, 0, 255))
png("test_icon_48.png", 48, 48, lambda x, y: (0, 0, 255, 255))
# An opaque RGB bitmap: left half white, right half black, 4 x 2.
png("test_bitmap.png", 4, 2, lambda x, y: (255, 255, 255, 255) if x < 2 else (0, 0, 0, 255), alpha=False)
