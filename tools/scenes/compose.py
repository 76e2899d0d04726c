#!/usr/bin/env python3
"""Composes Findscape's hidden-object scenes and levels from the object library.

Every level has a picture of its own: the scene's set in the level's light with the scene's things arranged on
its shelves, tables, hooks and floor, in its crates and baskets. It is written as the level's bundle
assets/bundles/levels/levelNNN: Background.svg and the description LevelNNN.json (the targets among those
things, some in a crate behind its front, some under a cloth). The scene's bundle assets/bundles/levels/scenes/NAME
holds the atlas its levels share: the scene's targets, its covers and the fronts of its crates. The level table
gets one row per level. The output is committed; the content build does not run this. Same inputs, same output:
every random choice comes from a generator seeded with the scene's or level's name.

  tools/scenes/compose.py                 write everything
  tools/scenes/compose.py --check         compare with the committed files; exit 1 if they differ
  tools/scenes/compose.py --stats         also print the figures of every scene and level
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
import themes  # noqa: E402
import things  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
BUNDLES = ROOT / "assets" / "bundles"
LEVEL_TABLE = BUNDLES / "config" / "tables" / "LevelConfig.csv"
W, H = sets.W, sets.H
PIXELS_PER_UNIT = 100
TOP, BOTTOM, SIDE = 40, H - 40, 40  # targets keep clear of the picture's edge
MIN_VISIBLE = 0.65  # the share of a target's own pixels that its cover must leave in view
LEVEL_SCENES = themes.LEVEL_SCENES
# The starting view: the scene's whole height fills the play area (1080 x 1110 of the 1080 x 1920 reference
# screen, between the top bar and the target shelf), centred, so it shows the middle 1993 of 4096 pixels.
VIEW_WIDTH = W * 0 + H * 1080 / 1110
VIEW_X0, VIEW_X1 = (W - VIEW_WIDTH) / 2 + 40, (W + VIEW_WIDTH) / 2 - 40
SCREEN_PER_SCENE_PIXEL = 1110 / H * 960 / 1920  # on the default 540 x 960 window
GAP = 10  # between things standing side by side


def sequence_length(level):
    """6 targets in level 1 growing to 28 in level 30."""
    return round(6 + 22 * (level - 1) / 29)


def segments(length):
    count = 2 if length < 11 else 3 if length < 19 else 4
    base, extra = divmod(length, count)
    return [base + (1 if i < extra else 0) for i in range(count)]


def covered_share(level):
    """The share of a level's things, targets and decoys alike, partly behind a crate's front or a cover."""
    return 0.2 + 0.3 * (level - 1) / 29


def tilt_range(level, place):
    """Standing things lean a little, things lying on a table or the floor turn more in later levels."""
    hardness = (level - 1) / 29
    return 10 + 35 * hardness if place[0] == "surface" else 4 + 10 * hardness


def scale_range(level):
    hardness = (level - 1) / 29
    return 0.9 - 0.15 * hardness, 1.1 - 0.1 * hardness


def depth(y):
    """Things further back (higher up the picture) are drawn smaller."""
    return 0.8 + 0.3 * y / H


def f3(value):
    value = round(value, 3)
    return 0.0 if value == 0 else value


def scene_path(scene):
    return f"levels/scenes/{scene}"


def level_path(level):
    return f"levels/level{level:03}"


# ---- the scene's things ----

def scene_library(scene, drawn_kinds):
    """name -> LibraryObject of every kind that belongs in the scene."""
    theme = themes.THEMES[scene]
    names = theme["drawn"].split() + [e.split(":")[0] for e in theme["kinds"].split()]
    out = {}
    for name in names:
        out[name] = drawn_kinds.get(name) or library.LibraryObject(name)
    return out


def all_drawn_kinds():
    kinds = {}
    for theme in themes.THEMES.values():
        for entry in theme["kinds"].split():
            name, text = things.draw(entry)
            if name in kinds:
                raise SystemExit(f"themes.py: the kind {name} is made twice")
            kinds[name] = library.from_text(name, text)
    return kinds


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


# ---- placing things ----

class Thing:
    """An object with its centre (x, y) in background pixels, turned `angle` degrees clockwise on screen."""

    def __init__(self, obj, x, y, scale, angle, place, ident=None):
        self.obj, self.x, self.y, self.scale, self.angle, self.place, self.ident = obj, x, y, scale, angle, place, ident
        self.cover = None  # (cover object, ox, oy) in the thing's own pixels
        self.in_bin = place[0] == "bin"
        self.drop = 0  # a hanging thing's string

    def half_extent(self):
        a = math.radians(self.angle)
        c, s = abs(math.cos(a)), abs(math.sin(a))
        w, h = self.obj.width * self.scale, self.obj.height * self.scale
        return (w * c + h * s) / 2, (w * s + h * c) / 2

    def box(self):
        hx, hy = self.half_extent()
        return self.x - hx, self.y - hy, self.x + hx, self.y + hy

    def size(self):
        return max(self.obj.width, self.obj.height) * self.scale

    def transform(self, obj=None, ox=0.0, oy=0.0):
        obj = obj or self.obj
        return (f"translate({f3(self.x)} {f3(self.y)}) rotate({f3(self.angle)}) scale({f3(self.scale)}) "
                f"translate({f3(ox - obj.width / 2)} {f3(oy - obj.height / 2)})")

    def bottom(self):
        return self.y + self.half_extent()[1]


def stand(obj, place, x, bottom, scale, angle):
    thing = Thing(obj, x, 0, scale, angle, place)
    thing.y = bottom - thing.half_extent()[1]
    return thing


def overlaps(a, b, margin=0):
    return a[0] < b[2] + margin and b[0] < a[2] + margin and a[1] < b[3] + margin and b[1] < a[3] + margin


def place_weight(place):
    kind = place[0]
    if kind == "surface":
        return (place[3] - place[1]) * max(80, place[4] - place[2])
    if kind == "bin":
        return (place[2] - place[1]) * 160
    return (place[2] - place[1]) * 200


def random_spot(rng, level, place, obj, scale):
    """A thing of obj at a random spot of place: standing on a shelf or a table, hanging, or in a bin."""
    kind = place[0]
    tilt = tilt_range(level, place)
    angle = rng.uniform(-tilt, tilt)
    if kind == "surface":
        _, x0, y0, x1, y1 = place
        bottom = rng.uniform(y0, y1)
        scale *= depth(bottom)
        return stand(obj, place, rng.uniform(x0, x1), bottom, scale, angle)
    _, x0, x1, y = place[:4]
    scale *= depth(y)
    x = rng.uniform(x0 + obj.width * scale / 2, x1 - obj.width * scale / 2)
    if kind == "hang":
        thing = Thing(obj, x, 0, scale, angle, place)
        thing.drop = rng.uniform(8, 50)
        thing.y = y + thing.drop + thing.half_extent()[1]
        return thing
    if kind == "bin":
        return stand(obj, place, x, place[4] - 6, scale, angle)
    return stand(obj, place, x, y, scale, angle)


def bin_rect(place):
    _, x0, x1, top, bottom = place[:5]
    return x0, top, x1, bottom


def hidden_by_rect(thing, rect):
    """Share of the thing's solid pixels inside the rectangle (background pixels)."""
    mw, mh, rows = thing.obj.mask()
    z = library.MASK_ZOOM
    a = math.radians(thing.angle)
    c, s = math.cos(a), math.sin(a)
    solid = hidden = 0
    for v in range(mh):
        row = rows[v]
        py = ((v + 0.5) / z - thing.obj.height / 2) * thing.scale
        for u in range(mw):
            if not row[u]:
                continue
            solid += 1
            px = ((u + 0.5) / z - thing.obj.width / 2) * thing.scale
            x, y = thing.x + px * c - py * s, thing.y + px * s + py * c
            if rect[0] <= x <= rect[2] and rect[1] <= y <= rect[3]:
                hidden += 1
    return hidden / solid if solid else 0.0


