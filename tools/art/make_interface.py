#!/usr/bin/python3
"""Paints the sample's common atlas and its emoji sheet.

Usage: make_interface.py BUNDLES_FOLDER

A tile is a list of layers. A layer is a shape, which gives the signed distance of a point from its edge, and the
colours of the tile's top and bottom. The origin is the tile's centre, with y up.
"""

import struct
import sys
import zlib
from math import hypot
from pathlib import Path

TILE = 64


def disc(cx, cy, radius, squash=1):
    return lambda x, y: hypot(x - cx, (y - cy) / squash) - radius


def box(cx, cy, half_width, half_height, corner):
    def distance(x, y):
        dx, dy = abs(x - cx) - half_width + corner, abs(y - cy) - half_height + corner
        return hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - corner
    return distance


def diamond(size):
    return lambda x, y: (abs(x) * 1.25 + abs(y) - size) * 0.62


def below(shape, level):
    return lambda x, y: max(shape(x, y), y - level)


def heart(size):
    lobes = [disc(side * size * 0.45, size * 0.35, size * 0.55) for side in (-1, 1)]
    tip = below(lambda x, y: (abs(x) - y - size * 0.88) * 0.7, 0)
    return lambda x, y: min(shape(x, y) for shape in (*lobes, tip, disc(0, 0, size * 0.4)))


def smiley(eye_height):
    return [(disc(0, 0, 29), "b8741a", "8a4a10"), (disc(0, 0, 27), "ffe870", "ffb52e"),
            *[(disc(x, 7, 4, eye_height), "4a2608", "4a2608") for x in (-10, 10)],
            (below(disc(0, -4, 15), -6), "7a2410", "7a2410")]


ATLAS = [
    [(box(0, 0, 30, 30, 18), "e9c77b", "9a6a2c"), (box(0, 0, 27, 27, 15), "120d22", "120d22"),
     (box(0, 0, 25, 25, 13), "3a3066", "161230")],
    [(box(0, 0, 30, 30, 16), "e9c77b", "9a6a2c"), (box(0, 0, 28, 28, 14), "4fb878", "1c6444")],
    [(diamond(29), "0f4c8a", "0f4c8a"), (diamond(26), "8fe8ff", "1f78e0"), (diamond(13), "ffffff", "5cc4ff")],
    [(box(0, 14, 7, 12, 2), "cfe4f0", "9ab4cc"), (disc(0, -8, 20), "cfe4f0", "9ab4cc"),
     (below(disc(0, -8, 17), 0), "ff7a8a", "b81438"), (box(0, 25, 9, 4, 2), "a8703a", "a8703a"),
     (disc(-8, -8, 3), "ffd8de", "ffd8de")],
    [(disc(0, -2, 26), "ffe58a", "b87818"), (disc(0, -2, 20), "c88a20", "ffd25e"), (box(0, -2, 6, 6, 1), "6a400c", "6a400c")],
]
EMOJI = [[smiley(height) for height in (1.5, 1.5, 0.9, 0.3)],
         [[(heart(size), "ff8fa4", "d81848")] for size in (23, 26, 29, 26)]]


def pixel(layers, x, y):
    color, alpha = (0, 0, 0), 0
    for shape, top, bottom in layers:
        cover = min(max(0.5 - shape(x, y), 0), 1)
        paint = [b + (t - b) * (y / TILE + 0.5) for t, b in zip(bytes.fromhex(top), bytes.fromhex(bottom))]
        alpha += (1 - alpha) * cover
        color = [c + (p - c) * (cover / alpha if alpha else 1) for c, p in zip(color, paint)]
    return bytes([*map(round, color), round(alpha * 255)])


def write_sheet(path, rows):
    steps = [i + 0.5 - TILE / 2 for i in range(TILE)]
    lines = [b"\0" + b"".join(pixel(tile, x, -y) for tile in row for x in steps) for row in rows for y in steps]
    header = struct.pack(">2I5B", TILE * len(rows[0]), len(lines), 8, 6, 0, 0, 0)
    chunks = (b"IHDR" + header, b"IDAT" + zlib.compress(b"".join(lines), 9), b"IEND")
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + b"".join(
        struct.pack(">I", len(chunk) - 4) + chunk + struct.pack(">I", zlib.crc32(chunk)) for chunk in chunks))


if __name__ == "__main__":
    write_sheet(Path(sys.argv[1], "uires/common/sheet.png"), [ATLAS])
    # Square, since an emoji takes its aspect from its texture coordinates.
    write_sheet(Path(sys.argv[1], "ui/common/emoji.png"), EMOJI + [[[]] * 4] * 2)
