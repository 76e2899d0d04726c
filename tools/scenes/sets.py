"""The scene sets: the room or landscape behind the clutter of each scene, drawn as flat shapes without
outlines (far things have none), and the places where the composer heaps objects.

A set gives its SVG body (4096 x 2048, y down) in a light (0 day, 1 afternoon, 2 evening) and its places:
("shelf", x0, x1, y) a line that things stand on (a shelf, a sill, a table's top), ("surface", x0, y0, x1, y1) a
floor or a wide table where things stand in rows from y0 (back) to y1 (front), ("hang", x0, x1, y) a rail or beam
that things hang from on strings, and ("bin", x0, x1, top, bottom, colour) a crate, drawer or basket whose front
(top to bottom) the composer draws over the things standing in it; a bin no deeper than RAIL is a shelf's rail.
"""

W, H = 4096, 2048


def rect(x, y, w, h, fill, rx=0, opacity=None):
    extra = f' rx="{rx}"' if rx else ""
    extra += f' opacity="{opacity}"' if opacity is not None else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"{extra}/>'


def path(d, fill, opacity=None):
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{extra}/>'


def lines(xs, y0, y1, colour, width):
    return "".join(f'<path d="M{x} {y0} V{y1}" stroke="{colour}" stroke-width="{width}"/>' for x in xs)


def hlines(ys, x0, x1, colour, width):
    return "".join(f'<path d="M{x0} {y} H{x1}" stroke="{colour}" stroke-width="{width}"/>' for y in ys)


def planks_floor(y0, light, dark, seam):
    """A wooden floor from y0 to the bottom, boards running away from the viewer."""
    out = [rect(0, y0, W, H - y0, light)]
    for i, x in enumerate(range(-400, W + 400, 260)):
        out.append(f'<path d="M{x + 160} {y0} L{x * 1.35 - 560} {H}" stroke="{seam}" stroke-width="6"/>')
        if i % 2:
            out.append(path(f"M{x + 160} {y0} L{x + 420} {y0} L{(x + 260) * 1.35 - 560} {H} L{x * 1.35 - 560} {H} Z",
                            dark, 0.35))
    return "".join(out)


def window(x, y, w, h, sky_top, sky_bottom, frame, cross=True):
    gid = f"sky{x}{y}"
    out = [f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{sky_top}"/>'
           f'<stop offset="1" stop-color="{sky_bottom}"/></linearGradient></defs>',
           rect(x - 24, y - 24, w + 48, h + 48, frame, 16), rect(x, y, w, h, f"url(#{gid})", 8)]
    if cross:
        out.append(rect(x + w / 2 - 12, y, 24, h, frame))
        out.append(rect(x, y + h / 2 - 12, w, 24, frame))
    out.append(rect(x - 40, y + h + 10, w + 80, 30, frame, 8))
    return "".join(out)


def shelf(x0, x1, y, top, front, bracket):
    return (rect(x0, y, x1 - x0, 22, top, 6) + rect(x0, y + 22, x1 - x0, 16, front, 4) +
            rect(x0 + 40, y + 38, 26, 60, bracket, 6) + rect(x1 - 66, y + 38, 26, 60, bracket, 6))


def book_spines(x0, x1, y, rng_colours, seed):
    """Upright books standing on a shelf line (far detail: no outlines)."""
    out, x, i = [], x0, seed
    colours = rng_colours
    while x < x1 - 40:
        i = (i * 1103515245 + 12345) & 0x7FFFFFFF
        w = 34 + i % 40
        h = 150 + (i >> 8) % 90
        if x + w > x1:
            break
        c = colours[(i >> 4) % len(colours)]
        out.append(rect(x, y - h, w, h, c, 4))
        out.append(rect(x + 6, y - h + 24, w - 12, 10, "#FFF8EA", 2, 0.5))
        x += w + 4
    return "".join(out)


LIGHTS = ("", '<rect width="4096" height="2048" fill="#FFC15E" opacity="0.13"/>',
          '<rect width="4096" height="2048" fill="#2F5F96" opacity="0.2"/>')


RAIL = 60  # a bin no deeper than this is a shelf's rail: no inside to show, posts instead of planks


def bin_back(place):
    """The inside of a crate or basket, seen over its front."""
    _, x0, x1, top, bottom, family = place
    if bottom - top <= RAIL:
        return ""
    deep = COLOURS[family][2]
    return rect(x0 + 10, top - 50, x1 - x0 - 20, bottom - top + 50, deep, 10)


COLOURS = {"wood": ("#E9A45B", "#C98B55", "#8E5530"), "brown": ("#C98B55", "#8E5530", "#6B3A1F"),
           "teal": ("#8FE0D6", "#3FAFA6", "#1E6B70"), "green": ("#C9D98A", "#8DB261", "#4C753D"),
           "red": ("#FF8A5C", "#E0462C", "#A8321E"), "blue": ("#A9D4F5", "#5B9BD5", "#2F5F96"),
           "steel": ("#D8D4CC", "#A8A29A", "#6F6A64"), "plum": ("#D9B3E0", "#A070B8", "#6A4284"),
           "gold": ("#FFF3A6", "#FFCC33", "#E28A10")}


