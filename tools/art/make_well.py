#!/usr/bin/python3
"""Writes a stone well under a little roof into a bundle folder: its model, well_model.gltf, and its template.

Usage: make_well.py FOLDER

The template draws with the folder's "painted" material, which takes its colours from the model's corners.
"""

import sys
from pathlib import Path

from make_meadow import Gltf, lathe
from make_meadow_level import write_template


def well_facets():
    facets = {}
    lathe(facets, "8E8A86", 0, 0, [(-0.3, 0.95), (0.55, 0.95), (0.75, 0.9), (0.8, 0.78)], 10)
    lathe(facets, "3C6E9E", 0, 0, [(0.8, 0.7), (0.82, 0.7)], 10)
    lathe(facets, "6E6A68", 0, 0, [(0.2, 0.97), (0.3, 0.97)], 10)
    for x in (-0.8, 0.8):
        lathe(facets, "6B4A2B", x, 0, [(0.6, 0.08), (2.0, 0.08)], 4)
    lathe(facets, "6B4A2B", 0, 0, [(1.35, 0.03), (1.7, 0.03)], 4)
    lathe(facets, "5A3A22", 0, 0, [(1.0, 0.14), (1.35, 0.17)], 6)
    lathe(facets, "B5533A", 0, 0, [(1.9, 1.3), (2.0, 1.3), (2.7, 0.05)], 4)
    return facets


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    gltf = Gltf()
    node = gltf.add("nodes", {"name": "well", "mesh": gltf.mesh("well", well_facets())})
    gltf.save(folder / "well_model.gltf", [node])
    write_template(folder, "well", "well_model/well", "painted")


if __name__ == "__main__":
    main()
