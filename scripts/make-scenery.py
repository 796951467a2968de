#!/usr/bin/env python3
"""Writes the village's scenery models: the wild forest that goes on past the
village's own trees, the meadow's patches, the tracks and the stones.

    scripts/make-scenery.py   (rewrites assets/models/wildwood-*.json, meadow.json
                               and the Scenery object of assets/scenes/village.json)

Scenery is only drawn: it has no collider, no navigation obstacle and no
game component, so the headless game and its dumps never see it. The wild
trees stay out of the box where citizens and enemies walk (the village's
own forest, x in [-40, 40], z in [-19, 37]); the output is the same on every
run (a fixed seed), so a change to this file is a change to the look alone.
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MODELS = os.path.join(ROOT, "assets", "models")

# Where units walk: no wild tree inside.
PLAY = (-40.0, 40.0, -19.0, 37.0)  # x min, x max, z min, z max
# Inside that box, south of the village between the two woods where
# citizens cut, no walk ever passes: a few wild trees stand there too.
SOUTH_WOOD = (-11.0, 11.0, -19.0, -12.5)
# How far the scenery reaches (beyond it the fog has taken everything).
REACH = (-150.0, 150.0, -130.0, 170.0)
TILE = 60.0
# Low-poly kin of the village's own three trees: thousands of them are drawn.
TREES = ["wild-pine", "wild-oak", "wild-fir"]

# The tracks out of the village: the south road, the enemies' road out of
# the north woods, and the side tracks east and west. Each is a polyline
# of (x, z) points and a width.
TRACKS = [
    ([(0, -11), (1.5, -24), (-1, -40), (2, -60), (0, -85), (-3, -115), (0, -140)], 3.0),
    ([(0, 14), (-3, 28), (-4, 40), (-1, 60), (-6, 85), (-3, 115), (-8, 160)], 2.6),
    ([(-14, -1), (-41, 2), (-60, -2), (-85, 3), (-140, 0)], 2.2),
    ([(14, -1), (41, -3), (62, 1), (90, -2), (140, 2)], 2.2),
]

GRASS = [(0.40, 0.60, 0.28), (0.46, 0.66, 0.32), (0.36, 0.55, 0.25), (0.44, 0.58, 0.26), (0.50, 0.68, 0.34),
         (0.38, 0.57, 0.30)]
DIRT = (0.62, 0.52, 0.36)
STONE = [(0.58, 0.58, 0.56), (0.5, 0.5, 0.49), (0.66, 0.64, 0.6), (0.46, 0.45, 0.44)]
FLOWER = [(0.95, 0.9, 0.45), (0.95, 0.95, 0.95), (0.85, 0.45, 0.65), (0.6, 0.55, 0.95)]


def in_play(x, z, margin=0.0):
    return PLAY[0] - margin < x < PLAY[1] + margin and PLAY[2] - margin < z < PLAY[3] + margin


def track_distance(x, z):
    best = 1e9
    for points, width in TRACKS:
        for (ax, az), (bx, bz) in zip(points, points[1:]):
            dx, dz = bx - ax, bz - az
            t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
            d = math.hypot(x - (ax + t * dx), z - (az + t * dz)) - width / 2
            best = min(best, d)
    return best


def r2(v):
    return round(v, 2)


def part(shape, size, position, colour, rotation=None, segments=None):
    p = {"shape": shape, "size": [r2(s) for s in size], "position": [r2(c) for c in position],
         "colour": [round(c, 3) for c in colour]}
    if rotation:
        p["rotation"] = [r2(a) for a in rotation]
    if segments:
        p["segments"] = segments
    return p


def tile_of(x, z):
    return int(math.floor((x - REACH[0]) / TILE)), int(math.floor((z - REACH[2]) / TILE))


def main():
    rng = random.Random(20270104)
    tiles = {}

    def add(x, z, p):
        tiles.setdefault(tile_of(x, z), []).append(p)

    # Meadow patches everywhere, the play area too: lighter and darker grass
    # on two heights, under the village's own paths (0.08).
    meadow = []
    # Patches on the same height must not overlap, or the two colours
    # fight over the same pixels: each takes the lowest free height.
    layers = [0.02, 0.035, 0.05, 0.065]
    placed = [[] for _ in layers]
    for _ in range(1400):
        x, z = rng.uniform(REACH[0], REACH[1]), rng.uniform(REACH[2], REACH[3])
        size = rng.uniform(3, 11)
        free = [i for i in range(len(layers))
                if all(math.hypot(x - px, z - pz) > (size + ps) * 0.5 + 0.3 for px, pz, ps in placed[i])]
        if not free:
            continue
        placed[free[0]].append((x, z, size))
        p = part("disc", [size, 0, size * rng.uniform(0.6, 1.0)], [x, layers[free[0]], z],
                 rng.choice(GRASS), rotation=[0, rng.uniform(0, 360), 0], segments=rng.choice([6, 7, 8, 9]))
        (meadow if in_play(x, z, 10) else tiles.setdefault(tile_of(x, z), [])).append(p)

    # The tracks: overlapping dirt discs along each polyline, stones beside.
    for points, width in TRACKS:
        for (ax, az), (bx, bz) in zip(points, points[1:]):
            length = math.hypot(bx - ax, bz - az)
            steps = max(1, int(length / (width * 0.6)))
            for i in range(steps + 1):
                t = i / steps
                x, z = ax + (bx - ax) * t, az + (bz - az) * t
                p = part("disc", [width * rng.uniform(1.0, 1.25), 0, width * rng.uniform(1.0, 1.25)],
                         [x, 0.08, z], DIRT, rotation=[0, rng.uniform(0, 360), 0], segments=8)
                (meadow if in_play(x, z, 10) else tiles.setdefault(tile_of(x, z), [])).append(p)
                if rng.random() < 0.35:
                    side = rng.choice([-1, 1])
                    nx, nz = -(bz - az) / length, (bx - ax) / length
                    off = side * (width / 2 + rng.uniform(0.3, 1.2))
                    sx, sz = x + nx * off, z + nz * off
                    s = rng.uniform(0.25, 0.7)
                    q = part("sphere", [s * rng.uniform(1, 1.6), s * 0.6, s], [sx, s * 0.15, sz], rng.choice(STONE),
                             rotation=[0, rng.uniform(0, 360), 0], segments=5)
                    (meadow if in_play(sx, sz, 10) else tiles.setdefault(tile_of(sx, sz), [])).append(q)

    # Stones and flowers strewn over the meadow, away from the houses.
    for _ in range(700):
        x, z = rng.uniform(REACH[0], REACH[1]), rng.uniform(REACH[2], REACH[3])
        if -20 < x < 20 and -14 < z < 18:
            continue
        if rng.random() < 0.5:
            s = rng.uniform(0.3, 1.1)
            p = part("sphere", [s * rng.uniform(1, 1.7), s * 0.55, s], [x, s * 0.12, z], rng.choice(STONE),
                     rotation=[0, rng.uniform(0, 360), 0], segments=5)
        else:
            p = part("sphere", [0.22, 0.14, 0.22], [x, 0.08, z], rng.choice(FLOWER), segments=4)
        (meadow if in_play(x, z, 10) else tiles.setdefault(tile_of(x, z), [])).append(p)

    # Low bushes over the open meadow, the play area's too (being low,
    # a citizen walking by reads as walking through the grass).
    bush = [(0.3, 0.52, 0.24), (0.34, 0.56, 0.26), (0.27, 0.47, 0.22)]
    for _ in range(300):
        x, z = rng.uniform(REACH[0], REACH[1]), rng.uniform(REACH[2], REACH[3])
        if (-20 < x < 20 and -13 < z < 18) or track_distance(x, z) < 1.0:
            continue
        s = rng.uniform(0.8, 1.6)
        colour = rng.choice(bush)
        group = [part("sphere", [s * 1.3, s * 0.7, s], [x, s * 0.25, z], colour, segments=5),
                 part("sphere", [s * 0.8, s * 0.55, s * 0.8], [x + s * 0.45, s * 0.3, z + s * 0.2], colour, segments=4)]
        (meadow if in_play(x, z, 10) else tiles.setdefault(tile_of(x, z), [])).extend(group)

    # The wild forest: a jittered grid, thick at the village's forest and
    # thinner farther out, with glades, clear of the tracks.
    cell = 3.4
    gx = REACH[0]
    count = 0
    while gx < REACH[1]:
        gz = REACH[2]
        while gz < REACH[3]:
            x, z = gx + rng.uniform(0, cell), gz + rng.uniform(0, cell)
            gz += cell
            south = SOUTH_WOOD[0] < x < SOUTH_WOOD[1] and SOUTH_WOOD[2] < z < SOUTH_WOOD[3]
            if in_play(x, z, 1.5) and not south:
                continue
            edge = max(PLAY[0] - x, x - PLAY[1], PLAY[2] - z, z - PLAY[3])
            keep = 0.6 if south else 0.85 if edge < 20 else (0.4 if edge < 50 else 0.15)
            if rng.random() > keep or track_distance(x, z) < 1.8:
                continue
            scale = rng.uniform(0.85, 1.4)
            t = {"shape": "model", "model": rng.choice(TREES), "position": [r2(x), 0, r2(z)],
                 "rotation": [0, r2(rng.uniform(0, 360)), 0], "scale": [r2(scale)] * 3}
            tiles.setdefault(tile_of(x, z), []).append(t)
            count += 1
        gx += cell

    for name in os.listdir(MODELS):
        if name.startswith("wildwood-"):
            os.remove(os.path.join(MODELS, name))
    names = []
    for (ix, iz), parts in sorted(tiles.items()):
        name = "wildwood-%d-%d" % (ix + 1, iz + 1)
        names.append(name)
        with open(os.path.join(MODELS, name + ".json"), "w") as f:
            f.write('{\n  "parts": [\n    ' + ",\n    ".join(json.dumps(p) for p in parts) + "\n  ]\n}\n")
    with open(os.path.join(MODELS, "meadow.json"), "w") as f:
        f.write('{\n  "parts": [\n    ' + ",\n    ".join(json.dumps(p) for p in meadow) + "\n  ]\n}\n")
    # The scene's objects that show them, for assets/scenes/village.json.
    objects = []
    for (ix, iz), name in zip(sorted(tiles), names):
        cx = REACH[0] + (ix + 0.5) * TILE
        cz = REACH[2] + (iz + 0.5) * TILE
        # Far tiles throw no shadow: the sun's map is spent where it shows.
        shadows = math.hypot(cx, cz - 9) < 70
        objects.append({"name": name, "components": [{"type": "MeshRenderer", "model": name, "castShadows": shadows}]})
    objects.append({"name": "meadow", "components": [{"type": "MeshRenderer", "model": "meadow", "castShadows": False}]})
    scenery = {"name": "Scenery", "children": objects}
    with open(os.path.join(ROOT, "assets", "scenes", "village.json")) as f:
        scene = f.read()
    start = scene.find('    {"name": "Scenery"')
    line = '    ' + json.dumps(scenery) + ',\n'
    if start >= 0:
        end = scene.index("\n", start) + 1
        scene = scene[:start] + line + scene[end:]
    else:
        at = scene.index('    {"name": "DefaultPosition"')
        scene = scene[:at] + line + scene[at:]
    with open(os.path.join(ROOT, "assets", "scenes", "village.json"), "w") as f:
        f.write(scene)
    print("make-scenery: %d wild trees in %d tiles, %d meadow parts" % (count, len(names), len(meadow)))


if __name__ == "__main__":
    main()
