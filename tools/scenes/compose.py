#!/usr/bin/env python3
"""Composes Findscape's hidden-object scenes and levels from the object library.

For every scene it writes the scene bundle assets/bundles/levels/scenes/NAME: Background.svg (the set with its
decoys drawn in) and Objects.atlas/ (the scene's target objects and covers). For every level it writes the
level's description assets/bundles/levels/levelNNN/LevelNNN.json (targets placed among the decoys, some partly
behind covers) and its row of the level table. The output is committed; the content build does not run this.
Same inputs, same output: every random choice comes from a generator seeded with the scene's or level's name.

  tools/scenes/compose.py                 write everything
  tools/scenes/compose.py --check         compare with the committed files; exit 1 if they differ
  tools/scenes/compose.py --preview DIR   also write DIR/levelNNN.svg, each level as the player sees it
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source folder clean
import library  # noqa: E402
import sets  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
BUNDLES = ROOT / "assets" / "bundles"
LEVEL_TABLE = BUNDLES / "config" / "tables" / "LevelConfig.csv"
W, H = sets.W, sets.H
PIXELS_PER_UNIT = 100
TOP, BOTTOM, SIDE = 40, H - 40, 40  # targets keep clear of the picture's edge
MIN_VISIBLE = 0.65  # the share of a target's own pixels that its cover must leave in view

SCENES = {
    "attic": {
        "targets": "Key Book Teacup Candle AlarmClock Lantern TopHat Teddy Umbrella Glasses PocketWatch Camera "
                   "PictureFrame Trumpet Vase Envelope Quill Hourglass Globe Dice Ball ToyCar Boot Sock Spool "
                   "Scissors Crown Padlock",
        "covers": "Cloth Paper Net",
    },
    "kitchen": {
        "targets": "Teapot Spoon Fork Pan Whisk RollingPin Mug Apple Pear Carrot Lemon Cherry Strawberry Egg Cheese "
                   "Bread Jar Bottle Mushroom OvenMitt Fish Teacup Candle Key Scissors Bell AlarmClock Button",
        "covers": "Cloth LeafSprig Paper",
    },
    "garden": {
        "targets": "WateringCan FlowerPot Mushroom Butterfly Snail Bird Ladybug Acorn PineCone Bucket Kite Ball Boot "
                   "Glove TopHat Carrot Strawberry Cherry Apple Pear Key Scissors RubberDuck Bone Lantern Bell "
                   "Umbrella Teacup",
        "covers": "LeafSprig GrassTuft Cloth",
    },
    "harbour": {
        "targets": "Anchor Shell Starfish Fish Bottle RopeCoil Lifebuoy PaperBoat Compass MapScroll Telescope Lantern "
                   "Bucket Key Coin Crown Ring Bell TopHat Boot Kite RubberDuck Umbrella Glasses Padlock Bird Crab Jar",
        "covers": "Net Seaweed Cloth",
    },
    "library": {
        "targets": "Book Quill Magnifier Glasses Globe Hourglass Candle Envelope MapScroll Compass Key Coin Ring Crown "
                   "PocketWatch Teacup Pencil Ruler PictureFrame Padlock Bell Dice ChessKnight AlarmClock Scroll "
                   "Lantern Camera Vase",
        "covers": "Paper Cloth LeafSprig",
    },
    "workshop": {
        "targets": "Hammer Wrench Saw Screwdriver Paintbrush PaintTube Pencil Ruler Pliers OilCan Gear Bucket Spool "
                   "Scissors Lantern Key Padlock Jar Bottle ToyCar Ball Dice Boot Glove AlarmClock Magnifier "
                   "RopeCoil Mug",
        "covers": "Cloth Paper Net",
    },
}

# The scene of each level, 1 to 30: every scene comes back five times, with other targets in other places.
LEVEL_SCENES = ("attic attic attic kitchen kitchen garden garden kitchen garden attic "
                "harbour library workshop harbour library workshop kitchen garden harbour library "
                "workshop attic kitchen garden harbour library workshop harbour library workshop").split()


def sequence_length(level):
    """6 targets in level 1 growing to 28 in level 30."""
    return round(6 + 22 * (level - 1) / 29)


def segments(length):
    count = 2 if length < 11 else 3 if length < 19 else 4
    base, extra = divmod(length, count)
    return [base + (1 if i < extra else 0) for i in range(count)]


def f3(value):
    value = round(value, 3)
    return 0.0 if value == 0 else value


def scene_path(scene):
    return f"levels/scenes/{scene}"


# ---- placing things ----

class Placement:
    """An object at a centre (x, y) in background pixels, turned `angle` degrees clockwise on screen."""

    def __init__(self, obj, x, y, scale, angle):
        self.obj, self.x, self.y, self.scale, self.angle = obj, x, y, scale, angle

    def transform(self):
        return (f"translate({f3(self.x)} {f3(self.y)}) rotate({f3(self.angle)}) scale({f3(self.scale)}) "
                f"translate({f3(-self.obj.width / 2)} {f3(-self.obj.height / 2)})")


def place_spot(rng, place, obj, scale, tilt):
    """A centre and angle for obj on a place: anywhere in a pile, standing on a shelf."""
    if place[0] == "pile":
        _, x0, y0, x1, y1 = place
        return rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(-tilt, tilt)
    _, x0, x1, y = place
    return rng.uniform(x0, x1), y - obj.height * scale / 2 + 4, rng.uniform(-8, 8)


def place_weight(place):
    if place[0] == "hang":
        return 0  # a hanging thing needs its string, which only the background can draw
    if place[0] == "pile":
        return (place[3] - place[1]) * (place[4] - place[2])
    return (place[2] - place[1]) * 220


# Things whose colour is their nature (a blue apple would look wrong) are never re-coloured.
NATURAL = set("Acorn Apple Bone Bread Carrot Cheese Cherry Egg GrassTuft Lemon LeafSprig Mushroom Pear PineCone "
              "Seaweed Shell Starfish Strawberry Ladybug Crab Snail".split())


def variants(obj, rng, count):
    """Colour mappings for decoys: the object as drawn, then swaps of its families for others."""
    out = [{}]
    if obj.name in NATURAL:
        return out
    names = list(library.FAMILIES)
    for _ in range(count - 1):
        if not obj.families:
            break
        out.append({family: rng.choice([n for n in names if n != family]) for family in obj.families})
    return out


def compose_background(scene, objects, rng):
    body, places = sets.SETS[scene]()
    pool = set(SCENES[scene]["targets"].split())
    decoys = [objects[n] for n in library.all_names() if n not in pool]
    defs, kinds = [], []
    for obj in decoys:
        for v, mapping in enumerate(variants(obj, rng, 3)):
            ident = f"d-{obj.name}-{v}"
            defs.append(f'<g id="{ident}">{obj.recoloured(mapping)}</g>')
            kinds.append((obj, ident))
    on_shelves, in_piles, strings = [], [], []
    for place in places:
        if place[0] == "hang":
            _, x0, x1, y = place
            x = x0 + rng.uniform(0, 60)
            while True:
                obj, ident = rng.choice(kinds)
                scale = rng.uniform(0.6, 0.9)
                if x + obj.width * scale > x1:
                    break
                cx, drop = x + obj.width * scale / 2, rng.uniform(12, 70)
                strings.append(f'<path d="M{f3(cx)} {y} V{f3(y + drop + 10)}" stroke="#6B3A1F" stroke-width="4"/>')
                on_shelves.append((Placement(obj, cx, y + drop + obj.height * scale / 2, scale, rng.uniform(-5, 5)), ident))
                x += obj.width * scale + rng.uniform(10, 60)
        elif place[0] == "shelf":
            _, x0, x1, y = place
            x, misses = x0 + rng.uniform(0, 30), 0
            while misses < 8:
                obj, ident = rng.choice(kinds)
                scale = rng.uniform(0.65, 1.0)
                if x + obj.width * scale > x1:
                    misses += 1
                    continue
                cx = x + obj.width * scale / 2
                on_shelves.append((Placement(obj, cx, y - obj.height * scale / 2 + 4, scale, rng.uniform(-6, 6)), ident))
                x += obj.width * scale * rng.uniform(0.55, 0.85)
        else:
            count = int(place_weight(place) / (110 * 110))
            for _ in range(count):
                obj, ident = rng.choice(kinds)
                scale = rng.uniform(0.6, 1.05)
                x, y, angle = place_spot(rng, place, obj, scale, 60)
                in_piles.append((Placement(obj, x, y, scale, angle), ident))
    in_piles.sort(key=lambda item: item[0].y)  # nearer (lower) things lie on top
    uses = strings + [f'<use href="#{ident}" transform="{p.transform()}"/>' for p, ident in on_shelves + in_piles]
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
           f'<!-- The {scene} scene, composed by tools/scenes/compose.py: do not edit by hand. -->\n'
           f'<defs>\n' + "\n".join(defs) + '\n</defs>\n' + body + "\n" + "\n".join(uses) + "\n</svg>\n")
    return svg, places, len(uses) - len(strings)


def covered_fraction(target, cover, ox, oy):
    """Share of the target's solid pixels under the cover centred (ox, oy) target pixels from its centre."""
    tw, th, trows = target.mask()
    cw, ch, crows = cover.mask()
    z = library.MASK_ZOOM
    solid = hidden = 0
    for v in range(th):
        row = trows[v]
        cy = int(((v + 0.5) / z - target.height / 2 - oy + cover.height / 2) * z)
        crow = crows[cy] if 0 <= cy < ch else None
        for u in range(tw):
            if not row[u]:
                continue
            solid += 1
            if crow is not None:
                cx = int(((u + 0.5) / z - target.width / 2 - ox + cover.width / 2) * z)
                if 0 <= cx < cw and crow[cx]:
                    hidden += 1
    return hidden / solid if solid else 1.0