def bin_front(place):
    """The front of a crate, drawer or basket as an SVG of its own (the atlas holds it as a cover): set style, no
    outline, a lighter rim on top."""
    _, x0, x1, top, bottom, family = place
    w, h = x1 - x0, bottom - top
    light, face, deep = COLOURS[family]
    if h <= RAIL:  # a rail along a shelf: a bar on posts, things show between them
        body = [rect(0, 0, w, 14, face, 7), rect(0, h - 12, w, 12, deep, 5)]
        body += [rect(x, 12, 12, h - 22, face, 4) for x in range(8, w - 12, 70)]
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                + "\n".join(body) + "\n</svg>\n")
    body = [rect(0, 0, w, h, face, 10), rect(0, 0, w, 16, light, 8)]
    body += [f'<path d="M14 {y} H{w - 14}" stroke="{deep}" stroke-width="5" opacity="0.6"/>'
             for y in range(34, h - 10, 28)]
    body += [rect(12, 16, 18, h - 22, deep, 4, 0.5), rect(w - 30, 16, 18, h - 22, deep, 4, 0.5)]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + "\n".join(body) + "\n</svg>\n")


def finish(body, places, light):
    """The set with its bins' insides, in the level's light."""
    backs = "".join(bin_back(p) for p in places if p[0] == "bin")
    return "".join(body) + backs + LIGHTS[light], places


def attic(light=0):
    body = [
        rect(0, 0, W, H, "#E9A45B"),
        lines(range(0, W, 180), 0, 1500, "#C98B55", 8),
        # the roof's slopes and beams
        path(f"M0 0 H1300 L0 900 Z", "#8E5530"), path(f"M{W} 0 H{W - 1300} L{W} 900 Z", "#8E5530"),
        path(f"M0 0 H1150 L0 800 Z", "#A8683C", 0.8), path(f"M{W} 0 H{W - 1150} L{W} 800 Z", "#A8683C", 0.8),
        rect(0, 180, W, 70, "#8E5530"), rect(0, 250, W, 18, "#6B3A1F", opacity=0.4),
        rect(560, 250, 70, 1250, "#8E5530"), rect(W - 630, 250, 70, 1250, "#8E5530"),
        rect(2010, 250, 76, 1250, "#8E5530"),
        # the round window with the evening sky, and its light on the floor
        '<defs><linearGradient id="attic-sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F29C7E"/>'
        '<stop offset="1" stop-color="#FFEBC8"/></linearGradient></defs>',
        '<circle cx="1500" cy="600" r="230" fill="#8E5530"/><circle cx="1500" cy="600" r="190" fill="url(#attic-sky)"/>',
        path("M1310 640 Q1420 560 1500 620 Q1600 540 1690 630 L1690 700 L1310 700 Z", "#DDB587", 0.9),
        rect(1488, 410, 24, 380, "#8E5530"), rect(1310, 588, 380, 24, "#8E5530"),
        path("M1330 760 L1670 760 L2300 1500 L900 1500 Z", "#FFF3A6", 0.18),
        planks_floor(1500, "#C98B55", "#8E5530", "#8E5530"),
        rect(0, 1490, W, 20, "#6B3A1F", opacity=0.35),
        # shelves on the left, a wardrobe on the right, a trunk and a rug on the floor
        shelf(120, 900, 560, "#C98B55", "#8E5530", "#6B3A1F"),
        shelf(120, 900, 930, "#C98B55", "#8E5530", "#6B3A1F"),
        shelf(120, 900, 1300, "#C98B55", "#8E5530", "#6B3A1F"),
        # an open wardrobe: its doors swung out, shelves inside
        rect(2600, 420, 900, 1100, "#B8541A", 20), rect(2640, 460, 820, 1020, "#7A3E1A", 12),
        path("M2600 440 L2380 520 V1440 L2600 1500 Z", "#C9672A"), path("M3500 440 L3720 520 V1440 L3500 1500 Z", "#C9672A"),
        rect(2420, 940, 20, 110, "#FFCC33", 8), rect(3660, 940, 20, 110, "#FFCC33", 8),
        shelf(2640, 3460, 800, "#C98B55", "#8E5530", "#7A3E1A"), shelf(2640, 3460, 1140, "#C98B55", "#8E5530", "#7A3E1A"),
        rect(2600, 1520, 900, 30, "#6B3A1F", opacity=0.3),
        '<ellipse cx="2000" cy="1800" rx="1100" ry="180" fill="#E0462C" opacity="0.55"/>',
        '<ellipse cx="2000" cy="1800" rx="960" ry="140" fill="none" stroke="#FFC15E" stroke-width="16" opacity="0.6"/>',
        rect(1200, 1160, 640, 360, "#8E5530", 24), path("M1200 1200 Q1520 1020 1840 1200 Z", "#A8683C"),
        rect(1200, 1300, 640, 30, "#FFCC33", opacity=0.8), rect(1490, 1290, 60, 80, "#FFCC33", 10),
        rect(3600, 1100, 380, 420, "#A8683C", 18), rect(3600, 1160, 380, 24, "#8E5530"),
        rect(3600, 1300, 380, 24, "#8E5530"),
        rect(1250, 870, 500, 26, "#8E5530", 8), shelf(3620, 3990, 720, "#C98B55", "#8E5530", "#6B3A1F"),
        # crates stacked between the chest and the wardrobe
        rect(1900, 1160, 460, 360, "#A8683C", 10), rect(1960, 830, 360, 330, "#B47A48", 10),
        lines([2020, 2130, 2240], 1160, 1520, "#8E5530", 10), lines([2050, 2160, 2250], 830, 1160, "#8E5530", 10),
        rect(1900, 1160, 460, 24, "#7A3E1A"), rect(1960, 830, 360, 24, "#8E5530"),
    ]
    places = [
        ("shelf", 150, 880, 560), ("bin", 150, 880, 880, 930, "wood"), ("shelf", 150, 880, 1300),
        ("shelf", 1220, 1820, 1165), ("shelf", 2640, 3460, 430), ("shelf", 3610, 3970, 1100),
        ("bin", 2660, 3440, 750, 800, "brown"), ("bin", 2660, 3440, 1090, 1140, "brown"), ("shelf", 2660, 3440, 1470),
        ("shelf", 1260, 1740, 870), ("shelf", 3640, 3970, 720), ("shelf", 1970, 2310, 830), ("shelf", 1910, 2350, 1160),
        ("hang", 660, 1990, 185), ("hang", 2110, 2560, 185), ("hang", 3540, 4000, 185),
        ("bin", 300, 760, 1790, 1890, "wood"), ("bin", 2950, 3450, 1810, 1910, "brown"), ("bin", 180, 520, 1220, 1300, "wood"),
        ("bin", 2700, 3100, 1390, 1470, "brown"), ("bin", 1950, 2350, 1700, 1800, "wood"),
        ("surface", 60, 1540, 4030, 1990),
    ]
    return finish(body, places, light)


