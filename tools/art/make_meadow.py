#!/usr/bin/python3
"""Writes skinned figures of five looks, a hilly meadow with trees and rocks, and a footstep sound into a folder.

Usage: make_meadow.py FOLDER

Everything here is in glTF's space: right-handed, with fronts that run anticlockwise. The game negates x.
"""

import base64
import json
import math
import random
import struct
import sys
import wave
from pathlib import Path


class Gltf:
    """A glTF file with one embedded buffer."""

    FORMATS = {"f": 5126, "H": 5123}
    SHAPES = {1: "SCALAR", 2: "VEC2", 3: "VEC3", 4: "VEC4", 16: "MAT4"}

    def __init__(self):
        self.buffer = bytearray()
        self.doc = {"asset": {"version": "2.0"}, "scene": 0}

    def add(self, kind, item):
        self.doc.setdefault(kind, []).append(item)
        return len(self.doc[kind]) - 1

    def accessor(self, rows, code="f"):
        data = b"".join(struct.pack(f"<{len(row)}{code}", *row) for row in rows)
        view = self.add("bufferViews", {"buffer": 0, "byteOffset": len(self.buffer), "byteLength": len(data)})
        self.buffer += data + bytes(-len(data) % 4)
        return self.add("accessors", {
            "bufferView": view, "componentType": self.FORMATS[code], "count": len(rows),
            "type": self.SHAPES[len(rows[0])], "min": list(map(min, zip(*rows))), "max": list(map(max, zip(*rows)))})

    def mesh(self, name, facets):
        """One primitive and one material: the corners carry the colours, so that a mesh is drawn at once.
        A facet's corners are (position,) or (position, {joint: weight})."""
        corners, colors, normals = [], [], []
        for color, triangles in facets.items():
            linear = [(int(color[i:i + 2], 16) / 255) ** 2.2 for i in (0, 2, 4)]
            for triangle in triangles:
                corners += triangle
                colors += [linear] * 3
                normals += [normal_of(triangle)] * 3
        attributes = {
            "POSITION": self.accessor([corner[0] for corner in corners]),
            "NORMAL": self.accessor(normals),
            "COLOR_0": self.accessor(colors)}
        if len(corners[0]) > 1:
            attributes["JOINTS_0"] = self.accessor([([*c[1]] + [0] * 4)[:4] for c in corners], "H")
            attributes["WEIGHTS_0"] = self.accessor([([*c[1].values()] + [0] * 4)[:4] for c in corners])
        material = self.add("materials", {"name": name})
        return self.add("meshes", {"name": name, "primitives": [{"attributes": attributes, "material": material}]})

    def save(self, path, roots):
        self.add("scenes", {"nodes": roots})
        uri = "data:application/octet-stream;base64," + base64.b64encode(self.buffer).decode()
        self.add("buffers", {"byteLength": len(self.buffer), "uri": uri})
        path.write_text(json.dumps(self.doc))


def normal_of(triangle):
    a, b, c = (corner[0] for corner in triangle)
    u, v = ([q - p for p, q in zip(a, end)] for end in (b, c))
    cross = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    return [n / (math.hypot(*cross) or 1) for n in cross]


def lathe(facets, color, x, z, rings, sides=8):
    """A closed shape around a vertical line, through rings of (height, radius[, weights]) from the bottom up."""
    rings = [(rings[0][0], 0, *rings[0][2:]), *rings, (rings[-1][0], 0, *rings[-1][2:])]

    def corner(ring, side):
        angle = (side + 0.5) * math.tau / sides
        return ((x + math.sin(angle) * ring[1], ring[0], z + math.cos(angle) * ring[1]), *ring[2:])

    triangles = facets.setdefault(color, [])
    for low, high in zip(rings, rings[1:]):
        for side in range(sides):
            if low[1]:
                triangles.append((corner(low, side), corner(low, side + 1), corner(high, side + 1)))
            if high[1]:
                triangles.append((corner(low, side), corner(high, side + 1), corner(high, side)))


# Each bone's parent, and where it is in the standing figure.
BONES = {
    "hips": (None, (0, 0.9, 0)), "chest": ("hips", (0, 1.15, 0)), "head": ("chest", (0, 1.45, 0)),
    "arm_L": ("chest", (0.3, 1.38, 0)), "arm_R": ("chest", (-0.3, 1.38, 0)),
    "leg_L": ("hips", (0.12, 0.85, 0)), "shin_L": ("leg_L", (0.12, 0.45, 0)),
    "leg_R": ("hips", (-0.12, 0.85, 0)), "shin_R": ("leg_R", (-0.12, 0.45, 0)),
}
JOINTS = {name: index for index, name in enumerate(BONES)}