def sink_into_bin(thing, low=0.13, high=0.25):
    """Lowers or raises a thing in its bin until the bin's front hides between low and high of it."""
    rect = bin_rect(thing.place)
    base = thing.y
    lo, hi = -thing.obj.height * thing.scale, 0.0  # raise by up to its height
    for _ in range(14):
        mid = (lo + hi) / 2
        thing.y = base + mid
        share = hidden_by_rect(thing, rect)
        if share > high:
            hi = mid
        elif share < low:
            lo = mid
        else:
            return share
    return hidden_by_rect(thing, rect)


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


def choose_cover(rng, obj, covers, hardness):
    """A cover and its offset hiding a fair part of the thing, or None."""
    low, high = 0.12, min(1 - MIN_VISIBLE, 0.22 + 0.12 * hardness)
    for _ in range(40):
        cover = rng.choice(covers)
        angle = rng.uniform(0, 2 * math.pi)
        reach = (max(obj.width, obj.height) + max(cover.width, cover.height)) / 2
        distance = rng.uniform(0.35, 0.8) * reach
        ox, oy = math.cos(angle) * distance, math.sin(angle) * distance
        if low <= covered_fraction(obj, cover, ox, oy) <= high:
            return cover, ox, oy
    return None


def circles(thing):
    """Circles (x, y, r) around a thing and its cover, each the half-diagonal of its sprite: whatever the turn,
    nothing of the sprite lies outside."""
    out = [(thing.x, thing.y, thing.scale * math.hypot(thing.obj.width, thing.obj.height) / 2)]
    if thing.cover:
        c, ox, oy = thing.cover
        a = math.radians(thing.angle)
        cx = thing.x + thing.scale * (ox * math.cos(a) - oy * math.sin(a))
        cy = thing.y + thing.scale * (ox * math.sin(a) + oy * math.cos(a))
        out.append((cx, cy, thing.scale * math.hypot(c.width, c.height) / 2))
    return out