def kitchen(light=0):
    body = [rect(0, 0, W, H, "#FFF8EA")]
    for y in range(0, 1300, 110):  # cream tiles with a teal row
        body.append(hlines([y], 0, W, "#FBE6C4", 8))
    body.append(lines(range(0, W, 110), 0, 1300, "#FBE6C4", 8))
    body += [
        rect(0, 620, W, 110, "#8FE0D6", opacity=0.6),
        window(1600, 160, 900, 560, "#8FE0D6", "#FFEBC8", "#FFF6E4"),
        path("M1600 600 Q1800 480 2050 560 Q2300 470 2500 560 V720 H1600 Z", "#8DB261", 0.8),
        path("M1560 130 H2540 V220 Q2050 300 1560 220 Z", "#E0462C"),
        # counters along the back, cupboards above them
        rect(0, 1040, W, 60, "#C98B55"), rect(0, 1100, W, 460, "#3FAFA6"),
        lines(range(0, W, 512), 1110, 1550, "#2A8088", 12),
        "".join(rect(x + 200, 1290, 110, 22, "#FFCC33", 10) for x in range(0, W, 512)),
        rect(0, 1560, W, 40, "#1E6B70"),
        # open cupboards above the counters, with two shelves each
        rect(80, 120, 1300, 440, "#3FAFA6", 20), rect(2720, 120, 1300, 440, "#3FAFA6", 20),
        rect(110, 150, 1240, 380, "#2A8088", 12), rect(2750, 150, 1240, 380, "#2A8088", 12),
        shelf(110, 1350, 330, "#C98B55", "#8E5530", "#2A8088"), shelf(2750, 3990, 330, "#C98B55", "#8E5530", "#2A8088"),
        rect(110, 510, 1240, 24, "#C98B55"), rect(2750, 510, 1240, 24, "#C98B55"),
        shelf(120, 1340, 700, "#C98B55", "#8E5530", "#8E5530"), shelf(2760, 3980, 700, "#C98B55", "#8E5530", "#8E5530"),
        # a checked floor and the table in front
        rect(0, 1600, W, 448, "#F6DDB2"),
    ]
    for row, y in enumerate(range(1600, H, 112)):
        for col, x in enumerate(range(0, W, 224)):
            if (row + col) % 2:
                body.append(rect(x, y, 224, 112, "#E9A45B", opacity=0.45))
    body += [
        rect(900, 1640, 2300, 60, "#C98B55", 12), rect(980, 1700, 70, 348, "#8E5530"), rect(3050, 1700, 70, 348, "#8E5530"),
        rect(860, 1590, 2380, 60, "#E0462C", 10, 0.75),
        "".join(rect(x, 1590, 50, 60, "#FFF8EA", 0, 0.7) for x in range(880, 3230, 100)),
    ]
    places = [
        ("bin", 140, 1320, 650, 700, "wood"), ("shelf", 2780, 3960, 700), ("shelf", 40, 1540, 1040), ("shelf", 2560, 4050, 1040),
        ("shelf", 1560, 2540, 1040), ("shelf", 130, 1330, 330), ("shelf", 2770, 3970, 330), ("bin", 130, 1330, 460, 510, "teal"),
        ("bin", 2770, 3970, 460, 510, "teal"), ("shelf", 1580, 2520, 736),
        ("hang", 620, 1100, 1120), ("hang", 1650, 2500, 1120), ("hang", 3100, 3520, 1120),
        ("bin", 120, 560, 1330, 1430, "teal"), ("bin", 1150, 1550, 1330, 1430, "teal"),
        ("bin", 2620, 3060, 1330, 1430, "teal"), ("bin", 3560, 4000, 1330, 1430, "teal"),
        ("bin", 300, 700, 1880, 1980, "wood"), ("bin", 2600, 2950, 960, 1040, "wood"),
        ("surface", 920, 1590, 3180, 1640), ("surface", 40, 1700, 860, 1990), ("surface", 3240, 1700, 4050, 1990),
        ("surface", 1100, 1800, 3000, 1990),
    ]
    return finish(body, places, light)