def footprint(obj, x, y, scale, angle, cover=None):
    """Circles (x, y, r) in background pixels around the target and its cover, each circle the half-diagonal of
    its sprite: whatever the turn, nothing of the sprite lies outside."""
    circles = [(x, y, scale * math.hypot(obj.width, obj.height) / 2)]
    if cover:
        c, ox, oy = cover
        a = math.radians(angle)
        cx = x + scale * (ox * math.cos(a) - oy * math.sin(a))
        cy = y + scale * (ox * math.sin(a) + oy * math.cos(a))
        circles.append((cx, cy, scale * math.hypot(c.width, c.height) / 2))
    return circles


def choose_cover(rng, target, covers, hardness):
    """A cover and its offset hiding a fair part of the target, or None."""
    low, high = 0.12, min(1 - MIN_VISIBLE, 0.22 + 0.12 * hardness)
    for _ in range(40):
        cover = rng.choice(covers)
        angle = rng.uniform(0, 2 * math.pi)
        reach = (max(target.width, target.height) + max(cover.width, cover.height)) / 2
        distance = rng.uniform(0.35, 0.8) * reach
        ox, oy = math.cos(angle) * distance, math.sin(angle) * distance
        if low <= covered_fraction(target, cover, ox, oy) <= high:
            return cover, ox, oy
    return None