def cover_box(thing):
    cx, cy, r = circles(thing)[-1]
    return cx - r, cy - r, cx + r, cy + r


class NoRoom(Exception):
    pass


# ---- a level ----

class Level:
    def __init__(self, level, scene, objects, covers, fronts):
        self.level, self.scene, self.objects, self.covers, self.fronts = level, scene, objects, covers, fronts
        self.hardness = (level - 1) / 29
        self.body, self.places = sets.SETS[scene](light=(level - 1) // len(themes.SCENE_ORDER))
        self.targets, self.decoys = [], []


def lay_out_targets(lv, rng):
    theme = themes.THEMES[lv.scene]
    length = sequence_length(lv.level)
    chosen = rng.sample(theme["targets"].split(), length)
    first = segments(length)[0]
    in_view = first if lv.level <= 3 else 1  # the first segment's targets that the starting view shows
    covered = set(rng.sample(range(length), round(covered_share(lv.level) * length)))
    lv.covered_share = len(covered) / length  # the decoys are covered as often
    bins = [p for p in lv.places if p[0] == "bin"]
    weights = [place_weight(p) for p in lv.places]
    laid = []
    low, high = scale_range(lv.level)
    for index, name in enumerate(chosen):
        obj = lv.objects[name]
        in_a_bin = index in covered and bins and rng.random() < 0.75  # else under a cloth, if covered
        for attempt in range(3000):
            scale = rng.uniform(low, high)
            if in_a_bin and attempt < 2000:
                place = rng.choice(bins)
            else:
                place = rng.choices(lv.places, weights)[0]
                if place[0] == "bin":
                    continue
            thing = random_spot(rng, lv.level, place, obj, scale)
            if thing.in_bin:
                share = sink_into_bin(thing)
                if not 0.12 <= share <= 1 - MIN_VISIBLE:
                    continue
            elif index in covered:
                thing.cover = choose_cover(rng, obj, lv.covers, lv.hardness)
                if not thing.cover:
                    continue
            cs = circles(thing)
            if not all(SIDE + r <= cx <= W - SIDE - r and TOP + r <= cy <= BOTTOM - r for cx, cy, r in cs):
                continue
            if index < in_view and not all(VIEW_X0 + r <= cx <= VIEW_X1 - r for cx, cy, r in cs):
                continue
            if any(math.hypot(cx - lx, cy - ly) < r + lr + 12 for cx, cy, r in cs for lx, ly, lr in laid):
                continue
            # Nothing of the set drawn above the things (a crate's front) may fall on a target but its own crate's.
            box = thing.box()
            if any(overlaps(box, bin_rect(b)) for b in bins if b is not thing.place):
                continue
            break
        else:
            raise NoRoom(f"no room for target {name} (the {index + 1}th) in the {lv.scene} scene")
        laid += cs
        lv.targets.append(thing)
    # The first segment holds the targets in the starting view; the rest come in any order.
    ids = list(range(1, length + 1))
    head, tail = ids[:in_view], ids[in_view:]
    rng.shuffle(tail)
    rest_of_first = tail[:first - in_view]
    first_segment = head + rest_of_first
    rng.shuffle(first_segment)
    return first_segment + tail[first - in_view:]


def fill_with_decoys(lv, rng):
    """Fills every place with the scene's other things, back to front, leaving the targets' spots free."""
    target_names = {t.obj.name for t in lv.targets}
    kinds = []
    for obj in lv.objects.values():
        if obj.name in target_names:
            continue
        for v, mapping in enumerate(variants(obj, rng, 3)):
            kinds.append((obj, f"d-{obj.name}-{v}", mapping))
    # A decoy may stand behind a target (the target's sprite is drawn over the picture), never in front of it.
    busy = [(t.box(), t.bottom()) for t in lv.targets] + [(cover_box(t), t.bottom()) for t in lv.targets if t.cover]
    low, high = scale_range(lv.level)
    bins = [p for p in lv.places if p[0] == "bin"]
    decoys = []

    def free(thing):
        box = thing.box()
        if box[0] < 4 or box[2] > W - 4 or box[1] < 4 or box[3] > H - 4:
            return False
        if not thing.in_bin and any(overlaps(box, bin_rect(b)) for b in bins):
            return False  # a bin's front would fall on it
        bottom = thing.bottom()
        return not any(bottom >= b_bottom - 30 and overlaps(box, b, 6) for b, b_bottom in busy)

    def row(place, y_line, scale_at, limit=10 ** 6):
        x0, x1 = place[1], place[2]
        x, misses = x0 + rng.uniform(0, 40), 0
        while misses < 12 and x < x1 and len(decoys) < limit:
            obj, ident, _ = rng.choice(kinds)
            scale = rng.uniform(low, high) * scale_at
            width = obj.width * scale
            if x + width > x1:
                misses += 1
                continue
            tilt = tilt_range(lv.level, place)
            if place[0] == "hang":
                thing = Thing(obj, x + width / 2, 0, scale, rng.uniform(-tilt, tilt), place, ident)
                thing.drop = rng.uniform(8, 50)
                thing.y = y_line + thing.drop + thing.half_extent()[1]
            else:
                thing = stand(obj, place, x + width / 2, y_line, scale, rng.uniform(-tilt, tilt))
                thing.ident = ident
                if thing.in_bin:  # sunk as far as the targets are
                    thing.y = bin_rect(place)[1] - thing.half_extent()[1] * (1 - 2 * rng.uniform(0.15, 0.24))
            if free(thing):
                decoys.append(thing)
                x += width + (rng.uniform(30, 110) if place[0] == "surface" else rng.uniform(GAP, GAP + 30))
            else:
                x += 25

    for place in lv.places:
        kind = place[0]
        if kind == "surface":
            _, x0, y0, x1, y1 = place
            rows = max(1, int((y1 - y0) / 140) + 1)
            for i in range(rows):
                y = y0 + (y1 - y0) * (i / (rows - 1) if rows > 1 else 0.5)
                row(("surface", x0, x1, y0, y1), y, depth(y))
        elif kind != "bin":
            row(place, place[3], depth(place[3]))
    # The bins and rails last, holding no more than the level's covered share of all decoys, spread over all.
    share = lv.covered_share
    room = int(share * len(decoys) / (1 - share))
    rng.shuffle(bins)
    for i, place in enumerate(bins):
        row(place, place[4] - 6, depth(place[3]), len(decoys) + math.ceil(room / (len(bins) - i)))
        room -= sum(d.place is place for d in decoys)
    lv.decoys = decoys
    # Covers fall on decoys as often as on targets: the crates' contents count, cloths make up the rest.
    want = round(lv.covered_share * len(decoys)) - sum(d.in_bin for d in decoys)
    loose = [d for d in decoys if not d.in_bin]
    rng.shuffle(loose)
    for thing in loose:
        if want <= 0:
            break
        cover = choose_cover(rng, thing.obj, lv.covers, lv.hardness)
        if cover:
            thing.cover = cover
            c, ox, oy = cover
            thing.cover_ident = c.name
            want -= 1
    return kinds


CONTACT_SHADOW = ('<radialGradient id="contact-shadow"><stop offset="0" stop-color="#3B1F0E" stop-opacity="0.42"/>'
                  '<stop offset="0.6" stop-color="#3B1F0E" stop-opacity="0.2"/>'
                  '<stop offset="1" stop-color="#3B1F0E" stop-opacity="0"/></radialGradient>')


def shadow(thing):
    if thing.place[0] == "hang" or thing.in_bin:
        return ""
    x0, _, x1, bottom = thing.box()
    width = x1 - x0
    return (f'<ellipse cx="{f3(thing.x)}" cy="{f3(bottom - 3)}" rx="{f3(width * 0.55)}" ry="{f3(6 + width * 0.08)}" '
            f'fill="url(#contact-shadow)"/>')


def string(thing):
    if thing.place[0] != "hang":
        return ""
    top = thing.place[3]
    return (f'<path d="M{f3(thing.x)} {top} V{f3(thing.y - thing.half_extent()[1] + 10)}" stroke="#6B3A1F" '
            f'stroke-width="4"/><circle cx="{f3(thing.x)}" cy="{top}" r="7" fill="#6B3A1F"/>')


def front_name(scene, index):
    return f"{scene.capitalize()}Front{index}"


def background_svg(lv, kinds):
    """The level's picture: the set, the decoys in their places with their shadows, the crates' fronts."""
    defs = [CONTACT_SHADOW]
    used = {d.ident for d in lv.decoys} | {d.cover[0].name for d in lv.decoys if d.cover}
    for obj, ident, mapping in kinds:
        if ident in used:
            defs.append(f'<g id="{ident}">{obj.recoloured(mapping)}</g>')
    for cover in lv.covers:
        if cover.name in used:
            defs.append(f'<g id="c-{cover.name}">{cover.inner}</g>')
    drawn = []  # (depth key, svg)
    for thing in lv.decoys:
        svg = shadow(thing) + string(thing) + f'<use href="#{thing.ident}" transform="{thing.transform()}"/>'
        if thing.cover:
            c, ox, oy = thing.cover
            svg += f'<use href="#c-{c.name}" transform="{thing.transform(c, ox, oy)}"/>'
        drawn.append((thing.bottom(), svg))
    for thing in lv.targets:  # a target's shadow or string is the room's; the target itself is a sprite
        drawn.append((thing.bottom() - 0.01, shadow(thing) + string(thing)))
    bins = [p for p in lv.places if p[0] == "bin"]
    for i, place in enumerate(bins):
        x0, top, x1, bottom = bin_rect(place)
        drawn.append((bottom + 0.5, f'<use href="#front{i}" transform="translate({x0} {top})"/>'))
        defs.append(f'<g id="front{i}">{lv.fronts[i].inner}</g>')
    drawn.sort(key=lambda item: item[0])
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f'<!-- Level {lv.level} in the {lv.scene} scene, composed by tools/scenes/compose.py: do not edit by hand. -->\n'
            f'<defs>\n' + "\n".join(defs) + '\n</defs>\n' + lv.body + "\n" + "\n".join(s for _, s in drawn if s) +
            "\n</svg>\n")


