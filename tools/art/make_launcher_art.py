#!/usr/bin/python3
"""Paints the launcher screen's valley, at dusk and by night, and its rounded plates.

Usage: make_launcher_art.py SAMPLE_FOLDER
"""

import math
import random
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 1280, 720

DUSK = {"sky": [(0, "1b1f4a"), (170, "4a3272"), (310, "b8547a"), (410, "f59a68"), (480, "ffd59a")],
        "orb": (905, 372, 62, "fff3d0"), "far": "a5628a", "near": "120f26", "mist": "f0a086", "stars": 70}
NIGHT = {"sky": [(0, "050a20"), (200, "0f2350"), (360, "1f5278"), (480, "58a0ac")],
         "orb": (985, 190, 44, "f2f7ff"), "far": "33668a", "near": "050b1a", "mist": "5f9fb4", "stars": 260}


def rgb(text):
    return tuple(bytes.fromhex(text))


def mix(a, b, share):
    share = min(1, max(0, share))
    return tuple(x + (y - x) * share for x, y in zip(a, b))


def write_png(path, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    channels = len(rows[0][0])
    lines = []
    for row in rows:
        line = bytes(round(value) for pixel in row for value in pixel)
        lines.append(b"\1" + bytes((x - left) % 256 for x, left in zip(line, bytes(channels) + line)))
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2 if channels == 3 else 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(lines), 9))
                     + chunk(b"IEND", b""))


def paint_sky(look):
    stops = [(y, rgb(color)) for y, color in look["sky"]]
    orb_x, orb_y, radius, orb = *look["orb"][:3], rgb(look["orb"][3])
    rows = []
    for y in range(HEIGHT):
        (top, above), (bottom, below) = next((pair for pair in zip(stops, stops[1:]) if y < pair[1][0]), stops[-2:])
        color = mix(above, below, (y - top) / (bottom - top))
        distances = (math.hypot(x - orb_x, y - orb_y) - radius for x in range(WIDTH))
        rows.append([mix(color, orb, max(0.5 - far, 0.45 * math.exp(-far / 90))) for far in distances])
    stars = random.Random(5)
    for _ in range(look["stars"]):
        x, y, light = stars.randrange(1, WIDTH - 1), int(stars.triangular(1, 380, 1)), stars.uniform(0.3, 1)
        for dx, dy, share in (0, 0, 1), (1, 0, 0.3), (-1, 0, 0.3), (0, 1, 0.3), (0, -1, 0.3):
            rows[y + dy][x + dx] = mix(rows[y + dy][x + dx], (255, 255, 255), light * share)
    return rows


def ridge(seed, base, height, wave):
    """The skyline of a range, as a y for each x."""
    phases = [random.Random(seed * 10 + octave).uniform(0, math.pi) for octave in range(6)]
    return [base - height * sum((1 - abs(math.sin(x / wave * 2.1 ** octave + phase))) / 2.3 ** octave
                                for octave, phase in enumerate(phases)) for x in range(WIDTH)]


def raise_shape(skyline, center, half_width, top_at):
    for x in range(max(0, center - half_width), min(WIDTH, center + half_width + 1)):
        skyline[x] = min(skyline[x], top_at(abs(x - center)))


def add_pines(skyline, seed, count, tallest):
    ground, trees = list(skyline), random.Random(seed)
    for _ in range(count):
        x = trees.randrange(WIDTH)
        height = trees.uniform(0.45, 1) * tallest * (0.3 + 0.7 * abs(x / WIDTH * 2 - 1) ** 2)
        raise_shape(skyline, x, int(height / 3), lambda d: ground[x] - height + d * 3.4 + 4 * math.sin(d * 1.5))


def add_castle(skyline, x):
    """Returns the places of its windows."""
    ground = round(skyline[x]) + 8
    raise_shape(skyline, x, 130, lambda d: ground - 6 + (d / 130) ** 2 * 45)
    raise_shape(skyline, x, 68, lambda d: ground - 40 - 5 * (d // 6 % 2))
    towers = [(0, 16, 118), (-34, 10, 82), (33, 11, 92), (-68, 9, 58), (68, 9, 62)]
    for offset, half, height in towers:
        raise_shape(skyline, x + offset, half, lambda d: ground - height - (half - d) ** 1.25 * 1.7)
    return [(x + offset, ground - height + down) for offset, _, height in towers for down in (14, 36)]


def paint_valley(look):
    rows = paint_sky(look)
    ranges = [ridge(1, 500, 130, 150), ridge(2, 545, 105, 190), ridge(8, 560, 70, 260), ridge(4, 625, 45, 210),
              ridge(6, 680, 25, 330)]
    windows = add_castle(ranges[2], 330)
    add_pines(ranges[3], 1, 120, 62)
    add_pines(ranges[4], 2, 60, 190)
    for index, skyline in enumerate(ranges):
        depth = index / (len(ranges) - 1)
        color = mix(rgb(look["far"]), rgb(look["near"]), depth ** 0.8)
        shades = [mix(color, rgb(look["mist"]), (y - 400 - 45 * index) / 330 * (1 - depth)) for y in range(HEIGHT)]
        for x, top in enumerate(skyline):
            for y in range(int(top), HEIGHT):
                rows[y][x] = mix(rows[y][x], shades[y], y + 1 - top)
    for x, y in windows:
        for dy in range(7):
            rows[y + dy][x - 1:x + 2] = [rgb("ffd37a")] * 3
    return rows


def paint_plate(size, radius):
    """White, for images to tint and slice."""
    def alpha(x, y):
        corner = [max(0, abs(v + 0.5 - size / 2) - size / 2 + radius) for v in (x, y)]
        return 255 * min(1, max(0, radius + 0.5 - math.hypot(*corner)))
    return [[(255, 255, 255, alpha(x, y)) for x in range(size)] for y in range(size)]


if __name__ == "__main__":
    sample = Path(sys.argv[1])
    write_png(sample / "bundles/uires/launch/Launch_Valley.png", paint_valley(DUSK))
    write_png(sample / "update/bundles/uires/launch/Launch_Valley.png", paint_valley(NIGHT))
    write_png(sample / "bundles/launcher/plate.png", paint_plate(32, 12))
    write_png(sample / "bundles/launcher/pill.png", paint_plate(16, 5))