def garden(light=0):
    body = [
        '<defs><linearGradient id="garden-sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FE0D6"/>'
        '<stop offset="1" stop-color="#FFEBC8"/></linearGradient></defs>',
        rect(0, 0, W, H, "url(#garden-sky)"),
        '<circle cx="3400" cy="260" r="150" fill="#FFF3A6"/>',
        path("M0 700 Q800 480 1600 640 T3200 600 T4096 620 V2048 H0 Z", "#B4C079"),
        path("M0 860 Q1000 700 2000 820 T4096 780 V2048 H0 Z", "#8DB261"),
        path("M0 1060 Q1200 940 2400 1040 T4096 1000 V2048 H0 Z", "#6E9C52"),
        # the shed, the fence and a path
        rect(300, 420, 900, 640, "#C98B55"), path("M240 440 L750 160 L1260 440 Z", "#E0552B"),
        rect(600, 700, 300, 360, "#8E5530", 10), rect(930, 560, 200, 160, "#8FE0D6", 8),
        lines(range(300, 1200, 90), 440, 1060, "#B47A48", 6),
        "".join(path(f"M{x} 1000 V820 L{x + 40} 780 L{x + 80} 820 V1000 Z", "#FFF8EA", 0.9) for x in range(1300, W, 130)),
        rect(1300, 860, W - 1300, 26, "#FBE6C4"), rect(1300, 950, W - 1300, 26, "#FBE6C4"),
        path("M1700 2048 Q1900 1500 2300 1080 L2500 1080 Q2300 1500 2600 2048 Z", "#F6DDB2"),
        # an old tree behind the fence, with a branch that things hang from
        rect(2440, 480, 110, 600, "#8E5530", 20), rect(2100, 640, 820, 40, "#8E5530", 18),
        '<circle cx="2500" cy="380" r="300" fill="#4C753D"/><circle cx="2230" cy="470" r="200" fill="#6E9C52"/>',
        '<circle cx="2790" cy="460" r="210" fill="#6E9C52"/><circle cx="2560" cy="250" r="170" fill="#8DB261" opacity="0.6"/>',
        # flower beds and bushes
        '<ellipse cx="700" cy="1500" rx="620" ry="260" fill="#8E5530" opacity="0.75"/>',
        '<ellipse cx="3350" cy="1560" rx="680" ry="280" fill="#8E5530" opacity="0.75"/>',
        '<circle cx="1500" cy="1000" r="180" fill="#4C753D"/><circle cx="1680" cy="960" r="150" fill="#4C753D"/>',
        '<circle cx="3950" cy="980" r="220" fill="#4C753D"/><circle cx="3700" cy="1020" r="160" fill="#4C753D"/>',
        rect(2800, 1120, 760, 40, "#C98B55", 10), rect(2800, 1000, 760, 30, "#C98B55", 10),
        rect(2840, 1160, 40, 140, "#8E5530"), rect(3480, 1160, 40, 140, "#8E5530"),
        rect(1340, 160, 30, 740, "#8E5530", 8), rect(3860, 160, 30, 760, "#8E5530", 8),
        '<path d="M1355 180 L3875 180" stroke="#6B3A1F" stroke-width="5"/>',
        rect(960, 720, 200, 40, "#B47A48", 6), shelf(330, 590, 640, "#E9A45B", "#B47A48", "#8E5530"),
        shelf(610, 910, 540, "#E9A45B", "#B47A48", "#8E5530"),
    ]
    places = [
        ("surface", 140, 1330, 1260, 1700), ("surface", 2720, 1380, 3980, 1800), ("surface", 60, 1780, 1640, 1990),
        ("surface", 2600, 1840, 4040, 1990), ("bin", 2820, 3540, 1070, 1120, "wood"), ("surface", 1300, 1100, 2150, 1460),
        ("surface", 2450, 1200, 2780, 1700), ("surface", 340, 1090, 1240, 1290),
        ("hang", 1400, 2060, 180), ("hang", 2960, 3830, 180), ("hang", 2130, 2890, 680),
        ("surface", 1640, 1500, 2700, 1990), ("shelf", 965, 1160, 720), ("shelf", 340, 580, 640), ("shelf", 620, 900, 540),
        ("bin", 1000, 1400, 1620, 1720, "green"), ("bin", 200, 1000, 1280, 1330, "green"), ("bin", 2900, 3300, 1700, 1800, "wood"), ("bin", 300, 700, 1850, 1950, "green"),
    ]
    return finish(body, places, light)


