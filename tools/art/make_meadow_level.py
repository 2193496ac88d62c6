#!/usr/bin/python3
"""Bakes the sample's streamed level: its ground, props, lightmap, grass, navigation recipe and scene, and its hero.

Usage: make_meadow_level.py SAMPLE_FOLDER

Coordinates are the game's unless a comment says otherwise. The level spans 0 to SIZE in x and z.
"""

import base64
import json
import math
import random
import struct
import sys
from pathlib import Path

from make_launcher_art import mix, rgb, write_png
from make_meadow import Gltf, lathe, normal_of, write_figure, write_footstep

SIZE, CHUNKS, CELLS, TOP = 96, 3, 16, 16
STEP = SIZE // CHUNKS // CELLS
PROPS = "scene/meadow_props"
CHUNK_GROUND = "Ground"
# Where the lightmap takes the light from: the sky high over the left shoulder. The sun of the level itself stands
# low ahead, in view, so that its flare shows.
SUN = (-0.42, 0.74, -0.52)
COTTAGES = ((39, 57), (60, 63))
CHIMNEY = (1.2, 2.9, 0.3)  # Where it stands on its cottage, which streams it in as a piece of its own.
BLOCKING_BOXES = {"cottage": ([0, 1.85, 0], [5.3, 5.7, 5.3]), "pine": ([0, 3.2, 0], [2.6, 6.4, 2.6]),
                  "oak": ([0, 2.7, 0], [3.2, 4.4, 3.2])}
POND = (41, 47, 5)  # Its middle, and about where its shore lies.
LANTERNS = ((45.5, 42.5), (52, 49), (42.5, 53.5), (56.5, 60))
WELL = (72.5, 31.5, 1.1)  # x, z, and the radius that it blocks. It stands as a plain object: make_well.py makes it.
# The eastern shrine, which make_shrine.py makes in its own bundle: x, z, and the radius that it blocks. It streams in
# on the highest layer, so it comes last and numbers no other piece afresh.
SHRINE = (86, 20, 3.6)


def height_at(x, z):
    return dry_height_at(x, z) - 1.1 * math.exp(-((x - POND[0]) ** 2 + (z - POND[1]) ** 2) / (0.8 * POND[2] ** 2))


def dry_height_at(x, z):
    rim = max(abs(x - SIZE / 2), abs(z - SIZE / 2)) / (SIZE / 2)
    knoll = 2.6 * math.exp(-((x - 61) ** 2 + (z - 46) ** 2) / 50)
    return 2 + 0.6 * math.sin(x * 0.17) * math.cos(z * 0.13) + knoll + rim ** 6 * (8 + 2 * math.sin((x + z) * 0.2))


def near_the_pond(x, z, margin):
    return math.hypot(x - POND[0], z - POND[1]) < POND[2] + margin


def normal_at(x, z):
    slope = (height_at(x - 0.5, z) - height_at(x + 0.5, z), 1, height_at(x, z - 0.5) - height_at(x, z + 0.5))
    return [n / math.hypot(*slope) for n in slope]


def off_road(x, z):
    return abs(x - 48 - 4 * math.sin((z - 38) * 0.13))


def paint(path, side, pixel):
    """`pixel` takes a point of the unit square, whose origin is at the bottom left."""
    write_png(path, [[pixel((i + 0.5) / side, 1 - (j + 0.5) / side) for i in range(side)] for j in range(side)])


def write_json(path, content):
    """One line for each element of the long lists, so that a change can be read."""
    def text(value, depth):
        line = json.dumps(value)
        if len(line) < 400 or isinstance(value, str):
            return line
        pad = "\n" + " " * (depth + 1)
        if isinstance(value, list):
            return "[" + ",".join(pad + (json.dumps(v) if "spheres" in v else text(v, depth + 1)) for v in value) + "]"
        return "{" + ",".join(f'{pad}"{key}": {text(v, depth + 1)}' for key, v in value.items()) + "}"

    path.write_text(text(content, 0) + "\n")