def on(*bones):
    return {JOINTS[bone]: 1 / len(bones) for bone in bones}


# The looks that share the ranger's bones and so its clips: each profession's own, and two of the villagers'.
# tunic, trousers, headgear ("hat", "helmet", "hood" or "hair"), its colour, and whether a pack is carried.
LOOKS = {
    "ranger": ("B5382E", "39425C", "hat", "E0B84A", True),
    "warden": ("4C5F86", "3A3A44", "helmet", "A9B0BC", False),
    "scout": ("4F6B34", "5A4A36", "hood", "3F5A2C", False),
    "villager": ("C49A5A", "6B5236", "hair", "5A3A22", False),
    "miller": ("E8E0CC", "7A6A50", "hair", "B89A6A", False),
}


def figure_facets(look="ranger"):
    tunic, cloth, headgear, headgear_color, pack = LOOKS[look]
    skin, leather = "F0C39A", "5A3A22"
    hips, chest, head = on("hips"), on("chest"), on("head")
    facets = {}
    lathe(facets, tunic, 0, 0, [(0.72, 0.28, hips), (0.98, 0.2, hips), (1.15, 0.23, on("hips", "chest")),
                                (1.38, 0.26, chest), (1.47, 0.1, chest)])
    lathe(facets, leather, 0, 0, [(0.94, 0.225, hips), (1.02, 0.22, hips)])
    if pack:
        lathe(facets, leather, 0, -0.27, [(1.02, 0.13, chest), (1.3, 0.16, chest), (1.4, 0.1, chest)], 6)
    lathe(facets, skin, 0, 0, [(1.45, 0.1, head), (1.54, 0.18, head), (1.74, 0.18, head)])
    if headgear == "hat":
        lathe(facets, headgear_color, 0, 0, [(1.71, 0.38, head), (1.78, 0.19, head), (2.02, 0.03, head)])
    elif headgear == "helmet":
        lathe(facets, headgear_color, 0, 0, [(1.66, 0.21, head), (1.8, 0.2, head), (1.9, 0.12, head),
                                             (1.95, 0.02, head)])
        lathe(facets, headgear_color, 0, 0, [(1.25, 0.3, chest), (1.4, 0.29, chest), (1.44, 0.12, chest)])
    elif headgear == "hood":
        lathe(facets, headgear_color, 0, -0.03, [(1.4, 0.24, head), (1.6, 0.22, head), (1.82, 0.2, head),
                                                 (1.98, 0.02, head)])
    else:
        lathe(facets, headgear_color, 0, -0.02, [(1.66, 0.19, head), (1.78, 0.18, head), (1.83, 0.02, head)])
    for side, sign in (("L", 1), ("R", -1)):
        arm, leg, shin = on(f"arm_{side}"), on(f"leg_{side}"), on(f"shin_{side}")
        lathe(facets, "20202A", 0.065 * sign, 0.16, [(1.6, 0.025, head), (1.66, 0.025, head)], 4)
        lathe(facets, tunic, 0.31 * sign, 0, [(0.98, 0.065, arm), (1.36, 0.09, arm), (1.43, 0.05, arm)], 6)
        lathe(facets, skin, 0.31 * sign, 0, [(0.84, 0.04, arm), (0.9, 0.07, arm), (0.98, 0.055, arm)], 6)
        lathe(facets, cloth, 0.12 * sign, 0,
              [(0.28, 0.07, shin), (0.45, 0.09, on(f"leg_{side}", f"shin_{side}")), (0.85, 0.11, leg)], 6)
        lathe(facets, leather, 0.12 * sign, 0.02, [(0, 0.12, shin), (0.1, 0.09, shin), (0.3, 0.1, shin)], 6)
    return facets


def add_clip(gltf, name, seconds, pitches, bounce):
    """`pitches` gives bones their turn about x in degrees, and `bounce` the hips' rise, by the angle of the cycle."""
    cycle = [key * math.tau / 16 for key in range(17)]
    times = gltf.accessor([[angle / math.tau * seconds] for angle in cycle])
    tracks = [("hips", "translation", [(0, BONES["hips"][1][1] + bounce(angle), 0) for angle in cycle])]
    for bone, pitch in pitches.items():
        halves = [math.radians(pitch(angle)) / 2 for angle in cycle]
        tracks.append((bone, "rotation", [(math.sin(half), 0, 0, math.cos(half)) for half in halves]))
    gltf.add("animations", {
        "name": name,
        "samplers": [{"input": times, "output": gltf.accessor(values)} for _, _, values in tracks],
        "channels": [{"sampler": index, "target": {"node": JOINTS[bone], "path": path}}
                     for index, (bone, path, _) in enumerate(tracks)]})


