"""PNG writers for the scripts that draw the programs' pictures (icons,
textures). Rows are lists of bytes, four (R, G, B, A) per pixel."""
import struct
import zlib


def palette_png(path, size, rows):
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


def rgba_png(path, size, rows):
    """A 32-bit RGBA PNG."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def palette_of(rows, step):
    """The pixels as palette indices, each channel rounded to `step` levels."""
    def q(c):
        return min(255, (c + step // 2) // step * step) if step > 1 else c

    palette, index, out = [], {}, []
    for row in rows:
        line = []
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            p = (0, 0, 0, 0) if a == 0 else (q(r), q(g), q(b), q(a))
            if p not in index:
                index[p] = len(palette)
                palette.append(p)
            line.append(index[p])
        out.append(line)
    return palette, out


def palette_png_first_seen(path, size, rows):
    """A 256-colour PNG whose palette keeps the order colours are first met,
    coarsened only as far as needed to fit."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    # The coarsest rounding that is needed to fit 256 colours.
    step = 1
    palette, indices = palette_of(rows, step)
    while len(palette) > 256:
        step *= 2
        palette, indices = palette_of(rows, step)
    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    plte = b"".join(bytes(p[:3]) for p in palette)
    trns = bytes(p[3] for p in palette)
    raw = b"".join(b"\0" + bytes(line) for line in indices)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte) + chunk(b"tRNS", trns)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