class NoRoom(Exception):
    pass


def compose_level(level, scene, objects, places):
    """Lays the level out; a layout that jams is begun again from the next seed."""
    for attempt in range(20):
        try:
            return lay_out_level(level, scene, objects, places, random.Random(f"level{level:03}-{attempt}"))
        except NoRoom as jam:
            last = jam
    raise SystemExit(f"level {level}: {last}")


def lay_out_level(level, scene, objects, places, rng):
    hardness = (level - 1) / 29
    pool = SCENES[scene]["targets"].split()
    covers = [objects[n] for n in SCENES[scene]["covers"].split()]
    length = sequence_length(level)
    chosen = rng.sample(pool, length)
    weights = [place_weight(p) for p in places]
    laid = []  # the footprint circles of the targets placed so far
    targets, cover_rows, drawn = [], [], []
    for index, name in enumerate(chosen, start=1):
        obj = objects[name]
        cover = choose_cover(rng, obj, covers, hardness) if rng.random() < 0.4 + 0.45 * hardness else None
        for _ in range(1500):
            scale = rng.uniform(0.9 - 0.15 * hardness, 1.1 - 0.1 * hardness)
            place = rng.choices(places, weights)[0]
            x, y, angle = place_spot(rng, place, obj, scale, 25 + 45 * hardness)
            circles = footprint(obj, x, y, scale, angle, cover)
            if not all(SIDE + r <= cx <= W - SIDE - r and TOP + r <= cy <= BOTTOM - r for cx, cy, r in circles):
                continue
            if all(math.hypot(cx - lx, cy - ly) >= r + lr + 12 for cx, cy, r in circles for lx, ly, lr in laid):
                break
        else:
            raise NoRoom(f"no room for target {name} (the {index}th) in the {scene} scene")
        laid += circles
        targets.append({
            "Id": index, "SpritePath": name,
            "Position": {"x": f3((x - W / 2) / PIXELS_PER_UNIT), "y": f3((H / 2 - y) / PIXELS_PER_UNIT)},
            "Rotation": f3(-angle), "ScaleX": f3(scale), "ScaleY": f3(scale), "SortingOrder": 10 + index,
        })
        drawn.append(Placement(obj, x, y, scale, angle))
        if cover:
            c, ox, oy = cover
            cover_rows.append({
                "SpritePath": c.name, "LocalPosition": {"x": f3(ox / PIXELS_PER_UNIT), "y": f3(-oy / PIXELS_PER_UNIT)},
                "SortingOrder": 100 + index, "FollowTargetID": index,
            })
            drawn.append((c, x, y, scale, angle, ox, oy))
    sequence = list(range(1, length + 1))
    rng.shuffle(sequence)
    description = {"BackgroundPath": f"{scene_path(scene)}/Background", "AtlasPath": f"{scene_path(scene)}/Objects",
                   "Targets": targets, "Covers": cover_rows}
    return json.dumps(description, indent=2) + "\n", sequence, drawn