def description(lv):
    targets, covers, fronts_built = [], [], []
    bins = [p for p in lv.places if p[0] == "bin"]
    for index, thing in enumerate(lv.targets, start=1):
        targets.append({
            "Id": index, "SpritePath": thing.obj.name,
            "Position": {"x": f3((thing.x - W / 2) / PIXELS_PER_UNIT), "y": f3((H / 2 - thing.y) / PIXELS_PER_UNIT)},
            "Rotation": f3(-thing.angle), "ScaleX": f3(thing.scale), "ScaleY": f3(thing.scale),
            "SortingOrder": 10 + index,
        })
        if thing.cover:
            c, ox, oy = thing.cover
            covers.append({
                "SpritePath": c.name, "LocalPosition": {"x": f3(ox / PIXELS_PER_UNIT), "y": f3(-oy / PIXELS_PER_UNIT)},
                "SortingOrder": 100 + index, "FollowTargetID": index,
            })
        if thing.in_bin and thing.place not in fronts_built:  # the crate's front stands in the room, before its targets
            fronts_built.append(thing.place)
            i = bins.index(thing.place)
            x0, top, x1, bottom = bin_rect(thing.place)
            covers.append({
                "SpritePath": front_name(lv.scene, i),
                "LocalPosition": {"x": f3(((x0 + x1) / 2 - W / 2) / PIXELS_PER_UNIT),
                                  "y": f3((H / 2 - (top + bottom) / 2) / PIXELS_PER_UNIT)},
                "SortingOrder": 100 + index, "FollowTargetID": 0,
            })
    return {"BackgroundPath": f"{level_path(lv.level)}/Background", "AtlasPath": f"{scene_path(lv.scene)}/Objects",
            "Targets": targets, "Covers": covers}


