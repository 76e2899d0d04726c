"""The scene sets: the room or landscape behind the clutter of each scene, drawn as flat shapes without
outlines (far things have none), and the places where the composer heaps objects.

A set gives its SVG body (4096 x 2048, y down) and its places: ("pile", x0, y0, x1, y1) is an area where objects
lie scattered and overlapping, ("shelf", x0, x1, y) a line that objects stand on, ("hang", x0, x1, y) a line or
beam that decoys hang from on strings (targets never hang: their string would have to be in the background).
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


def attic():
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
        ("shelf", 150, 880, 560), ("shelf", 150, 880, 930), ("shelf", 150, 880, 1300),
        ("shelf", 1220, 1820, 1165), ("shelf", 2640, 3460, 430), ("shelf", 3610, 3970, 1100),
        ("shelf", 2660, 3440, 800), ("shelf", 2660, 3440, 1140), ("shelf", 2660, 3440, 1470),
        ("pile", 80, 1560, 4010, 1960), ("pile", 1250, 1330, 1800, 1500), ("pile", 3620, 1180, 3960, 1480),
        ("pile", 40, 1380, 1180, 1540), ("shelf", 1260, 1740, 870), ("shelf", 3640, 3970, 720),
        ("shelf", 1970, 2310, 830), ("shelf", 1910, 2350, 1160), ("pile", 1920, 1220, 2340, 1500),
        ("hang", 660, 1990, 250), ("hang", 2110, 2560, 250), ("hang", 3540, 4000, 250),
    ]
    return "".join(body), places


def kitchen():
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
        ("shelf", 140, 1320, 700), ("shelf", 2780, 3960, 700), ("shelf", 40, 1540, 1040), ("shelf", 2560, 4050, 1040),
        ("pile", 60, 800, 1540, 1030), ("pile", 2560, 800, 4040, 1030), ("pile", 920, 1480, 3180, 1630),
        ("pile", 40, 1700, 860, 1990), ("pile", 3240, 1700, 4050, 1990), ("pile", 1600, 800, 2500, 1030),
        ("shelf", 130, 1330, 330), ("shelf", 2770, 3970, 330), ("shelf", 130, 1330, 510), ("shelf", 2770, 3970, 510),
        ("shelf", 1580, 2520, 736), ("shelf", 900, 3200, 1600), ("pile", 1100, 1780, 3000, 1990),
    ]
    return "".join(body), places


def garden():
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
        rect(1340, 380, 30, 520, "#8E5530", 8), rect(3860, 360, 30, 560, "#8E5530", 8),
        '<path d="M1355 400 L3875 380" stroke="#6B3A1F" stroke-width="5"/>',
        rect(960, 720, 200, 40, "#B47A48", 6), shelf(330, 590, 640, "#E9A45B", "#B47A48", "#8E5530"),
    ]
    places = [
        ("pile", 140, 1300, 1260, 1720), ("pile", 2720, 1340, 3980, 1800), ("pile", 60, 1760, 1640, 1990),
        ("pile", 2600, 1820, 4040, 1990), ("shelf", 2820, 3540, 1120), ("pile", 1300, 1060, 2150, 1460),
        ("pile", 2450, 1180, 2780, 1700), ("pile", 340, 1070, 1240, 1290), ("hang", 1400, 2060, 392), ("hang", 2960, 3830, 388), ("hang", 2130, 2890, 680),
        ("pile", 1640, 1480, 2700, 1990),
        ("shelf", 965, 1160, 720), ("shelf", 340, 580, 640),
    ]
    return "".join(body), places


def harbour():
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
        rect(150, 300, 34, 900, "#8E5530", 10), rect(1480, 280, 34, 900, "#8E5530", 10),
        '<path d="M167 330 Q830 420 1497 310" fill="none" stroke="#6B3A1F" stroke-width="5"/>',
        rect(2800, 560, 30, 640, "#8E5530", 10), rect(3960, 560, 30, 640, "#8E5530", 10),
        '<path d="M2815 600 L3975 600" stroke="#6B3A1F" stroke-width="5"/>',
    ]
    places = [
        ("shelf", 520, 1000, 1000), ("shelf", 1080, 1400, 1100), ("pile", 60, 1400, 4040, 1980),
        ("pile", 1460, 1270, 4040, 1420), ("pile", 40, 1270, 480, 1420),
        ("hang", 230, 1440, 372), ("hang", 2860, 3940, 600), ("shelf", 1580, 2280, 930), ("shelf", 2300, 2560, 778),
        ("hang", 1950, 2720, 582), ("shelf", 2580, 2780, 930), ("shelf", 3050, 3350, 1040), ("shelf", 3420, 3700, 1090),
    ]
    return "".join(body), places


def library():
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
        ("shelf", 100, 1460, 420), ("shelf", 100, 1460, 760), ("shelf", 100, 1460, 1100), ("shelf", 100, 1460, 1440),
        ("shelf", 2640, 4000, 420), ("shelf", 2640, 4000, 760), ("shelf", 2640, 4000, 1100), ("shelf", 2640, 4000, 1440),
        ("shelf", 1580, 2520, 1200), ("pile", 60, 1620, 4040, 1990), ("pile", 1620, 1000, 2480, 1190),
        ("shelf", 1650, 2450, 1400), ("shelf", 1650, 2450, 1542), ("shelf", 1700, 2400, 946), ("hang", 1600, 2500, 156),
    ]
    return "".join(body), places


def workshop():
    body = [rect(0, 0, W, H, "#E9A45B"), lines(range(0, W, 240), 0, 1300, "#C98B55", 10)]
    # a pegboard over the bench
    body.append(rect(700, 200, 2700, 760, "#F6DDB2", 12))
    body.append("".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#C98B55"/>'
                        for x in range(760, 3360, 80) for y in range(250, 940, 80)))
    body += [
        shelf(760, 3340, 560, "#C98B55", "#8E5530", "#8E5530"), shelf(760, 3340, 900, "#C98B55", "#8E5530", "#8E5530"),
        rect(760, 218, 2580, 16, "#8E5530", 8),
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
        ("shelf", 100, 600, 1000), ("shelf", 3520, 4020, 1000), ("shelf", 800, 3300, 560), ("shelf", 800, 3300, 900),
        ("hang", 780, 3320, 230), ("hang", 120, 600, 760), ("hang", 3540, 4000, 760),
        ("shelf", 520, 3580, 1100), ("pile", 560, 1000, 3560, 1095), ("pile", 60, 1600, 4040, 1990),
        ("pile", 40, 1380, 480, 1560), ("pile", 3620, 1420, 4050, 1560),
        ("shelf", 1580, 2540, 1370), ("shelf", 1580, 2540, 1548),
    ]
    return "".join(body), places


SETS = {"attic": attic, "kitchen": kitchen, "garden": garden, "harbour": harbour, "library": library,
        "workshop": workshop}