def write_figure(folder, look):
    """The ranger's file also holds the clips, which every look plays by its bones' names."""
    gltf = Gltf()
    for name, (parent, position) in BONES.items():
        origin = BONES[parent][1] if parent else (0, 0, 0)
        index = gltf.add("nodes", {"name": name, "translation": [p - o for p, o in zip(position, origin)]})
        if parent:
            gltf.doc["nodes"][JOINTS[parent]].setdefault("children", []).append(index)
    unbind = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1) for _, (x, y, z) in BONES.values()]
    skin = gltf.add("skins", {"joints": [*JOINTS.values()], "inverseBindMatrices": gltf.accessor(unbind)})
    body = gltf.add("nodes", {"name": "body", "mesh": gltf.mesh(look, figure_facets(look)), "skin": skin})

    settings = {"materials": {look: "ranger_skin"}}
    if look == "ranger":
        sin, cos = math.sin, math.cos
        add_clip(gltf, "idle", 3, {"chest": lambda a: 2 * sin(a), "head": lambda a: -3 * sin(a)},
                 lambda a: 0.01 * sin(a))
        add_clip(gltf, "walk", 0.8, {
            "leg_L": lambda a: -35 * sin(a), "shin_L": lambda a: 10 + 45 * max(cos(a), 0),
            "arm_L": lambda a: 35 * sin(a), "leg_R": lambda a: 35 * sin(a),
            "shin_R": lambda a: 10 + 45 * max(-cos(a), 0), "arm_R": lambda a: -35 * sin(a),
            "chest": lambda a: 6}, lambda a: -0.09 * sin(a) ** 2)
        steps = [[0.2, "OnFootDown", 1], [0.6, "OnFootDown", 2]]
        settings["clips"] = {"idle": {"loop": True}, "walk": {"loop": True, "events": steps}}
    gltf.save(folder / f"{look}.gltf", [JOINTS["hips"], body])
    (folder / f"{look}.gltf.json").write_text(json.dumps(settings))


def height_at(x, z):
    return 1.6 * math.exp(-(x * x + (z - 2) ** 2) / 30) + 0.35 * math.sin(x * 0.5) * math.cos(z * 0.4)


def write_meadow(folder, chance):
    ground = {}
    for x in range(-16, 16):
        for z in range(-12, 16):
            a, b, c, d = (((i, height_at(i, j), j),) for i, j in ((x, z), (x, z + 1), (x + 1, z + 1), (x + 1, z)))
            for triangle in ((a, b, c), (a, c, d)):
                ground.setdefault(chance.choice(("6AA646", "6FAB49", "66A044")), []).append(triangle)

    props = {}
    for x, z, size in ((0, 0.6, 1.3), (0.6, 2.4, 1.1), (-0.3, 4, 0.9), (7, -4, 0.6), (-8, 5, 0.7)):
        y = height_at(x, z)
        lathe(props, "8C9099", x, z, [(y - 0.5, size), (y + size * 0.7, size * 0.9), (y + size * 1.2, size * 0.4)], 5)
    for x, z in ((-11, 8), (-7, 10), (-3, 8), (2, 11), (5, 7), (9, 10), (12, 5), (-13, 1), (13, 13), (-12, 13)):
        y, size = height_at(x, z), chance.uniform(0.9, 1.3)
        lathe(props, "6B4A2B", x, z, [(y - 0.3, 0.3), (y + 1.5, 0.2)], 5)
        for tier in range(3):
            base = y + (1.1 + tier * 0.9) * size
            lathe(props, "2F7048", x, z, [(base, (1.5 - tier * 0.35) * size), (base + 1.6 * size, 0.02)], 7)

    for name, facets in (("meadow", ground), ("props", props)):
        gltf = Gltf()
        gltf.save(folder / f"{name}.gltf", [gltf.add("nodes", {"name": name, "mesh": gltf.mesh(name, facets)})])


def write_footstep(folder, chance):
    """A dull thud under a short rustle."""
    rate, rustle, samples = 22050, 0, []
    for i in range(rate // 8):
        t = i / rate
        rustle += (chance.uniform(-1, 1) - rustle) * 0.25
        samples.append(int(16000 * (math.sin(t * 90 * math.tau) * math.exp(-t * 60) + rustle * math.exp(-t * 40))))
    with wave.open(str(folder / "footstep.wav"), "wb") as file:
        file.setparams((1, 2, rate, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder, chance = Path(sys.argv[1]), random.Random(1)
    folder.mkdir(parents=True, exist_ok=True)
    for look in LOOKS:
        write_figure(folder, look)
    write_meadow(folder, chance)
    write_footstep(folder, chance)


if __name__ == "__main__":
    main()