def preview_svg(background, drawn):
    """The level as the player sees it: the background with the targets and covers drawn over it."""
    out = []
    for item in drawn:
        if isinstance(item, Placement):
            out.append(f'<g transform="{item.transform()}">{item.obj.inner}</g>')
        else:
            c, x, y, scale, angle, ox, oy = item
            out.append(f'<g transform="translate({x} {y}) rotate({angle}) scale({scale}) translate({ox - c.width / 2} '
                       f'{oy - c.height / 2})">{c.inner}</g>')
    return background.replace("</svg>", "".join(out) + "</svg>")


def level_table(rows):
    lines = LEVEL_TABLE.read_text().splitlines()
    head = [line for line in lines[:3] if line[:1] in "#$%"]
    body = [f"{level},levels/level{level:03}/Level{level:03},{'|'.join(map(str, seq))},{'|'.join(map(str, segments(len(seq))))}"
            for level, seq in rows]
    return "\n".join(head + body) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--preview", type=Path, help="write one preview SVG per level into this folder")
    args = parser.parse_args()

    objects = library.load(library.all_names())
    files, previews, rows = {}, {}, []
    scene_places = {}
    for scene, spec in SCENES.items():
        folder = BUNDLES / scene_path(scene)
        svg, places, decoys = compose_background(scene, objects, random.Random(f"scene-{scene}"))
        scene_places[scene] = places
        files[folder / "Background.svg"] = svg
        files[folder / "Background.sprite.json"] = '{ "outline": false }\n'
        for name in spec["targets"].split() + spec["covers"].split():
            files[folder / "Objects.atlas" / f"{name}.svg"] = objects[name].text
        print(f"{scene}: {decoys} decoys, {len(svg) // 1024} KiB", file=sys.stderr)
    for level, scene in enumerate(LEVEL_SCENES, start=1):
        text, sequence, drawn = compose_level(level, scene, objects, scene_places[scene])
        files[BUNDLES / "levels" / f"level{level:03}" / f"Level{level:03}.json"] = text
        rows.append((level, sequence))
        previews[level] = (scene, drawn)
    files[LEVEL_TABLE] = level_table(rows)

    # Files in the composed folders that the tool no longer writes (an object dropped from a scene).
    owned = [BUNDLES / scene_path(scene) for scene in SCENES]
    owned += [BUNDLES / "levels" / f"level{level:03}" for level in range(1, len(LEVEL_SCENES) + 1)]
    leftovers = sorted(p for folder in owned if folder.exists() for p in folder.rglob("*") if p.is_file() and p not in files)
    if args.check:
        stale = [p for p, text in files.items() if not p.exists() or p.read_text() != text]
        for p in stale:
            print(f"differs: {p.relative_to(ROOT)}", file=sys.stderr)
        for p in leftovers:
            print(f"not composed: {p.relative_to(ROOT)}", file=sys.stderr)
        return 1 if stale or leftovers else 0
    for p in leftovers:
        p.unlink()
    for p, text in files.items():
        p.parent.mkdir(parents=True, exist_ok=True)
        if not p.exists() or p.read_text() != text:
            p.write_text(text)
    if args.preview:
        args.preview.mkdir(parents=True, exist_ok=True)
        for level, (scene, drawn) in previews.items():
            svg = preview_svg(files[BUNDLES / scene_path(scene) / "Background.svg"], drawn)
            (args.preview / f"level{level:03}.svg").write_text(svg)
    return 0


if __name__ == "__main__":
    sys.exit(main())