def harbour(light=0):
    body = [
        '<defs><linearGradient id="harbour-sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F29C7E"/>'
        '<stop offset="0.6" stop-color="#FFD8A6"/><stop offset="1" stop-color="#FFEBC8"/></linearGradient>'
        '<linearGradient id="harbour-sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3FAFA6"/>'
        '<stop offset="1" stop-color="#1A5F66"/></linearGradient></defs>',
        rect(0, 0, W, 900, "url(#harbour-sky)"), '<circle cx="900" cy="760" r="200" fill="#FFF3A6" opacity="0.9"/>',
        rect(0, 760, W, 1288, "url(#harbour-sea)"),
        hlines(range(800, 1200, 60), 0, W, "#8FE0D6", 6).replace("/>", ' opacity="0.35"/>'),
        # a lighthouse and boats far out
        path("M3300 760 L3340 300 H3440 L3480 760 Z", "#FFF8EA"), rect(3320, 420, 150, 60, "#E0462C"),
        rect(3320, 600, 150, 60, "#E0462C"), rect(3330, 240, 120, 70, "#FFCC33"), path("M3310 240 L3390 180 L3470 240 Z", "#E0462C"),
        path("M1100 760 L1400 760 L1360 800 H1140 Z", "#8E5530", 0.8), path("M1250 745 V590 L1370 745 Z", "#FFF8EA", 0.8),
        path("M2500 780 L2700 780 L2670 810 H2530 Z", "#8E5530", 0.8), path("M2600 770 V660 L2680 770 Z", "#FFF8EA", 0.8),
        # a fishing boat moored at the quay: hull, deck, cabin, mast and boom
        rect(1900, 400, 30, 570, "#8E5530", 8), rect(1900, 560, 840, 22, "#8E5530", 8),
        path("M1540 940 H2800 Q2760 1160 2560 1190 H1760 Q1600 1160 1540 940 Z", "#E0552B"),
        path("M1560 1010 H2780 L2770 1050 H1572 Z", "#FFF8EA", 0.9), rect(1540, 930, 1260, 34, "#B8541A", 10),
        rect(2300, 790, 260, 150, "#FFF8EA", 10), rect(2340, 820, 70, 60, "#3FAFA6", 8), rect(2450, 820, 70, 60, "#3FAFA6", 8),
        rect(2280, 776, 300, 26, "#1E6B70", 8),
        "".join(f'<circle cx="{x}" cy="1100" r="30" fill="#FFF8EA"/><circle cx="{x}" cy="1100" r="18" fill="#3FAFA6"/>'
                for x in (1800, 2000, 2200, 2400)),
        # the quay: stone wall, plank deck, posts, crates and barrels
        rect(0, 1180, W, 120, "#A8A29A"), lines(range(0, W, 220), 1180, 1300, "#8E877E", 8),
        planks_floor(1300, "#C98B55", "#8E5530", "#8E5530"),
        "".join(rect(x, 1040, 90, 300, "#8E5530", 12) for x in (200, 1400, 2700, 3900)),
        "".join(rect(x - 10, 1030, 110, 30, "#6B3A1F", 10) for x in (200, 1400, 2700, 3900)),
        rect(500, 1000, 520, 380, "#E9A45B", 12), lines([630, 760, 890], 1000, 1380, "#C98B55", 10),
        rect(1060, 1100, 360, 280, "#C98B55", 12), lines([1180, 1300], 1100, 1380, "#8E5530", 10),
        '<ellipse cx="3200" cy="1250" rx="170" ry="220" fill="#B8541A"/>',
        hlines([1150, 1350], 3030, 3370, "#6B3A1F", 14),
        '<ellipse cx="3560" cy="1280" rx="150" ry="190" fill="#C9672A"/>',
        rect(150, 150, 34, 1050, "#8E5530", 10), rect(1480, 150, 34, 1030, "#8E5530", 10),
        '<path d="M167 180 H1497 M167 420 H1497" fill="none" stroke="#6B3A1F" stroke-width="5"/>',
        rect(2800, 560, 30, 640, "#8E5530", 10), rect(3960, 560, 30, 640, "#8E5530", 10),
        '<path d="M2815 600 L3975 600" stroke="#6B3A1F" stroke-width="5"/>',
    ]
    places = [
        ("shelf", 520, 1000, 1000), ("shelf", 1080, 1400, 1100), ("surface", 60, 1330, 4040, 1990),
        ("hang", 230, 1440, 180), ("hang", 230, 1440, 420), ("hang", 2860, 3940, 600), ("bin", 1580, 2280, 880, 930, "red"), ("shelf", 2300, 2560, 778),
        ("hang", 1950, 2720, 582), ("bin", 2580, 2780, 880, 930, "red"), ("shelf", 3050, 3350, 1040), ("shelf", 3420, 3700, 1090),
        ("bin", 600, 1000, 1800, 1900, "teal"), ("bin", 2900, 3300, 1820, 1920, "blue"), ("bin", 1800, 2200, 1650, 1750, "wood"),
    ]
    return finish(body, places, light)


def library(light=0):
    body = [rect(0, 0, W, H, "#F6CF98")]
    body.append(lines(range(0, W, 120), 0, 1560, "#F1C389", 40))
    body += [
        window(1700, 180, 700, 760, "#2A8088", "#8FE0D6", "#8E5530"),
        '<circle cx="2200" cy="360" r="60" fill="#FFF3A6"/>',
        path("M1640 150 Q1700 600 1600 1000 H1560 V130 Z", "#A8321E"), path("M2460 150 Q2400 600 2500 1000 H2540 V130 Z", "#A8321E"),
    ]
    spines = ["#A8321E", "#1E6B70", "#E28A10", "#4C753D", "#6A4284", "#2F5F96", "#B8541A"]
    for x0, x1 in ((80, 1480), (2620, 4020)):
        body.append(rect(x0 - 40, 60, x1 - x0 + 80, 1500, "#8E5530", 16))
        body.append(rect(x0, 100, x1 - x0, 1420, "#6B3A1F"))
        for i, y in enumerate((420, 760, 1100, 1440)):
            body.append(book_spines(x0 + 10, x1 - 10 - (i * 137) % 500, y, spines, x0 + y))
            body.append(rect(x0 - 20, y, x1 - x0 + 40, 36, "#C98B55", 6))
    body += [
        rect(0, 1560, W, 488, "#8E5530"), hlines(range(1620, H, 70), 0, W, "#6B3A1F", 5).replace("/>", ' opacity="0.5"/>'),
        '<ellipse cx="2050" cy="1840" rx="1300" ry="170" fill="#1E6B70" opacity="0.8"/>',
        '<ellipse cx="2050" cy="1840" rx="1150" ry="130" fill="none" stroke="#FFCC33" stroke-width="14" opacity="0.7"/>',
        rect(1560, 1200, 980, 60, "#C98B55", 14), rect(1600, 1260, 900, 300, "#8E5530", 10),
        rect(1630, 1280, 840, 262, "#5A2E14", 8), shelf(1630, 2470, 1400, "#C98B55", "#8E5530", "#5A2E14"),
        rect(1540, 130, 1020, 26, "#8E5530", 12), rect(1690, 946, 720, 30, "#C98B55", 8),
    ]
    places = [
        ("bin", 100, 1460, 370, 420, "brown"), ("shelf", 100, 1460, 760), ("bin", 100, 1460, 1050, 1100, "brown"), ("shelf", 100, 1460, 1440),
        ("shelf", 2640, 4000, 420), ("bin", 2640, 4000, 710, 760, "brown"), ("shelf", 2640, 4000, 1100), ("bin", 2640, 4000, 1390, 1440, "brown"),
        ("shelf", 1580, 2520, 1200), ("surface", 60, 1640, 4040, 1990),
        ("shelf", 1650, 2450, 1400), ("shelf", 1650, 2450, 1542), ("shelf", 1700, 2400, 946), ("hang", 1600, 2500, 156),
        ("bin", 300, 700, 1830, 1930, "brown"), ("bin", 3300, 3700, 1830, 1930, "red"), ("bin", 2000, 2400, 1760, 1860, "wood"),
        ("bin", 1700, 2100, 1460, 1542, "brown"),
    ]
    return finish(body, places, light)


