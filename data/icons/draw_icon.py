#!/usr/bin/env python3
"""Draws Sonabar's icon: two meter bars on black in a grey frame, 32 x 32 in 16 colours.

Writes, all from the same 32 x 32 pixels:
- sonabar.png, the picture in the settings dialog: a 16-colour palette PNG, pixel for pixel,
  every pixel opaque;
- hicolor/<size>/apps/sonabar.png for 16, 32, 48, 64, 128 and 256 pixels, the desktop's and
  the windows' icons: RGBA, with the frame's corners rounded off into transparency, each size
  averaged from the 32 x 32 pixels by the area it covers;
- hicolor/scalable/apps/sonabar.svg, one square per pixel, so it scales crisply.

The Windows program's icon, sonabar.ico, holds the same pictures (icotool, Debian package
icoutils; the largest stored as PNG):

    icotool -c -o sonabar.ico hicolor/{16x16,32x32,48x48,64x64}/apps/sonabar.png \
      -r hicolor/256x256/apps/sonabar.png
"""
import os
import struct
import zlib

SIZE = 32
# The classic 16-colour palette, by letter.
PALETTE = {
    "k": (0x00, 0x00, 0x00),  # black
    "m": (0x80, 0x00, 0x00),  # maroon: dark red, unlit top of a bar
    "g": (0x00, 0x80, 0x00),  # green: dark green, unlit middle of a bar
    "o": (0x80, 0x80, 0x00),
    "n": (0x00, 0x00, 0x80),
    "p": (0x80, 0x00, 0x80),
    "t": (0x00, 0x80, 0x80),
    "s": (0xC0, 0xC0, 0xC0),  # silver: outer frame
    "d": (0x80, 0x80, 0x80),  # grey: inner frame
    "r": (0xFF, 0x00, 0x00),
    "l": (0x00, 0xFF, 0x00),  # lime: the lit part of a bar
    "y": (0xFF, 0xFF, 0x00),  # yellow: the peak mark
    "b": (0x00, 0x00, 0xFF),
    "f": (0xFF, 0x00, 0xFF),
    "a": (0x00, 0xFF, 0xFF),
    "w": (0xFF, 0xFF, 0xFF),  # white: the tick dots
}

BAR_TOP, BAR_BOTTOM = 4, 27  # rows of both bars
RED_ZONE_END = 9  # rows BAR_TOP..RED_ZONE_END are the red zone
BARS = [  # (first column, last column, first lit row, peak mark row)
    (8, 12, 15, 12),
    (18, 22, 18, 14),
]
TICK_COLUMNS = (15, 25)
TICK_ROWS = (4, 8, 12, 16, 20, 24, 27)
SIZES = (16, 32, 48, 64, 128, 256)
# The corners left out of the desktop icon, as offsets from each corner: a rounded frame.
ROUNDED_CORNER = ((0, 0), (1, 0), (0, 1))


def transparent(x, y):
    for dx, dy in ROUNDED_CORNER:
        for cx, cy in ((dx, dy), (SIZE - 1 - dx, dy), (dx, SIZE - 1 - dy),
                       (SIZE - 1 - dx, SIZE - 1 - dy)):
            if (x, y) == (cx, cy):
                return True
    return False


def draw():
    pixels = [["k"] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
            if edge == 0:
                pixels[y][x] = "s"
            elif edge == 1:
                pixels[y][x] = "d"
    for first, last, lit_from, peak_row in BARS:
        for y in range(BAR_TOP, BAR_BOTTOM + 1):
            if y >= lit_from:
                colour = "l"
            elif y == peak_row:
                colour = "y"
            elif y <= RED_ZONE_END:
                colour = "m"
            else:
                colour = "g"
            for x in range(first, last + 1):
                pixels[y][x] = colour
    for x in TICK_COLUMNS:
        for y in TICK_ROWS:
            pixels[y][x] = "w"
    return pixels


def write_svg(pixels, path):
    rects = []
    for y, row in enumerate(pixels):
        x = 0
        while x < SIZE:
            if transparent(x, y):
                x += 1
                continue
            run = x
            while run + 1 < SIZE and row[run + 1] == row[x] and not transparent(run + 1, y):
                run += 1
            r, g, b = PALETTE[row[x]]
            rects.append(
                f'  <rect x="{x}" y="{y}" width="{run - x + 1}" height="1" '
                f'fill="#{r:02x}{g:02x}{b:02x}"/>'
            )
            x = run + 1
    with open(path, "w") as out:
        out.write(
            '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
            'viewBox="0 0 32 32" shape-rendering="crispEdges">\n'
        )
        out.write("\n".join(rects))
        out.write("\n</svg>\n")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(pixels, path):
    letters = list(PALETTE)
    # 4 bits per pixel, palette colour type.
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(PALETTE[c]) for c in letters)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        indices = [letters.index(c) for c in row]
        for i in range(0, SIZE, 2):
            raw.append(indices[i] << 4 | indices[i + 1])
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"PLTE", palette))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def rgba(pixels, x, y):
    if transparent(x, y):
        return (0, 0, 0, 0)
    return PALETTE[pixels[y][x]] + (255,)


def scaled(pixels, size):
    """Each pixel of SIZE x SIZE averaged over the 32 x 32 pixels it covers, weighted by the
    area covered and by opacity, so transparent corners do not darken their neighbours."""
    scale = SIZE / size
    out = []
    for ty in range(size):
        row = []
        for tx in range(size):
            top, left = ty * scale, tx * scale
            sums = [0.0, 0.0, 0.0, 0.0]
            for sy in range(int(top), min(SIZE, int(-(-(top + scale) // 1)))):
                hy = min(sy + 1, top + scale) - max(sy, top)
                for sx in range(int(left), min(SIZE, int(-(-(left + scale) // 1)))):
                    weight = hy * (min(sx + 1, left + scale) - max(sx, left))
                    r, g, b, a = rgba(pixels, sx, sy)
                    sums[0] += r * a * weight
                    sums[1] += g * a * weight
                    sums[2] += b * a * weight
                    sums[3] += a * weight
            area = scale * scale
            alpha = sums[3] / area
            colour = [round(c / sums[3]) if sums[3] else 0 for c in sums[:3]]
            row.append(tuple(colour) + (round(alpha),))
        out.append(row)
    return out


def write_rgba_png(rows, path):
    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels = draw()
    write_png(pixels, os.path.join(here, "sonabar.png"))
    folder = os.path.join(here, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    write_svg(pixels, os.path.join(folder, "sonabar.svg"))
    for size in SIZES:
        folder = os.path.join(here, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        write_rgba_png(scaled(pixels, size), os.path.join(folder, "sonabar.png"))


if __name__ == "__main__":
    main()