def compose_level(level, scene, objects, covers, fronts):
    """Lays the level out; a layout that jams is begun again from the next seed."""
    for attempt in range(20):
        rng = random.Random(f"level{level:03}-{attempt}")
        lv = Level(level, scene, objects, covers, fronts)
        try:
            sequence = lay_out_targets(lv, rng)
        except NoRoom as jam:
            last = jam
            continue
        kinds = fill_with_decoys(lv, rng)
        return lv, sequence, background_svg(lv, kinds), json.dumps(description(lv), indent=2) + "\n"
    raise SystemExit(f"level {level}: {last}")


def preview_svg(background, lv):
    """The level as the player sees it: the background with the targets and covers drawn over it."""
    out = []
    for thing in lv.targets:
        out.append(f'<g transform="{thing.transform()}">{thing.obj.inner}</g>')
        if thing.cover:
            c, ox, oy = thing.cover
            out.append(f'<g transform="{thing.transform(c, ox, oy)}">{c.inner}</g>')
        if thing.in_bin:
            out.append(f'<use href="#front{[p for p in lv.places if p[0] == "bin"].index(thing.place)}" '
                       f'transform="translate({bin_rect(thing.place)[0]} {bin_rect(thing.place)[1]})"/>')
    return background.replace("</svg>", "".join(out) + "</svg>")


