#!/usr/bin/python3
"""Writes the eastern shrine into the bundle folder scene/east: a ring of standing stones round a brazier whose light
warms them, with a low chime that loops. make_meadow_level.py streams it into the meadow.

Usage: make_shrine.py SAMPLE_FOLDER

The stones draw with the meadow's "painted" material, which takes its colours from the model's corners.
"""

import math
import struct
import sys
import wave
from pathlib import Path

from make_meadow import Gltf, lathe
from make_meadow_level import write_json

BUNDLE = "scene/east"
STONES = 7


def shrine_facets():
    facets = {}
    for n in range(STONES):
        turn = n / STONES * math.tau
        lathe(facets, "7F7A84", 3 * math.cos(turn), 3 * math.sin(turn), [(-0.3, 0.42), (1.6, 0.34), (2.3, 0.05)], 5)
    lathe(facets, "5C5048", 0, 0, [(-0.2, 0.7), (0.5, 0.62), (0.62, 0.45)], 8)
    lathe(facets, "F2A649", 0, 0, [(0.55, 0.42), (0.9, 0.05)], 6)
    return facets


def write_chime(folder):
    """Two soft tones that beat slowly against each other, and end where they began, so that the loop has no seam."""
    rate, seconds = 22050, 2
    samples = [int(3000 * (math.sin(i / rate * 220 * math.tau) + math.sin(i / rate * 221 * math.tau) * 0.6))
               for i in range(rate * seconds)]
    with wave.open(str(folder / "chime.wav"), "wb") as file:
        file.setparams((1, 2, rate, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1]) / "bundles" / BUNDLE
    folder.mkdir(parents=True, exist_ok=True)
    gltf = Gltf()
    node = gltf.add("nodes", {"name": "shrine", "mesh": gltf.mesh("shrine", shrine_facets())})
    gltf.save(folder / "shrine_model.gltf", [node])
    write_chime(folder)
    write_json(folder / "Shrine.template", {"name": "Shrine", "components": [
        {"type": "MeshFilter", "sharedMesh": "shrine_model/shrine"},
        {"type": "MeshRenderer", "sharedMaterials": ["painted@scene/meadow_props"]},
        {"type": "AudioSource", "clip": "chime", "loop": True, "playOnEnable": True, "volume": 0.5,
         "spatialBlend": 1, "minDistance": 4, "maxDistance": 30}],
        "children": [{"name": "Brazier", "position": [0, 1.4, 0], "components": [
            {"type": "Light", "lightType": "Point", "color": "#FFB45A", "intensity": 2.5, "range": 9}]}]})


if __name__ == "__main__":
    main()
