#!/usr/bin/python3
"""Paints the atlas of the inventory's items, with its slot and the name plates' bar.

Usage: make_item_icons.py SAMPLE_FOLDER
"""

import json
import math
import sys
from pathlib import Path

from make_launcher_art import mix, rgb, write_png

SIZE = 64
OUTLINE = rgb("1a1420")


# A shape gives a point's distance from its edge, negative inside. y runs down.

def stroke(x0, y0, x1, y1, radius):
    def distance(x, y):
        along = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (math.dist((x0, y0), (x1, y1)) ** 2 or 1)
        return math.dist((x, y), mix((x0, y0), (x1, y1), along)) - radius
    return distance


def disc(x, y, radius):
    return stroke(x, y, x, y, radius)


def polygon(*corners):
    """Convex, and clockwise."""
    edges = list(zip(corners, corners[1:] + corners[:1]))
    return lambda x, y: max(((x - a[0]) * (b[1] - a[1]) - (y - a[1]) * (b[0] - a[0])) / math.dist(a, b) for a, b in edges)


def plate(half, radius):
    return lambda x, y: math.hypot(*(max(abs(at - SIZE / 2) - half + radius, 0) for at in (x, y))) - radius


def common(first, second):
    return lambda x, y: max(first(x, y), second(x, y))


def flask(liquid):
    return [(stroke(32, 14, 32, 28, 6), "b9d6e4"), (disc(32, 40, 17), "b9d6e4"),
            (common(disc(32, 40, 14), lambda x, y: 34 - y), liquid), (stroke(28, 10, 36, 10, 4), "a9743f"),
            (stroke(23, 39, 26, 32, 1.6), "ffffff")]


PICTURES = {
    "Sword": [(polygon((20, 37), (46, 10), (56, 8), (54, 18), (27, 44)), "d5e0ea"), (stroke(25, 39, 50, 14, 0.8), "8d9db0"),
              (stroke(11, 53, 22, 42, 3), "7a4a2a"), (stroke(15, 34, 30, 49, 3), "e8b442"), (disc(10, 54, 4), "e8b442")],
    "Shield": [(polygon((11, 12), (32, 6), (53, 12), (50, 41), (32, 59), (14, 41)), "c9d2dc"),
               (polygon((16, 16), (32, 11), (48, 16), (45, 39), (32, 52), (19, 39)), "3565b5"),
               (polygon((32, 18), (40, 30), (32, 43), (24, 30)), "f2c94c")],
    "Potion": flask("e23d4b"),
    "Elixir": flask("3f8cf0"),
    "Gem": [(polygon((19, 13), (45, 13), (57, 27), (32, 56), (7, 27)), "9a4fe0"),
            (polygon((21, 27), (43, 27), (32, 55)), "bb7ff5"), (polygon((25, 14), (39, 14), (43, 26), (21, 26)), "e0c2ff")],
    "Coin": [(disc(32, 32, 23), "d99a22"), (disc(32, 32, 18), "ffd659"), (plate(6, 1), "8a5a14")],
    "Bread": [(stroke(19, 41, 45, 25, 13), "d08c42")] + [(stroke(x, y, x + 5, y + 8, 1.7), "f8e0ae")
                                                         for x, y in ((18, 33), (28, 27), (38, 21))],
    "Herb": [(common(disc(22, 18, 30), disc(48, 42, 30)), "58b948"), (stroke(12, 56, 45, 19, 1.5), "2c7030")],
    "Slot": [(plate(30, 9), "6b5a44"), (plate(28, 7), "2b2738")],
    "Bar": [(common(plate(30, 4), lambda x, y: abs(y - 32) - 3), "ffffff")],
}


def paint(layers, x, y):
    """Shades towards the bottom, and outlines the whole."""
    distances = [shape(x, y) for shape, _ in layers]
    color = OUTLINE
    for distance, (_, fill) in zip(distances, layers):
        color = mix(color, mix(rgb(fill), OUTLINE, 0.3 * y / SIZE), 0.5 - distance)
    return (*color, 255 * min(1, max(0, 2 - min(distances))))


def main(sample):
    folder = sample / "bundles/uires/item"
    write_png(folder / "sheet.png", [[paint(layers, x + 0.5, y + 0.5) for layers in PICTURES.values() for x in range(SIZE)]
                                     for y in range(SIZE)])
    sprites = {f"Item_{name}": {"rect": [index * SIZE, 0, SIZE, SIZE]} for index, name in enumerate(PICTURES)}
    sprites["Item_Slot"]["border"] = [14] * 4
    bar = sprites["Item_Bar"]["rect"]
    bar[1], bar[3] = 27, 10
    lines = ",\n".join(f"    {json.dumps(name)}: {json.dumps(sprite)}" for name, sprite in sprites.items())
    (folder / "sheet.png.json").write_text('{"mipmaps": false, "wrapMode": "Clamp", "sprites": {\n' + lines + "\n}}\n")
    atlas = {"type": "SpriteAtlasData", "sprites": [f"sheet/{name}" for name in sprites]}
    (folder / "item.asset").write_text(json.dumps(atlas, indent=4) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(Path(sys.argv[1]))