# ---- figures ----

def largest_empty_band(boxes, extent, low, high):
    """The longest run of [0, extent) that no box's [low, high] reaches."""
    spans = sorted((max(0, b[low]), min(extent, b[high])) for b in boxes)
    best, reach = 0, 0
    for a, b in spans:
        best = max(best, a - reach)
        reach = max(reach, b)
    return max(best, extent - reach)


MAX_COVER_GAP = 0.10  # between the covered shares of targets and of decoys of their size
MAX_EMPTY_BAND = 0.10  # of the picture's height or width


def level_figures(lv, sequence):
    length = len(lv.targets)
    tsize = [t.size() for t in lv.targets]
    similar = [d for d in lv.decoys if min(tsize) <= d.size() <= max(tsize)]
    covered_t = sum(bool(t.cover) or t.in_bin for t in lv.targets) / length
    covered_d = sum(bool(d.cover) or d.in_bin for d in similar) / max(1, len(similar))
    first = segments(length)[0]
    in_view = sum(all(VIEW_X0 - 40 + r <= cx <= VIEW_X1 + 40 - r for cx, cy, r in circles(lv.targets[i - 1]))
                  for i in sequence[:first])
    boxes = [t.box() for t in lv.targets + lv.decoys]
    band_y = largest_empty_band(boxes, H, 1, 3) / H
    band_x = largest_empty_band(boxes, W, 0, 2) / W
    return {"length": length, "covered_t": covered_t, "covered_d": covered_d, "similar": len(similar),
            "in_bins": sum(t.in_bin for t in lv.targets), "smallest": min(tsize) * SCREEN_PER_SCENE_PIXEL,
            "turn": max(abs(t.angle) for t in lv.targets), "in_view": in_view, "first": first,
            "band": max(band_x, band_y), "decoys": len(lv.decoys)}


def level_stats(lv, f):
    return (f"level {lv.level:2} {lv.scene:10} targets {f['length']:2}  covered: targets {f['covered_t']:4.0%} "
            f"({f['in_bins']} in crates) decoys {f['covered_d']:4.0%} (of {f['similar']})  smallest {f['smallest']:3.0f} px  "
            f"turned up to {f['turn']:2.0f} deg  first segment in view {f['in_view']}/{f['first']}  "
            f"empty band {f['band']:4.1%}  decoys {f['decoys']}")


def level_problems(level, f):
    """The rules every level keeps: a cover is no clue, no empty band, a kind first minute."""
    out = []
    if abs(f["covered_t"] - f["covered_d"]) > MAX_COVER_GAP:
        out.append(f"covered targets {f['covered_t']:.0%} but decoys {f['covered_d']:.0%}")
    if f["band"] > MAX_EMPTY_BAND:
        out.append(f"an empty band of {f['band']:.1%} of the picture")
    if f["in_view"] < (f["first"] if level <= 3 else 1):
        out.append(f"only {f['in_view']} of the first segment's {f['first']} targets in the starting view")
    return [f"level {level}: {p}" for p in out]


