"""PNG writers for the scripts that draw the programs' pictures (icons,
textures). Rows are lists of bytes, four (R, G, B, A) per pixel."""
import struct
import zlib


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _write(path, width, height, colour_type, raw, palette=None):
    """The file: header, palette and its alpha where given, pixel rows
    (each behind its filter byte) compressed as tightly as zlib can."""
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    chunks = _chunk(b"IHDR", header)
    if palette is not None:
        chunks += _chunk(b"PLTE", b"".join(bytes(p[:3]) for p in palette))
        chunks += _chunk(b"tRNS", bytes(p[3] for p in palette))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunks + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def palette_png(path, size, rows):
    """A 256-colour (palette) PNG; colours are coarsened until they fit."""
    pixels = [tuple(row[i:i + 4]) for row in rows for i in range(0, len(row), 4)]
    for step in (1, 2, 4, 8, 16, 32):
        coarse = [tuple(min(255, round(c / step) * step) for c in p) if p[3] else (0, 0, 0, 0) for p in pixels]
        palette = sorted(set(coarse))
        if len(palette) <= 256:
            break
    index = {p: i for i, p in enumerate(palette)}
    raw = b"".join(b"\0" + bytes(index[p] for p in coarse[y * size:(y + 1) * size]) for y in range(size))
    _write(path, size, size, 3, raw, palette)


def truecolour_png(path, width, height, rows, alpha=True):
    """An 8-bit RGBA PNG, or RGB with alpha False (rows then hold three bytes
    a pixel)."""
    _write(path, width, height, 6 if alpha else 2, b"".join(b"\0" + bytes(row) for row in rows))


def rgba_png(path, size, rows):
    """A square 32-bit RGBA PNG."""
    truecolour_png(path, size, size, rows)


def without_alpha(rows):
    """RGBA rows as RGB rows, for an opaque picture."""
    return [[c for i, c in enumerate(row) if i % 4 != 3] for row in rows]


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
    # The coarsest rounding that is needed to fit 256 colours.
    step = 1
    palette, indices = palette_of(rows, step)
    while len(palette) > 256:
        step *= 2
        palette, indices = palette_of(rows, step)
    _write(path, size, size, 3, b"".join(b"\0" + bytes(line) for line in indices), palette)