def add_mesh(gltf, name, attributes, indices=None):
    primitive = {"attributes": {key: gltf.accessor(rows) for key, rows in attributes.items()}}
    if indices:
        primitive["indices"] = gltf.accessor([[index] for index in indices], "H")
    return gltf.add("nodes", {"name": name, "mesh": gltf.add("meshes", {"name": name, "primitives": [primitive]})})


def write_ground(folder):
    gltf, row = Gltf(), CELLS + 1
    firsts = [i * row + j for i in range(CELLS) for j in range(CELLS)]
    indices = [first + offset for first in firsts for offset in (0, row + 1, 1, 0, row, row + 1)]
    nodes = []
    for chunk in range(CHUNKS * CHUNKS):
        points = [((chunk % CHUNKS * CELLS + i) * STEP, (chunk // CHUNKS * CELLS + j) * STEP)
                  for i in range(row) for j in range(row)]
        uvs = [(x / SIZE, 1 - z / SIZE) for x, z in points]
        nodes.append(add_mesh(gltf, f"chunk{chunk}", {  # glTF's x runs the other way.
            "POSITION": [(-x, height_at(x, z), z) for x, z in points],
            "NORMAL": [(-nx, ny, nz) for nx, ny, nz in (normal_at(*point) for point in points)],
            "TEXCOORD_0": uvs, "TEXCOORD_1": uvs}, indices))
    gltf.save(folder / "terrain.gltf", nodes)

    def soil(u, v):
        x, z = u * SIZE, v * SIZE
        mottle = math.sin(x * 0.45 + 2 * math.sin(z * 0.3)) * math.sin(z * 0.5 + x * 0.1)
        turf = mix(rgb("58913C"), rgb("79AE48"), round(4 + 3 * mottle) / 8)
        return mix(rgb("BFA06C"), turf, (off_road(x, z) - 1.1 + 0.25 * math.sin(z * 2.1)) / 0.6)

    paint(folder / "soil.png", 256, soil)


def write_props(folder):
    shapes = {name: {} for name in ("pine", "pine_far", "oak", "rock", "bush", "cottage", "chimney", "lantern")}
    lathe(shapes["pine"], "6B4A2B", 0, 0, [(-0.5, 0.3), (1.5, 0.2)], 5)
    for tier, color in enumerate(("2C6A45", "327650", "3B8459")):
        lathe(shapes["pine"], color, 0, 0, [(1.2 + tier * 1.1, 1.7 - tier * 0.4), (3.2 + tier * 1.1, 0.02)], 7)
    # What a pine is from afar: one cone on a stump.
    lathe(shapes["pine_far"], "6B4A2B", 0, 0, [(-0.5, 0.3), (1.3, 0.2)], 4)
    lathe(shapes["pine_far"], "327650", 0, 0, [(1.2, 1.8), (5.5, 0.02)], 5)
    lathe(shapes["oak"], "6B4A2B", 0, 0, [(-0.5, 0.4), (2.2, 0.22)], 5)
    lathe(shapes["oak"], "6FA83E", 0, 0, [(1.9, 0.9), (2.7, 1.9), (3.8, 1.7), (4.6, 0.7)], 7)
    lathe(shapes["oak"], "84B947", 1.1, -0.7, [(2, 0.5), (2.6, 1.1), (3.4, 0.6)], 6)
    lathe(shapes["rock"], "969BA4", 0, 0, [(-0.5, 0.9), (0.5, 0.8), (0.95, 0.35)], 5)
    lathe(shapes["bush"], "3F8443", 0, 0, [(-0.2, 0.4), (0.35, 0.65), (0.8, 0.3)], 6)
    for x, z in ((0.45, -0.25), (-0.3, -0.42), (-0.35, 0.35)):
        lathe(shapes["bush"], "E8566A", x, z, [(0.52, 0.1), (0.68, 0.08)], 4)
    lathe(shapes["cottage"], "EFE3C4", 0, 0, [(-1, 3), (2.4, 3)], 4)
    lathe(shapes["cottage"], "B5533A", 0, 0, [(2.4, 3.7), (4.7, 0.1)], 4)
    lathe(shapes["cottage"], "5A3A22", 0, -1.75, [(-1, 0.65), (1.7, 0.65)], 4)
    for x in (-1.3, 1.3):
        lathe(shapes["cottage"], "5C8FB8", x, -1.85, [(1.1, 0.45), (1.75, 0.45)], 4)
    lathe(shapes["chimney"], "80767A", 0, 0, [(0, 0.45), (1.7, 0.45)], 4)
    lathe(shapes["lantern"], "4A3322", 0, 0, [(-0.3, 0.07), (1.98, 0.07)], 4)
    lathe(shapes["lantern"], "2E2A28", 0, 0, [(1.92, 0.17), (1.98, 0.17)], 4)
    lathe(shapes["lantern"], "2E2A28", 0, 0, [(2.32, 0.24), (2.5, 0.02)], 4)

    gltf, nodes = Gltf(), []
    for name, facets in shapes.items():
        corners = [(corner[0], normal_of(triangle), [(c / 255) ** 2.2 for c in rgb(color)] + [1])
                   for color, triangles in facets.items() for triangle in triangles for corner in triangle]
        nodes.append(add_mesh(gltf, name, dict(zip(("POSITION", "NORMAL", "COLOR_0"), zip(*corners)))))
        # The camera fades what stands between it and the hero, and the sun's flare fades behind it; both find it by
        # its box.
        box = BLOCKING_BOXES.get(name)
        if name == "chimney":
            # The camera fades each object that its sight line crosses by that object's own box: the chimney's is its
            # cottage's, so that the two fade as one.
            center, size = BLOCKING_BOXES["cottage"]
            box = ([round(c - offset, 2) for c, offset in zip(center, CHIMNEY)], size)
        blocks = [{"type": "BoxCollider", "center": box[0], "size": box[1]}] if box else []
        # One object of a material follows the quality's shader tier, and takes the shared material with it.
        blocks += [{"type": "AutoChangeMaterial"}] if name == "cottage" else []
        if name == "pine":
            write_pine(folder, blocks)
        elif name not in ("lantern", "pine_far"):
            write_template(folder, name, f"props/{name}", "painted", blocks)
    gltf.save(folder / "props.gltf", nodes)


def write_pine(folder, more):
    """Its full shape near by, and a plainer one from afar; the quality's level of detail moves where it changes."""
    write_json(folder / "pine.template", {"name": "pine", "components": [
        {"type": "MeshFilter", "sharedMesh": "props/pine"}, {"type": "MeshRenderer", "sharedMaterials": ["painted"]},
        {"type": "LodGroup", "levels": [
            {"transitionHeight": 0.12, "fadeWidth": 0.1, "renderers": ["#pine:MeshRenderer"]},
            {"transitionHeight": 0.015, "renderers": ["#Far:MeshRenderer"]}]},
        *more],
        "children": [{"name": "Far", "components": [
            {"type": "MeshFilter", "sharedMesh": "props/pine_far"}, {"type": "MeshRenderer", "sharedMaterials": ["painted"]}]}]})


def write_lantern(folder):
    """A post with a lamp that glows and lights what is near it by a point light that the level lends it."""
    write_json(folder / "lantern.template", {"name": "lantern", "components": [
        {"type": "MeshFilter", "sharedMesh": "props/lantern"}, {"type": "MeshRenderer", "sharedMaterials": ["painted"]}],
        "children": [{"name": "Lamp", "position": [0, 2.15, 0], "scale": 0.3, "components": [
            {"type": "MeshFilter", "sharedMesh": "builtin:Cube"},
            {"type": "MeshRenderer", "sharedMaterials": ["lamp"], "shadowCastingMode": "Off"},
            {"type": "NoxaPointLighting", "_lightColor": "#FFB860", "_lightParams": [7, 1.6, 0, 0]}]}]})


def drawn(mesh, material, **renderer):
    return [{"type": "MeshFilter", "sharedMesh": mesh}, {"type": "MeshRenderer", "sharedMaterials": [material], **renderer}]


def write_template(folder, name, mesh, material, more=(), **renderer):
    write_json(folder / f"{name}.template", {"name": name, "components": [*drawn(mesh, material, **renderer), *more]})


def write_chunk_template(folder, name, mesh):
    """The ground is drawn by a child, which the baked lighting names by its path, and which follows the shader tier."""
    write_json(folder / f"{name}.template", {"name": name, "children": [
        {"name": CHUNK_GROUND,
         "components": [*drawn(mesh, "turf", shadowCastingMode="Off"), {"type": "AutoChangeMaterial"}]}]})


def scatter(chance):
    """(layer, template, x, z, scale, the radius that it blocks), in order of layers."""
    props = [(1, "cottage", x, z, 1, 2.3) for x, z in COTTAGES]
    for layer, name, count, radius in ((1, "pine", 70, 0.3), (1, "oak", 26, 0.35), (2, "rock", 30, 0.7), (3, "bush", 60, 0)):
        while count:
            x, z = round(chance.uniform(4, SIZE - 4), 1), round(chance.uniform(4, SIZE - 4), 1)
            crowded = any(math.hypot(x - other[2], z - other[3]) < 3 + other[5] for other in props)
            crowded = crowded or any(math.hypot(x - lx, z - lz) < 2 for lx, lz in LANTERNS)
            in_the_glade = layer == 1 and math.hypot(x - 48, z - 38) < 13
            if off_road(x, z) > 3.5 and not crowded and not in_the_glade and not near_the_pond(x, z, 2 + radius):
                props.append((layer, name, x, z, round(chance.uniform(0.8, 1.35), 2), radius))
                count -= 1
    return props


def write_lightmap(folder, props):
    """Sun and sky on the ground, darker around what stands on it. A lightmap holds half the light."""
    def light(u, v):
        x, z = u * SIZE, v * SIZE
        sun = max(sum(a * b for a, b in zip(normal_at(x, z), SUN)), 0)
        nearest = min(math.hypot(x - px, z - pz) / (1 + radius) / scale for _, _, px, pz, scale, radius in props)
        openness = min(0.55 + 0.3 * nearest, 1)
        return [(sky + sun * warm) * openness * 127 for sky, warm in ((0.46, 0.8), (0.5, 0.74), (0.58, 0.6))]

    paint(folder / "lightmap.png", 128, light)
    write_json(folder / "lightmap.png.json", {"wrapMode": "Clamp"})


def write_grass_atlas(folder):
    """Blades on the left, and daisies on the right."""
    def pixel(u, v):
        flowers, x = u >= 0.5, u * 2 % 1
        stalks = ((0.3, -0.1, 0.7), (0.55, 0.15, 0.85)) if flowers else (
            (0.25, -0.2, 0.65), (0.38, -0.12, 0.95), (0.5, 0.03, 0.8), (0.62, 0.14, 0.98), (0.75, 0.2, 0.6))
        for root, lean, tall in stalks:
            from_head = math.hypot(x - root - lean, v - tall)
            if flowers and from_head < 0.12:
                return (*rgb("FFD23C" if from_head < 0.05 else "FFFFFF"), 255)
            if v < tall and abs(x - root - lean * (v / tall) ** 2) < (0.025 if flowers else 0.075 * (1 - v / tall)):
                return (*rgb("9CD25C"), 255)
        return (*rgb("9CD25C"), 0)

    paint(folder / "grass.png", 128, pixel)


def terrain_component(chance):
    side, cells = SIZE // STEP + 1, 8
    heights = b"".join(struct.pack(">H", round(height_at(i * STEP, j * STEP) / TOP * 65535))
                       for i in range(side) for j in range(side))

    def density(kind, x, z):
        if off_road(x, z) < 2 or near_the_pond(x, z, 0.5) or any(math.hypot(x - cx, z - cz) < 3.4 for cx, cz in COTTAGES):
            return 0
        lush = math.sin(x * 0.31) * math.cos(z * 0.27)
        return int(lush > 0.3 and chance.random() < 0.4) if kind else max(round(1 + 1.6 * lush), 0)

    patches = bytearray()
    for z, x in ((z, x) for z in range(0, SIZE, cells) for x in range(0, SIZE, cells)):
        for kind in (0, 1):
            layer = [density(kind, x + i + 0.5, z + j + 0.5) for j in range(cells) for i in range(cells)]
            patches += bytes([kind, *layer]) if any(layer) else b""
        patches.append(0xFF)

    def prototype(kind, dry):
        return {"prototypeTexture": f"grass@{PROPS}", "minWidth": 0.5, "maxWidth": 0.8, "minHeight": 0.3, "maxHeight": 0.7,
                "noiseSpread": 0.3, "healthyColor": "#FFFFFF", "dryColor": dry, "coordinate": [kind / 2, 0, 0.5, 1]}

    return {"type": "ET_Terrain", "m_ChunkLength": CHUNKS, "m_VertexResolutionPerChunk": CELLS, "m_BlockInChunk": 2,
            "m_HaveDetailInfo": True, "m_TerrainSize": [SIZE, TOP, SIZE],
            "m_HeightmapData": {"m_HeightmapBytes": 2, "m_HeightmapScale": [STEP, TOP, STEP],
                                "m_HeightmapResolution": side, "m_Heightmap": base64.b64encode(heights).decode()},
            "m_TerrainDetail": {
                "m_DetailResolution": SIZE, "m_DetailResolutionPerPatch": cells,
                "m_DetailPatchs": base64.b64encode(patches).decode(),
                "m_LightingDatas": [[0, [1, 1, 0, 0]]] * CHUNKS ** 2,
                "m_DetailPrototypes": [prototype(0, "#D8D890"), prototype(1, "#F0E8FF")],
                "m_WavingGrassStrength": 0.6, "m_WavingGrassSpeed": 0.6, "m_WavingGrassAmount": 0.4,
                "m_WavingGrassTint": "#949070", "receiveShadows": True}}


def streamer_component(props):
    pieces, values = [], []

    def add(layer, name, sphere, changes, bundle=PROPS, **more):
        values.extend(change for change in changes if change not in values)
        pieces.append({"pieceIndex": len(pieces), "layerIndex": layer, "spheres": [sphere],
                       "virtualAsset": {"needCreate": True, "assetName": name, "bundleName": bundle},
                       "modifications": {"ModificationKeys": [["", "Transform", [*map(values.index, changes)]]]}, **more})

    span = SIZE / CHUNKS
    for chunk in range(CHUNKS * CHUNKS):
        sphere = [(chunk % CHUNKS + 0.5) * span, 4, (chunk // CHUNKS + 0.5) * span, span * 0.8]
        add(0, f"chunk{chunk}", sphere, [], lightMapData={"lightDatas": [[0, CHUNK_GROUND, [1, 1, 0, 0]]]})
    for layer, name, x, z, scale, _ in props:
        y = round(height_at(x, z), 2)
        add(layer, name, [x, y + 2, z, 5 if layer == 1 else 3],
            [["m_LocalPosition", f"{x},{y},{z}"], ["m_LocalScale", f"{scale},{scale},{scale}"]])
        if name == "cottage":
            add(layer, "chimney", pieces[-1]["spheres"][0], [["m_LocalPosition", ",".join(map(str, CHIMNEY))]],
                virtualParent={"pieceIndex": len(pieces) - 1})

    x, z, _ = SHRINE
    y = round(height_at(x, z), 2)
    add(3, "Shrine", [x, y + 1, z, 4], [["m_LocalPosition", f"{x},{y},{z}"]], bundle="scene/east")

    lightmap = {"assetName": "lightmap", "bundleName": PROPS, "assetType": "TEXTURE2D"}
    return {"type": "DS_SceneManager", "cullingSphereCount": len(pieces), "levelDistances": [110, 55, 35],
            "scenePieces": pieces, "lightPieces": [{"lightMaps": [lightmap, {}, {}]}], "ModificationValues": values}


def write_level(bundles, chance):
    folder, props = bundles / PROPS, scatter(chance)
    write_ground(folder)
    write_props(folder)
    write_lantern(folder)
    write_lightmap(folder, props)
    write_grass_atlas(folder)
    for chunk in range(CHUNKS * CHUNKS):
        write_chunk_template(folder, f"chunk{chunk}", f"terrain/chunk{chunk}")
    blocked = [(x, z, radius) for _, _, x, z, _, radius in props if radius] + [WELL, POND, SHRINE]
    obstacles = [{"position": [x, round(height_at(x, z), 2), z], "scale": [2 * radius, 5, 2 * radius], "obstacle": True}
                 for x, z, radius in blocked]
    write_json(folder / "paths.nav", {"sources": [{"model": "terrain.gltf"}, *obstacles]})

    write_json(bundles / "scene/meadow/meadow.scene", {"objects": [
        {"template": f"Weather@{PROPS}"},
        {"name": "Paths", "components": [{"type": "NavMeshSurface", "data": f"paths@{PROPS}"}]},
        {"name": "Well", "template": f"well@{PROPS}", "position": [WELL[0], round(height_at(*WELL[:2]), 2), WELL[1]]},
        {"name": "Terrain", "components": [terrain_component(chance)]},
        pond_object(),
        {"name": "Lanterns", "children": [
            {"template": f"lantern@{PROPS}", "position": [x, round(height_at(x, z), 2), z], "rotation": [0, 45, 0]}
            for x, z in LANTERNS]},
        {"name": "Streamer", "components": [streamer_component(props)]}]})


def pond_object():
    """Water a little under the dry ground around it, which hides its square's corners, and mirrors what stands near."""
    x, z, shore = POND
    return {"name": "Pond", "position": [x, round(dry_height_at(x, z) - 0.3, 2), z], "scale": [shore / 4, 1, shore / 4],
            "components": [
                {"type": "MeshFilter", "sharedMesh": "builtin:Plane"},
                {"type": "MeshRenderer", "sharedMaterials": [f"pond@{PROPS}"], "shadowCastingMode": "Off"},
                {"type": "BoxCollider", "size": [10, 0.2, 10]},
                {"type": "MirrorReflection", "m_BoxCollider": "#Pond:BoxCollider", "m_Renderers": ["#Pond:MeshRenderer"],
                 "m_ReflectLayers": "Everything, -UI, -Player, -HUD"}]}


def write_stick(folder):
    def disc(fill, rim):
        def pixel(u, v):
            radius = 2 * math.hypot(u - 0.5, v - 0.5)
            return (255, 255, 255, mix(mix([fill], [rim], (radius - 0.86) * 40), [0], (radius - 0.96) * 40)[0])
        return pixel

    paint(folder / "stick_base.png", 128, disc(45, 170))
    paint(folder / "stick_knob.png", 64, disc(190, 255))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bundles, chance = Path(sys.argv[1]) / "bundles", random.Random(3)
    for name in (PROPS, "scene/meadow", "actor/player"):
        (bundles / name).mkdir(parents=True, exist_ok=True)
    write_level(bundles, chance)
    write_figure(bundles / "actor/player", "ranger")
    # In the game the figure is drawn with the actor shader, by the material asset that stands beside it.
    settings = bundles / "actor/player/ranger.gltf.json"
    settings.write_text(json.dumps({"materials": {"ranger": "ranger_skin"}, **json.loads(settings.read_text())}))
    write_footstep(bundles / "actor/player", chance)
    write_stick(bundles / "actor/player")


if __name__ == "__main__":
    main()