def scene_problems(libraries):
    out = []
    for scene, objects in libraries.items():
        others = set().union(*(set(o) for s, o in libraries.items() if s != scene))
        if len(objects) < 40:
            out.append(f"scene {scene}: {len(objects)} kinds, fewer than 40")
        if 3 * len(set(objects) & others) > len(objects):
            out.append(f"scene {scene}: more than a third of its kinds are found in other scenes")
        foreign = [t for t in themes.THEMES[scene]["targets"].split() if t not in objects]
        if foreign:
            out.append(f"scene {scene}: targets not of the scene: {' '.join(foreign)}")
    return out


def scene_stats(libraries):
    lines = []
    for scene, objects in libraries.items():
        others = set().union(*(set(o) for s, o in libraries.items() if s != scene))
        shared = sorted(set(objects) & others)
        lines.append(f"scene {scene:10} kinds {len(objects)}  found in other scenes {len(shared)} "
                     f"({len(shared) / len(objects):.0%}): {' '.join(shared)}")
    return lines


def level_table(rows):
    lines = LEVEL_TABLE.read_text().splitlines()
    head = [line for line in lines[:3] if line[:1] in "#$%"]
    body = [f"{level},{level_path(level)}/Level{level:03},{'|'.join(map(str, seq))},{'|'.join(map(str, segments(len(seq))))}"
            for level, seq in rows]
    return "\n".join(head + body) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--stats", action="store_true", help="print the figures of every scene and level")
    parser.add_argument("--preview", type=Path, help="write one preview SVG per level into this folder")
    args = parser.parse_args()

    drawn_kinds = all_drawn_kinds()
    files, rows, previews, stats, problems = {}, [], {}, [], []
    libraries, scene_covers, scene_fronts = {}, {}, {}
    for scene, theme in themes.THEMES.items():
        objects = scene_library(scene, drawn_kinds)
        libraries[scene] = objects
        covers = [library.LibraryObject(n) for n in theme["covers"].split()]
        _, places = sets.SETS[scene](light=0)
        fronts = [library.from_text(front_name(scene, i), sets.bin_front(p))
                  for i, p in enumerate(p for p in places if p[0] == "bin")]
        scene_covers[scene], scene_fronts[scene] = covers, fronts
        folder = BUNDLES / scene_path(scene) / "Objects.atlas"
        for name in theme["targets"].split():
            files[folder / f"{name}.svg"] = objects[name].text
        for obj in covers + fronts:
            files[folder / f"{obj.name}.svg"] = obj.text
    for level, scene in enumerate(LEVEL_SCENES, start=1):
        lv, sequence, svg, text = compose_level(level, scene, libraries[scene], scene_covers[scene], scene_fronts[scene])
        folder = BUNDLES / level_path(level)
        files[folder / f"Level{level:03}.json"] = text
        files[folder / "Background.svg"] = svg
        files[folder / "Background.sprite.json"] = '{ "outline": false }\n'
        rows.append((level, sequence))
        previews[level] = (lv, svg)
        figures = level_figures(lv, sequence)
        problems += level_problems(level, figures)
        stats.append(level_stats(lv, figures) + f"  {len(svg) // 1024} KiB")
    files[LEVEL_TABLE] = level_table(rows)
    if args.stats:
        print("\n".join(scene_stats(libraries) + stats))
    problems = scene_problems(libraries) + problems
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1

    # Files in the composed folders that the tool no longer writes (an object dropped from a scene).
    owned = [BUNDLES / scene_path(scene) for scene in themes.THEMES]
    owned += [BUNDLES / level_path(level) for level in range(1, len(LEVEL_SCENES) + 1)]
    owned += [p for p in (BUNDLES / "levels" / "scenes").iterdir() if p.is_dir()]
    leftovers = sorted({p for folder in owned if folder.exists() for p in folder.rglob("*") if p.is_file() and p not in files})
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
        for level, (lv, svg) in previews.items():
            (args.preview / f"level{level:03}.svg").write_text(preview_svg(svg, lv))
    return 0


if __name__ == "__main__":
    sys.exit(main())