def workshop(light=0):
    body = [rect(0, 0, W, H, "#E9A45B"), lines(range(0, W, 240), 0, 1300, "#C98B55", 10)]
    # a pegboard over the bench
    body.append(rect(700, 170, 2700, 790, "#F6DDB2", 12))
    body.append("".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#C98B55"/>'
                        for x in range(760, 3360, 80) for y in range(250, 940, 80)))
    body += [
        shelf(760, 3340, 560, "#C98B55", "#8E5530", "#8E5530"), shelf(760, 3340, 900, "#C98B55", "#8E5530", "#8E5530"),
        rect(760, 182, 2580, 16, "#8E5530", 8),
        window(120, 160, 440, 560, "#8FE0D6", "#FFEBC8", "#8E5530"),
        window(3560, 160, 420, 560, "#8FE0D6", "#FFEBC8", "#8E5530"),
        shelf(80, 620, 1000, "#C98B55", "#8E5530", "#6B3A1F"), shelf(3500, 4040, 1000, "#C98B55", "#8E5530", "#6B3A1F"),
        # the workbench
        rect(500, 1100, 3100, 90, "#B8541A", 12), rect(540, 1190, 3020, 360, "#8E5530"),
        rect(600, 1230, 900, 140, "#A8683C", 8), rect(2600, 1230, 900, 140, "#A8683C", 8),
        rect(1010, 1290, 80, 20, "#FFCC33", 8), rect(3010, 1290, 80, 20, "#FFCC33", 8),
        rect(1560, 1210, 1000, 340, "#5A2E14", 8), shelf(1560, 2560, 1370, "#C98B55", "#8E5530", "#5A2E14"),
        rect(0, 1550, W, 498, "#D8D4CC"), hlines(range(1600, H, 90), 0, W, "#A8A29A", 5).replace("/>", ' opacity="0.5"/>'),
        '<ellipse cx="2100" cy="1800" rx="900" ry="120" fill="#F6DDB2" opacity="0.8"/>',
        rect(3700, 1300, 300, 260, "#5B9BD5", 16), rect(3700, 1350, 300, 24, "#2F5F96"),
    ]
    places = [
        ("shelf", 100, 600, 1000), ("shelf", 3520, 4020, 1000), ("shelf", 800, 3300, 560), ("bin", 800, 3300, 850, 900, "brown"),
        ("hang", 780, 3320, 184), ("hang", 120, 600, 760), ("hang", 3540, 4000, 760),
        ("bin", 520, 3580, 1050, 1100, "brown"), ("surface", 60, 1620, 4040, 1990),
        ("surface", 40, 1500, 480, 1560), ("surface", 3620, 1500, 4050, 1560),
        ("shelf", 1580, 2540, 1370), ("shelf", 1580, 2540, 1548),
        ("bin", 700, 1150, 1820, 1920, "steel"), ("bin", 2900, 3350, 1830, 1930, "red"), ("bin", 200, 550, 920, 1000, "red"),
        ("bin", 1900, 2300, 1700, 1800, "blue"),
    ]
    return finish(body, places, light)


def bedroom(light=0):
    body = [rect(0, 0, W, H, "#FBE6C4"), lines(range(60, W, 160), 0, 1540, "#F6DDB2", 50),
            rect(0, 1060, W, 24, "#E9A45B"),
            window(1500, 260, 800, 600, "#8FE0D6", "#FFEBC8", "#FFF6E4"),
            path("M1440 210 Q1520 600 1400 1000 H1330 V200 Z", "#3FAFA6"), path("M2360 210 Q2280 600 2400 1000 H2470 V200 Z", "#3FAFA6"),
            rect(1300, 172, 1200, 24, "#8E5530", 10)]
    body += [shelf(180, 920, 520, "#E9A45B", "#C98B55", "#8E5530"), shelf(180, 920, 860, "#E9A45B", "#C98B55", "#8E5530"),
             rect(0, 1540, W, 508, "#C98B55"), hlines(range(1600, H, 80), 0, W, "#8E5530", 5).replace("/>", ' opacity="0.5"/>'),
             '<ellipse cx="1900" cy="1800" rx="900" ry="150" fill="#A070B8" opacity="0.55"/>',
             # the dresser with two drawers pulled out
             rect(130, 1180, 900, 380, "#E9A45B", 14), rect(130, 1180, 900, 30, "#FFC15E", 10),
             rect(160, 1460, 840, 80, "#C98B55", 8),
             # the bed: headboard, mattress, blanket
             rect(2400, 860, 1120, 420, "#8E5530", 30), rect(2380, 1240, 1160, 120, "#FFF8EA", 20),
             rect(2380, 1300, 1160, 240, "#5B9BD5", 16), hlines([1380, 1460], 2400, 3520, "#A9D4F5", 12),
             rect(2420, 1540, 40, 40, "#6B3A1F"), rect(3460, 1540, 40, 40, "#6B3A1F"),
             # a night stand and coat hooks
             rect(3620, 1250, 340, 310, "#C98B55", 12), rect(3650, 1330, 280, 24, "#8E5530"),
             rect(3600, 480, 420, 30, "#8E5530", 10), shelf(3580, 4000, 860, "#E9A45B", "#C98B55", "#8E5530"),
             rect(1460, 1250, 880, 300, "#E9A45B", 14), rect(1460, 1250, 880, 26, "#FFC15E", 10)]
    places = [
        ("bin", 200, 900, 470, 520, "wood"), ("bin", 200, 900, 810, 860, "wood"), ("shelf", 1460, 2340, 896), ("bin", 160, 1000, 1130, 1180, "wood"),
        ("shelf", 3630, 3950, 1250), ("shelf", 2420, 3500, 860), ("surface", 2450, 1260, 3450, 1300),
        ("shelf", 3600, 3990, 860), ("hang", 1320, 2480, 182), ("hang", 3620, 4000, 495), ("hang", 2500, 3400, 1090),
        ("bin", 180, 560, 1330, 1430, "wood"), ("bin", 600, 980, 1330, 1430, "wood"),
        ("bin", 1300, 1800, 1820, 1920, "red"), ("bin", 3000, 3400, 1800, 1900, "blue"), ("surface", 60, 1580, 4030, 1990),
        ("shelf", 1480, 2320, 1250), ("bin", 1600, 2200, 1400, 1500, "plum"),
    ]
    return finish(body, places, light)


