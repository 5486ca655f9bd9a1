"""Turns a picture given as a colour function of the unit square into pixel
rows, smoothing edges by averaging several samples a pixel."""

SAMPLES = 4  # a side: each pixel averages SAMPLES x SAMPLES points


def round_half_up(x):
    return int(x + 0.5)


def supersampled(colour, width, height, n=SAMPLES, rounding=round):
    """Rows of (R, G, B, A) bytes for colour(u, v) -> (r, g, b, a) drawn at
    width x height. Colours are weighted by their alpha, so transparent
    samples do not darken an edge; a fully transparent pixel is 0, 0, 0, 0."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = colour((x + (sx + 0.5) / n) / width, (y + (sy + 0.5) / n) / height)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            if acc[3]:
                row += [rounding(c / acc[3]) for c in acc[:3]] + [rounding(acc[3] / (n * n))]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows
