#!/usr/bin/python3
"""Paints the textures of the sample's render features and effects.

Usage: make_effect_art.py SAMPLE_FOLDER
"""

import math
import random
import sys
from pathlib import Path

from make_launcher_art import write_png


def paint(size, pixel):
    """`pixel` takes coordinates of 0 to 1, and gives channels of 0 to 1."""
    return [[[255 * min(1, max(0, channel)) for channel in pixel((x + 0.5) / size, (y + 0.5) / size)]
             for x in range(size)] for y in range(size)]


def glow(radius, angle):
    return max(0, 1 - radius) ** 2.5


def rays(radius, angle):
    return max(0, 1 - radius) ** 2 * (abs(math.cos(angle * 3)) ** 40 + 0.4 * abs(math.sin(angle * 3)) ** 60)


def ring(radius, angle):
    return math.exp(-((radius - 0.8) / 0.07) ** 2)


def hexagon(radius, angle):
    return min(1, (0.8 - radius * math.cos(angle % (math.pi / 3) - math.pi / 6)) * 10)


def centred(shape, u, v):
    x, y = u * 2 - 1, v * 2 - 1
    return 1, 1, 1, shape(math.hypot(x, y), math.atan2(y, x))


def flare_atlas(u, v):
    return centred([glow, rays, ring, hexagon][int(v * 2) * 2 + int(u * 2)], u * 2 % 1, v * 2 % 1)


def caustics(chance):
    """Bright where a point is as near to one seed as to the next."""
    seeds = [(chance.random(), chance.random()) for _ in range(24)]

    def pixel(u, v):
        first, second = sorted(math.hypot((u - x + 0.5) % 1 - 0.5, (v - y + 0.5) % 1 - 0.5) for x, y in seeds)[:2]
        return [math.exp((first - second) * 25)] * 3

    return pixel


def noise(chance):
    """Three channels of waves that tile."""
    channels = [[(chance.randint(-5, 5), chance.randint(1, 5), chance.random()) for _ in range(10)] for _ in range(3)]
    return lambda u, v: [0.5 + 0.09 * sum(math.sin((u * across + v * up + phase) * math.tau)
                                          for across, up, phase in waves) for waves in channels]


def main():
    folder = Path(sys.argv[1]) / "resources" / "rendering"
    chance = random.Random(7)
    write_png(folder / "flare_atlas.png", paint(256, flare_atlas))
    write_png(folder / "caustics.png", paint(128, caustics(chance)))
    write_png(folder / "noise.png", paint(64, noise(chance)))
    write_png(folder / "spark.png", paint(64, lambda u, v: centred(glow, u, v)))


if __name__ == "__main__":
    main()