def greenhouse(light=0):
    body = ['<defs><linearGradient id="greenhouse-sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FE0D6"/>'
            '<stop offset="1" stop-color="#FFEBC8"/></linearGradient></defs>',
            rect(0, 0, W, H, "url(#greenhouse-sky)"),
            path("M0 900 Q1000 700 2000 860 T4096 820 V1500 H0 Z", "#B4C079", 0.8),
            lines(range(0, W + 1, 512), 0, 1500, "#FFF8EA", 26), hlines([160, 560, 1000], 0, W, "#FFF8EA", 20),
            rect(0, 0, W, 1500, "#FFFFFF", opacity=0.12), rect(0, 1500, W, 548, "#F6DDB2"),
            hlines(range(1560, H, 90), 0, W, "#E9A45B", 5).replace("/>", ' opacity="0.5"/>')]
    # staging benches: three tiers on the left and right, a potting bench in the middle
    for x0, x1 in ((80, 1380), (2720, 4020)):
        for y in (620, 1000, 1380):
            body.append(rect(x0, y, x1 - x0, 30, "#C98B55", 8))
            body.append(rect(x0, y + 30, x1 - x0, 14, "#8E5530", 4))
        body += [rect(x0 + 20, 620, 30, 900, "#8E5530"), rect(x1 - 50, 620, 30, 900, "#8E5530")]
    body += [rect(1500, 1200, 1100, 50, "#C98B55", 10), rect(1540, 1250, 40, 300, "#8E5530"), rect(2520, 1250, 40, 300, "#8E5530"),
             rect(1560, 1400, 980, 24, "#C98B55"), rect(1460, 150, 1180, 24, "#8E5530", 10),
             shelf(1500, 2600, 760, "#C98B55", "#8E5530", "#8E5530")]
    places = [
        ("bin", 100, 1360, 570, 620, "green"), ("bin", 100, 1360, 950, 1000, "green"), ("shelf", 100, 1360, 1380),
        ("shelf", 2740, 4000, 620), ("bin", 2740, 4000, 950, 1000, "green"), ("shelf", 2740, 4000, 1380),
        ("shelf", 1520, 2580, 1200), ("shelf", 1580, 2520, 1400), ("shelf", 1520, 2580, 760), ("hang", 1480, 2620, 160), ("hang", 300, 1200, 170),
        ("hang", 2900, 3800, 170), ("bin", 1650, 2050, 1100, 1200, "green"), ("bin", 2150, 2500, 1100, 1200, "wood"),
        ("bin", 300, 760, 1820, 1920, "green"), ("bin", 3200, 3700, 1830, 1930, "brown"),
        ("surface", 60, 1560, 4030, 1990),
    ]
    return finish(body, places, light)


def market(light=0):
    body = ['<defs><linearGradient id="market-sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FE0D6"/>'
            '<stop offset="1" stop-color="#FFEBC8"/></linearGradient></defs>',
            rect(0, 0, W, H, "url(#market-sky)"),
            # houses across the square
            rect(0, 260, 900, 900, "#F6DDB2"), rect(900, 340, 800, 820, "#E9A45B"), rect(1700, 220, 900, 940, "#FFF8EA"),
            rect(2600, 320, 800, 840, "#F6DDB2"), rect(3400, 260, 696, 900, "#E9A45B"),
            "".join(rect(x, y, 120, 160, "#3FAFA6", 8, 0.7) for x in range(120, W, 300) for y in (380,)),
            rect(0, 1160, W, 888, "#D8D4CC"), hlines(range(1200, H, 70), 0, W, "#A8A29A", 5).replace("/>", ' opacity="0.6"/>'),
            rect(0, 100, 30, 500, "#8E5530"), rect(W - 30, 100, 30, 500, "#8E5530"),
            '<path d="M0 130 H4096" stroke="#6B3A1F" stroke-width="6"/>']
    for x0, x1, colour in ((60, 1320, "#E0462C"), (1420, 2680, "#2FA39B"), (2780, 4040, "#F7962F")):
        body.append(rect(x0, 560, x1 - x0, 40, "#8E5530", 8))
        stripes = "".join(rect(x, 600, 70, 160, colour if (x // 70) % 2 else "#FFF8EA") for x in range(x0, x1, 70))
        body.append(stripes + path(f"M{x0} 760 " + "".join(f"Q{x + 35} 820 {x + 70} 760 " for x in range(x0, x1 - 69, 70)) +
                                   f"V760 Z", colour))
        body += [rect(x0 + 20, 600, 30, 1000, "#8E5530"), rect(x1 - 50, 600, 30, 1000, "#8E5530"),
                 rect(x0, 1280, x1 - x0, 50, "#C98B55", 10), rect(x0 + 20, 1330, x1 - x0 - 40, 260, "#A8683C", 10),
                 shelf(x0 + 60, x1 - 60, 1000, "#C98B55", "#8E5530", "#8E5530")]
    places = [
        ("hang", 100, 1280, 600), ("hang", 1460, 2640, 600), ("hang", 2820, 4000, 600),
        ("bin", 100, 1280, 950, 1000, "wood"), ("bin", 1460, 2640, 950, 1000, "wood"), ("shelf", 2820, 4000, 1000),
        ("bin", 100, 560, 1180, 1280, "wood"), ("bin", 760, 1280, 1180, 1280, "green"),
        ("bin", 1460, 1960, 1180, 1280, "wood"), ("bin", 2140, 2640, 1180, 1280, "red"),
        ("bin", 2820, 3320, 1180, 1280, "wood"), ("bin", 3500, 4000, 1180, 1280, "blue"),
        ("shelf", 580, 740, 1280), ("shelf", 1980, 2120, 1280), ("shelf", 3340, 3480, 1280),
        ("shelf", 60, 4040, 560), ("surface", 60, 1580, 4030, 1990), ("hang", 60, 4040, 130),
    ]
    return finish(body, places, light)


def railway(light=0):
    body = [rect(0, 0, W, H, "#F6CF98"), rect(0, 0, W, 150, "#1A5F66"),
            lines(range(200, W, 700), 150, 1200, "#1E6B70", 40),
            rect(0, 150, W, 30, "#15505A"),
            # the station wall with its arched windows and a poster board
            "".join(rect(x, 380, 360, 520, "#8FE0D6", 160, 0.8) + rect(x, 900, 360, 30, "#E9A45B") for x in (330, 1030, 2730, 3430)),
            rect(1560, 300, 980, 620, "#8E5530", 16), rect(1600, 340, 900, 540, "#FFF8EA", 10),
            rect(1640, 380, 380, 220, "#E0552B", 6), rect(2080, 380, 380, 460, "#3FAFA6", 6), rect(1640, 640, 380, 200, "#FFCC33", 6),
            rect(0, 392, W, 16, "#1E6B70"),
            rect(0, 1200, W, 60, "#A8A29A"), rect(0, 1260, W, 300, "#D8D4CC"),
            hlines(range(1300, 1560, 60), 0, W, "#A8A29A", 4).replace("/>", ' opacity="0.6"/>'),
            rect(0, 1560, W, 300, "#D8D4CC"), hlines(range(1600, 1860, 60), 0, W, "#A8A29A", 4).replace("/>", ' opacity="0.6"/>'),
            rect(0, 1850, W, 30, "#FFCC33"), rect(0, 1880, W, 168, "#6F6A64"),
            "".join(rect(x, 1900, 80, 148, "#8E5530", 4) for x in range(0, W, 180)),
            rect(0, 1930, W, 24, "#D8D4CC"), rect(0, 2010, W, 24, "#D8D4CC"),
            # benches, a luggage trolley and a ticket counter shelf
            rect(380, 1120, 700, 40, "#3FAFA6", 10), rect(380, 1040, 700, 30, "#3FAFA6", 10),
            rect(420, 1160, 30, 120, "#1E6B70"), rect(1010, 1160, 30, 120, "#1E6B70"),
            rect(3000, 1120, 700, 40, "#3FAFA6", 10), rect(3000, 1040, 700, 30, "#3FAFA6", 10),
            rect(3040, 1160, 30, 120, "#1E6B70"), rect(3630, 1160, 30, 120, "#1E6B70"),
            rect(1700, 1330, 700, 40, "#8E5530", 10), '<circle cx="1780" cy="1420" r="40" fill="#6B3A1F"/>',
            '<circle cx="2320" cy="1420" r="40" fill="#6B3A1F"/>',
            shelf(1600, 2500, 1000, "#C98B55", "#8E5530", "#8E5530")]
    places = [
        ("hang", 60, 4040, 180), ("hang", 60, 4040, 400), ("bin", 320, 700, 850, 900, "wood"), ("bin", 1020, 1400, 850, 900, "wood"), ("bin", 2720, 3100, 850, 900, "wood"),
        ("bin", 3420, 3800, 850, 900, "wood"), ("bin", 1620, 2480, 950, 1000, "brown"), ("bin", 400, 1060, 1070, 1120, "teal"), ("bin", 3020, 3680, 1070, 1120, "teal"),
        ("bin", 1720, 2380, 1230, 1330, "brown"), ("surface", 40, 1300, 4050, 1848),
        ("bin", 300, 800, 1640, 1740, "wood"), ("bin", 3300, 3800, 1660, 1760, "red"), ("bin", 2600, 3000, 1480, 1580, "brown"),
    ]
    return finish(body, places, light)


SETS = {"attic": attic, "kitchen": kitchen, "garden": garden, "harbour": harbour, "library": library,
        "workshop": workshop, "bedroom": bedroom, "greenhouse": greenhouse, "market": market, "railway": railway}
