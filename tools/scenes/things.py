"""Drawn kinds: objects made from a few archetypes (a bottle, a jar, a basket...) in the house style.

A kind is "Name:archetype:colour" or "Name:archetype:colour:second": the archetype draws the shape, the colours
are families of library.FAMILIES (or the fixed wood, steel, cream, brown, white, natural ones), and the name
seeds the proportions and the details, so two kinds of one archetype differ in shape as well as colour. Every
kind is drawn as an SVG of its own, with the brown outline, flat fills and a white gloss of assets/ART.md.
"""

import random

import library

OUTLINE = "#6B3A1F"
FIXED = {
    "wood": ("#E9A45B", "#C98B55", "#8E5530"),
    "steel": ("#D8D4CC", "#A8A29A", "#6F6A64"),
    "cream": ("#FFF8EA", "#FBE6C4", "#E9A45B"),
    "brown": ("#C98B55", "#8E5530", "#6B3A1F"),
    "white": ("#FFFFFF", "#FFF6E4", "#D8D4CC"),
    "leaf": ("#C9D98A", "#8DB261", "#4C753D"),
    "tomato": ("#FF8A5C", "#E0462C", "#A8321E"),
    "sun": ("#FFF3A6", "#FFCC33", "#E28A10"),
    "sand": ("#FFF8EA", "#F6DDB2", "#C98B55"),
}
GLOSS = 'stroke="#FFFFFF" stroke-opacity="0.5" fill="none"'


def colour(name):
    return library.FAMILIES.get(name) or FIXED[name]


def n(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def rr(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" fill="{fill}"{extra}/>'


def el(cx, cy, rx, ry, fill, extra=""):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{fill}"{extra}/>'


def pa(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}"{extra}/>'


def gloss(x0, y0, x1, y1, width=8):
    return f'<path d="M{n(x0)} {n(y0)} L{n(x1)} {n(y1)}" {GLOSS} stroke-width="{width}"/>'


# ---- archetypes: each returns (width, height, inner svg) ----

def bottle(r, a, b):
    w, h = r.randint(70, 110), r.randint(170, 230)
    neck = w * r.uniform(0.28, 0.42)
    shoulder = h * r.uniform(0.3, 0.5)
    x0, x1, cx = 8, w - 8, w / 2
    out = [rr(cx - neck / 2 - 4, 8, neck + 8, 26, 6, b[1]),
           pa(f"M{n(cx - neck / 2)} 32 V{n(shoulder - 20)} Q{x0} {n(shoulder)} {x0} {n(shoulder + 30)} V{h - 20} "
              f"Q{x0} {h - 8} {x0 + 14} {h - 8} H{x1 - 14} Q{x1} {h - 8} {x1} {h - 20} V{n(shoulder + 30)} "
              f"Q{x1} {n(shoulder)} {n(cx + neck / 2)} {n(shoulder - 20)} V32 Z", a[1])]
    if r.random() < 0.7:
        out.append(rr(x0 + 6, n(shoulder + 40), x1 - x0 - 12, n((h - shoulder) * 0.35), 6, FIXED["cream"][0], ' stroke-width="4"'))
    out.append(gloss(x0 + 12, shoulder + 30, x0 + 12, h - 26))
    return w, h, out


def jar(r, a, b):
    w, h = r.randint(110, 160), r.randint(120, 180)
    lid = r.randint(22, 34)
    out = [rr(14, 10, w - 28, lid, 8, b[1]),
           pa(f"M18 {10 + lid} H{w - 18} Q{w - 8} {lid + 24} {w - 8} {lid + 44} V{h - 24} Q{w - 8} {h - 8} {w - 26} {h - 8} "
              f"H26 Q8 {h - 8} 8 {h - 24} V{lid + 44} Q8 {lid + 24} 18 {10 + lid} Z", a[0 if r.random() < 0.5 else 1])]
    if r.random() < 0.6:
        out.append(rr(22, (h + lid) / 2, w - 44, (h - lid) * 0.35, 6, FIXED["cream"][0], ' stroke-width="4"'))
        out.append(f'<path d="M34 {n((h + lid) / 2 + 16)} H{w - 34}" stroke="{b[2]}" stroke-width="5"/>')
    else:
        for i in range(3):
            out.append(el(w * (0.3 + 0.2 * i), h * 0.62 + (i % 2) * 18, 12, 12, b[1], ' stroke-width="4"'))
    out.append(gloss(22, lid + 46, 22, h - 30))
    return w, h, out


def tin(r, a, b):
    w, h = r.randint(100, 150), r.randint(110, 170)
    out = [rr(8, 14, w - 16, h - 24, 10, a[1]), el(w / 2, 16, w / 2 - 8, 10, a[0])]
    for y in (0.35, 0.7)[: r.randint(1, 2)]:
        out.append(rr(8, h * y, w - 16, 18, 0, b[1], ' stroke-width="4"'))
    if r.random() < 0.5:
        out.append(el(w / 2, h * 0.55, w * 0.18, w * 0.18, FIXED["cream"][0], ' stroke-width="4"'))
    out.append(gloss(22, 36, 22, h - 24))
    return w, h, out


def box(r, a, b):
    w, h = r.randint(130, 200), r.randint(90, 150)
    lid = r.randint(20, 34)
    out = [rr(10, lid + 4, w - 20, h - lid - 12, 6, a[1]), rr(6, 8, w - 12, lid, 6, a[0])]
    kind = r.randrange(3)
    if kind == 0:
        out.append(rr(w / 2 - 12, 8, 24, h - 16, 0, b[1], ' stroke-width="4"'))
    elif kind == 1:
        out.append(rr(w * 0.3, h * 0.5, w * 0.4, h * 0.25, 5, FIXED["cream"][0], ' stroke-width="4"'))
    else:
        out.append(f'<path d="M18 {n(h * 0.62)} H{w - 18}" stroke="{b[1]}" stroke-width="10"/>')
    out.append(gloss(16, 16, w - 20, 16, 6))
    return w, h, out


def book(r, a, b):
    w, h = r.randint(120, 170), r.randint(150, 210)
    out = [rr(8, 10, w - 16, h - 18, 8, FIXED["cream"][0]), rr(8, 8, w - 24, h - 24, 8, a[1]),
           rr(8, 8, 24, h - 24, 6, a[2])]
    out.append(rr(44, h * 0.25, w - 72, h * 0.18, 4, b[0], ' stroke-width="4"'))
    if r.random() < 0.5:
        out.append(el(w * 0.58, h * 0.62, 18, 18, b[1], ' stroke-width="4"'))
    out.append(gloss(44, 20, w - 30, 20, 6))
    return w, h, out


def round_(r, a, b):
    d = r.randint(100, 150)
    w, h = d, d + 24
    out = [el(d / 2, h / 2 + 10, d / 2 - 8, d / 2 - 10, a[1])]
    style = r.randrange(4)
    if style == 0:
        out += [f'<path d="M{d / 2} {n(h / 2 - d / 2 + 22)} Q{d / 2 + 4} 10 {d / 2 + 12} 6" fill="none" stroke-width="6"/>',
                pa(f"M{n(d / 2 + 6)} 18 Q{n(d / 2 + 40)} 2 {n(d / 2 + 46)} 24 Q{n(d / 2 + 20)} 34 {n(d / 2 + 6)} 18 Z", FIXED["leaf"][1])]
    elif style == 1:
        out.append(f'<path d="M14 {n(h / 2 + 10)} Q{d / 2} {n(h / 2 - 20)} {d - 14} {n(h / 2 + 10)}" fill="none" stroke="{b[1]}" stroke-width="10"/>')
    elif style == 2:
        for i in range(5):
            out.append(el(d * (0.3 + 0.1 * i), h * (0.4 + 0.09 * ((i * 3) % 4)), 5, 5, b[2], ' stroke="none"'))
    else:
        out.append(el(d / 2, h / 2 + 10, d * 0.18, d * 0.18, b[0], ' stroke-width="4"'))
    out.append(f'<path d="M{n(d * 0.25)} {n(h * 0.38)} Q{n(d * 0.3)} {n(h * 0.28)} {n(d * 0.42)} {n(h * 0.26)}" {GLOSS} stroke-width="8"/>')
    return w, h, out


def mug(r, a, b):
    w, h = r.randint(130, 170), r.randint(110, 150)
    body = w - 46
    out = [f'<path d="M{body} {n(h * 0.3)} Q{w - 6} {n(h * 0.3)} {w - 10} {n(h * 0.55)} Q{w - 14} {n(h * 0.8)} {body} {n(h * 0.78)}" fill="none" stroke-width="20"/>',
           f'<path d="M{body} {n(h * 0.3)} Q{w - 6} {n(h * 0.3)} {w - 10} {n(h * 0.55)} Q{w - 14} {n(h * 0.8)} {body} {n(h * 0.78)}" fill="none" stroke="{a[1]}" stroke-width="10"/>',
           pa(f"M10 18 H{body + 6} V{h - 26} Q{body + 6} {h - 8} {body - 14} {h - 8} H30 Q10 {h - 8} 10 {h - 26} Z", a[1]),
           el((body + 16) / 2, 18, (body - 4) / 2, 8, a[2])]
    if r.random() < 0.6:
        out.append(f'<path d="M24 {n(h * 0.5)} H{body - 8}" stroke="{b[1]}" stroke-width="10"/>')
    else:
        out.append(el((body + 16) / 2, h * 0.55, 16, 16, b[1], ' stroke-width="4"'))
    out.append(gloss(24, 34, 24, h - 28))
    return w, h, out


def pot(r, a, b):
    w, h = r.randint(170, 230), r.randint(110, 160)
    out = [rr(2, h * 0.36, 30, 16, 8, a[2]), rr(w - 32, h * 0.36, 30, 16, 8, a[2]),
           pa(f"M24 {n(h * 0.3)} H{w - 24} V{h - 30} Q{w - 24} {h - 8} {w - 48} {h - 8} H48 Q24 {h - 8} 24 {h - 30} Z", a[1]),
           el(w / 2, h * 0.3, w / 2 - 24, 12, a[0]), rr(w / 2 - 16, h * 0.3 - 30, 32, 22, 10, b[1])]
    out.append(gloss(40, h * 0.42, 40, h - 26))
    return w, h, out


def vase(r, a, b):
    w, h = r.randint(90, 140), r.randint(160, 220)
    neck = w * r.uniform(0.25, 0.4)
    belly = h * r.uniform(0.45, 0.7)
    cx = w / 2
    out = [pa(f"M{n(cx - neck / 2 - 8)} 10 H{n(cx + neck / 2 + 8)} L{n(cx + neck / 2)} 30 Q{n(cx + neck / 2)} {n(belly * 0.6)} "
              f"{w - 8} {n(belly)} Q{w - 8} {h - 10} {n(cx + 16)} {h - 8} H{n(cx - 16)} Q8 {h - 10} 8 {n(belly)} "
              f"Q{n(cx - neck / 2)} {n(belly * 0.6)} {n(cx - neck / 2)} 30 Z", a[1])]
    out.append(f'<path d="M16 {n(belly)} Q{cx} {n(belly + 26)} {w - 16} {n(belly)}" fill="none" stroke="{b[1]}" stroke-width="9"/>')
    out.append(gloss(20, belly - 10, 22, h - 30))
    return w, h, out


def plant(r, a, b):
    w, h = r.randint(120, 170), r.randint(160, 220)
    pot_h = h * 0.36
    out = []
    leaves = r.randint(3, 6)
    for i in range(leaves):
        t = (i + 0.5) / leaves
        x = 14 + t * (w - 28)
        top = 10 + abs(t - 0.5) * h * 0.5
        out.append(pa(f"M{n(w / 2)} {n(h - pot_h)} Q{n(x - 26)} {n(top + 40)} {n(x)} {n(top)} Q{n(x + 26)} {n(top + 50)} {n(w / 2)} {n(h - pot_h)} Z",
                      FIXED["leaf"][1 + i % 2 * 0], ' stroke-width="4"'))
    if r.random() < 0.5:
        for i in range(r.randint(1, 3)):
            fx, fy = w * (0.3 + 0.2 * i), 24 + (i % 2) * 30
            out.append(el(fx, fy, 18, 18, b[1], ' stroke-width="4"'))
            out.append(el(fx, fy, 7, 7, FIXED["sun"][1], ' stroke="none"'))
    out += [pa(f"M{n(w * 0.18)} {n(h - pot_h)} H{n(w * 0.82)} L{n(w * 0.74)} {h - 8} H{n(w * 0.26)} Z", a[1]),
            rr(w * 0.14, h - pot_h - 6, w * 0.72, 22, 6, a[2])]
    out.append(gloss(w * 0.3, h - pot_h + 24, w * 0.33, h - 20))
    return w, h, out


def sack(r, a, b):
    w, h = r.randint(120, 170), r.randint(140, 190)
    out = [pa(f"M{n(w * 0.3)} 34 Q{n(w * 0.5)} 22 {n(w * 0.7)} 34 Q{w - 8} {n(h * 0.5)} {w - 14} {h - 18} Q{w / 2} {h - 2} 14 {h - 18} "
              f"Q8 {n(h * 0.5)} {n(w * 0.3)} 34 Z", a[1]),
           pa(f"M{n(w * 0.32)} 34 Q{n(w * 0.4)} 6 {n(w * 0.5)} 14 Q{n(w * 0.6)} 6 {n(w * 0.68)} 34 Z", a[0]),
           f'<path d="M{n(w * 0.3)} 38 Q{w / 2} 48 {n(w * 0.7)} 38" fill="none" stroke="{b[1]}" stroke-width="9"/>']
    if r.random() < 0.6:
        out.append(el(w / 2, h * 0.62, w * 0.18, h * 0.12, FIXED["cream"][0], ' stroke-width="4"'))
    out.append(gloss(30, h * 0.45, 34, h - 34))
    return w, h, out


def lamp(r, a, b):
    w, h = r.randint(110, 160), r.randint(180, 230)
    shade = h * r.uniform(0.32, 0.42)
    out = [rr(w / 2 - 8, shade, 16, h - shade - 30, 6, b[1]),
           el(w / 2, h - 22, w * 0.3, 14, b[2]),
           pa(f"M{n(w * 0.3)} 12 H{n(w * 0.7)} L{w - 8} {n(shade + 8)} H8 Z", a[1])]
    out.append(f'<path d="M16 {n(shade - 8)} H{w - 16}" stroke="{a[2]}" stroke-width="7"/>')
    out.append(gloss(w * 0.32, 24, w * 0.2, shade - 14))
    return w, h, out


def brush(r, a, b):
    w, h = r.randint(50, 80), r.randint(190, 235)
    head = h * r.uniform(0.25, 0.4)
    out = [rr(w / 2 - 10, 8, 20, h - head - 8, 9, a[1]), rr(w / 2 - 16, h - head - 18, 32, 24, 4, FIXED["steel"][1]),
           pa(f"M{n(w / 2 - 18)} {n(h - head + 4)} H{n(w / 2 + 18)} Q{w - 6} {h - 30} {w / 2} {h - 6} Q6 {h - 30} {n(w / 2 - 18)} {n(h - head + 4)} Z", b[1])]
    out.append(gloss(w / 2 - 3, 22, w / 2 - 3, h - head - 30, 5))
    return w, h, out


def tool(r, a, b):
    w, h = r.randint(90, 150), r.randint(190, 235)
    cx = w / 2
    out = [rr(cx - 10, 40, 20, h - 48, 9, FIXED["wood"][1])]
    style = r.randrange(4)
    if style == 0:  # a spade
        out.append(pa(f"M{n(cx - w / 2 + 10)} 10 H{n(cx + w / 2 - 10)} V60 Q{cx} 110 {n(cx - w / 2 + 10)} 60 Z", a[1]))
    elif style == 1:  # a fork
        out.append(pa(f"M10 60 H{w - 10} V72 H10 Z", a[1]))
        for i in range(4):
            x = 14 + i * (w - 28) / 3
            out.append(rr(x - 5, 8, 10, 60, 4, a[1]))
    elif style == 2:  # a rake
        out.append(rr(6, 40, w - 12, 20, 6, a[1]))
        for i in range(6):
            out.append(rr(10 + i * (w - 28) / 5, 56, 8, 28, 3, a[2]))
    else:  # a hammer-like head
        out.append(rr(8, 14, w - 16, 44, 10, a[1]))
    out.append(rr(cx - 14, h - 40, 28, 34, 10, b[1]))
    return w, h, out


def card(r, a, b):
    w, h = r.randint(150, 210), r.randint(100, 140)
    out = [rr(8, 8, w - 16, h - 16, 12, a[0]), rr(8, 8, w * 0.3, h - 16, 12, a[1])]
    for i in range(r.randint(2, 3)):
        out.append(f'<path d="M{n(w * 0.42)} {n(30 + i * 24)} H{n(w - 28 - i * 18)}" stroke="{b[2]}" stroke-width="6"/>')
    if r.random() < 0.5:
        out.append(el(w * 0.17, h / 2, 14, 14, FIXED["cream"][0], ' stroke-width="4"'))
    return w, h, out


def clock(r, a, b):
    d = r.randint(120, 160)
    w, h = d, d + 20
    out = [rr(d * 0.2, d - 10, 16, 28, 6, a[2]), rr(d * 0.8 - 16, d - 10, 16, 28, 6, a[2]),
           el(d / 2, d / 2 + 4, d / 2 - 8, d / 2 - 8, a[1]), el(d / 2, d / 2 + 4, d / 2 - 24, d / 2 - 24, FIXED["cream"][0], ' stroke-width="4"'),
           f'<path d="M{d / 2} {d / 2 + 4} V{n(d * 0.26)} M{d / 2} {d / 2 + 4} L{n(d * 0.7)} {n(d * 0.58)}" stroke-width="6"/>']
    if r.random() < 0.5:
        out.append(el(d * 0.2, 16, 16, 12, b[1]))
        out.append(el(d * 0.8, 16, 16, 12, b[1]))
    return w, h, out


def bell(r, a, b):
    w, h = r.randint(120, 160), r.randint(130, 170)
    out = [el(w / 2, 16, 12, 10, b[1]),
           pa(f"M{w / 2} 22 Q{w * 0.18} 26 {n(w * 0.2)} {n(h * 0.6)} Q{n(w * 0.16)} {h - 36} 8 {h - 28} H{w - 8} Q{n(w * 0.84)} {h - 36} {n(w * 0.8)} {n(h * 0.6)} Q{n(w * 0.82)} 26 {w / 2} 22 Z", a[1]),
           el(w / 2, h - 18, 16, 12, a[2])]
    out.append(f'<path d="M{n(w * 0.22)} {n(h * 0.62)} H{n(w * 0.78)}" stroke="{b[1]}" stroke-width="8"/>')
    out.append(gloss(w * 0.34, 44, w * 0.28, h - 48))
    return w, h, out


def fish(r, a, b):
    w, h = r.randint(180, 235), r.randint(90, 130)
    tail = w * r.uniform(0.2, 0.3)
    out = [pa(f"M{n(w - tail - 10)} {h / 2} L{w - 8} 12 V{h - 12} Z", a[2]),
           el((w - tail) / 2 + 4, h / 2, (w - tail) / 2, h / 2 - 10, a[1]),
           el(w * 0.16, h * 0.42, 8, 8, "#FFFFFF", ' stroke-width="4"')]
    for i in range(r.randint(1, 3)):
        x = w * (0.36 + 0.12 * i)
        out.append(f'<path d="M{n(x)} 20 Q{n(x - 14)} {h / 2} {n(x)} {h - 20}" fill="none" stroke="{b[1]}" stroke-width="7"/>')
    return w, h, out


def hat(r, a, b):
    w, h = r.randint(170, 230), r.randint(100, 150)
    crown = w * r.uniform(0.45, 0.6)
    out = [el(w / 2, h - 24, w / 2 - 8, 16, a[2]),
           pa(f"M{n((w - crown) / 2)} {h - 28} Q{n((w - crown) / 2)} 14 {w / 2} 14 Q{n((w + crown) / 2)} 14 {n((w + crown) / 2)} {h - 28} Z", a[1]),
           rr((w - crown) / 2 + 2, h - 56, crown - 4, 20, 4, b[1], ' stroke-width="4"')]
    out.append(gloss((w - crown) / 2 + 14, 40, (w - crown) / 2 + 14, h - 64))
    return w, h, out


def shoe(r, a, b):
    w, h = r.randint(180, 230), r.randint(100, 140)
    top = h * r.uniform(0.05, 0.4)
    out = [pa(f"M14 {n(top + 8)} H{n(w * 0.42)} Q{n(w * 0.46)} {n(h * 0.5)} {n(w * 0.7)} {n(h * 0.55)} Q{w - 8} {n(h * 0.6)} {w - 8} {h - 30} "
              f"V{h - 14} H14 Z", a[1]), rr(10, h - 26, w - 18, 16, 6, b[2])]
    out.append(f'<path d="M{n(w * 0.3)} {n(top + 30)} L{n(w * 0.5)} {n(h * 0.55)}" stroke="{b[0]}" stroke-width="7"/>')
    return w, h, out


def garment(r, a, b):
    w, h = r.randint(170, 230), r.randint(160, 210)
    out = [pa(f"M{n(w * 0.35)} 12 Q{w / 2} 34 {n(w * 0.65)} 12 L{w - 8} {n(h * 0.25)} L{n(w * 0.82)} {n(h * 0.42)} L{n(w * 0.76)} {n(h * 0.36)} "
              f"V{h - 10} H{n(w * 0.24)} V{n(h * 0.36)} L{n(w * 0.18)} {n(h * 0.42)} L8 {n(h * 0.25)} Z", a[1])]
    if r.random() < 0.5:
        for y in (0.5, 0.68, 0.86):
            out.append(f'<path d="M{n(w * 0.26)} {n(h * y)} H{n(w * 0.74)}" stroke="{b[1]}" stroke-width="9"/>')
    else:
        out.append(rr(w * 0.56, h * 0.46, w * 0.14, h * 0.14, 4, b[1], ' stroke-width="4"'))
    return w, h, out


def star(r, a, b):
    d = r.randint(120, 170)
    import math
    points = r.choice((5, 6, 8))
    inner = r.uniform(0.42, 0.58)
    pts = []
    for i in range(points * 2):
        rad = (d / 2 - 8) * (1 if i % 2 == 0 else inner)
        ang = math.pi * i / points - math.pi / 2
        pts.append(f"{n(d / 2 + rad * math.cos(ang))} {n(d / 2 + rad * math.sin(ang))}")
    out = [pa("M" + " L".join(pts) + " Z", a[1]), el(d / 2, d / 2, d * 0.14, d * 0.14, b[0], ' stroke-width="4"')]
    return d, d, out


def heart(r, a, b):
    w, h = r.randint(130, 170), r.randint(120, 150)
    out = [pa(f"M{w / 2} {h - 10} Q8 {n(h * 0.55)} 12 {n(h * 0.3)} Q20 8 {n(w * 0.3)} 10 Q{n(w * 0.45)} 12 {w / 2} {n(h * 0.3)} "
              f"Q{n(w * 0.55)} 12 {n(w * 0.7)} 10 Q{w - 20} 8 {w - 12} {n(h * 0.3)} Q{w - 8} {n(h * 0.55)} {w / 2} {h - 10} Z", a[1])]
    out.append(f'<path d="M{n(w * 0.26)} {n(h * 0.28)} Q{n(w * 0.3)} 22 {n(w * 0.4)} 24" {GLOSS} stroke-width="8"/>')
    if r.random() < 0.5:
        out.append(rr(w / 2 - 6, 2, 12, 30, 5, b[1], ' stroke-width="4"'))
    return w, h, out


def cushion(r, a, b):
    w, h = r.randint(170, 220), r.randint(120, 160)
    out = [pa(f"M10 14 Q{w / 2} 30 {w - 10} 14 Q{w - 26} {h / 2} {w - 10} {h - 14} Q{w / 2} {h - 30} 10 {h - 14} Q26 {h / 2} 10 14 Z", a[1])]
    style = r.randrange(3)
    if style == 0:
        out.append(el(w / 2, h / 2, 14, 14, b[1], ' stroke-width="4"'))
    elif style == 1:
        out.append(f'<path d="M30 {h / 2} H{w - 30}" stroke="{b[1]}" stroke-width="12"/>')
    else:
        for i in range(3):
            out.append(el(w * (0.3 + 0.2 * i), h / 2, 10, 10, b[0], ' stroke-width="4"'))
    return w, h, out


def candle(r, a, b):
    w, h = r.randint(60, 100), r.randint(170, 230)
    out = [pa(f"M{w / 2} 10 Q{w / 2 + 16} 34 {w / 2} 52 Q{w / 2 - 16} 34 {w / 2} 10 Z", FIXED["sun"][1]),
           rr(w / 2 - w * 0.28, 56, w * 0.56, h - 90, 8, a[0]), el(w / 2, h - 24, w / 2 - 6, 14, b[1])]
    out.append(gloss(w / 2 - w * 0.15, 70, w / 2 - w * 0.15, h - 50, 6))
    return w, h, out


def bowl(r, a, b):
    w, h = r.randint(170, 230), r.randint(90, 120)
    out = [pa(f"M8 24 H{w - 8} Q{w - 14} {h - 16} {w / 2} {h - 10} Q14 {h - 16} 8 24 Z", a[1]), el(w / 2, 24, w / 2 - 8, 12, a[0]),
           f'<path d="M24 {n(h * 0.55)} Q{w / 2} {n(h * 0.7)} {w - 24} {n(h * 0.55)}" fill="none" stroke="{b[1]}" stroke-width="8"/>']
    if r.random() < 0.5:
        for i in range(3):
            out.append(el(w * (0.32 + 0.18 * i), 16, 20, 16, b[1]))
    return w, h, out


def basket(r, a, b):
    w, h = r.randint(170, 230), r.randint(130, 180)
    out = [f'<path d="M{n(w * 0.2)} {n(h * 0.45)} Q{w / 2} 0 {n(w * 0.8)} {n(h * 0.45)}" fill="none" stroke-width="16"/>',
           f'<path d="M{n(w * 0.2)} {n(h * 0.45)} Q{w / 2} 0 {n(w * 0.8)} {n(h * 0.45)}" fill="none" stroke="{a[1]}" stroke-width="8"/>',
           pa(f"M8 {n(h * 0.42)} H{w - 8} L{w - 24} {h - 10} H24 Z", a[1])]
    for i in range(4):
        y = h * 0.5 + i * (h * 0.45) / 4
        out.append(f'<path d="M18 {n(y)} H{w - 18}" stroke="{a[2]}" stroke-width="5"/>')
    if r.random() < 0.5:
        out.append(rr(w * 0.3, h * 0.35, w * 0.4, 18, 8, b[1], ' stroke-width="4"'))
    return w, h, out


def ladle(r, a, b):
    w, h = r.randint(60, 110), r.randint(190, 235)
    head = r.randint(40, 70)
    style = r.randrange(3)
    out = [rr(w / 2 - 8, 8, 16, h - head - 10, 7, a[1])]
    if style == 0:
        out.append(el(w / 2, h - head / 2 - 8, w / 2 - 6, head / 2, b[1]))
    elif style == 1:
        out.append(rr(8, h - head - 8, w - 16, head, 8, b[1]))
    else:
        out.append(pa(f"M{w / 2} {h - head - 14} L{w - 8} {h - 8} H8 Z", b[1]))
    out.append(el(w / 2, 22, 7, 7, FIXED["cream"][0], ' stroke-width="3"'))
    return w, h, out


def glass(r, a, b):
    w, h = r.randint(90, 130), r.randint(130, 190)
    stem = r.random() < 0.4
    top = h * (0.55 if stem else 1.0) - 10
    out = [pa(f"M10 10 H{w - 10} L{n(w * 0.72)} {n(top)} H{n(w * 0.28)} Z", a[0])]
    out.append(pa(f"M{n(w * 0.14)} {n(top * 0.4)} H{n(w * 0.86)} L{n(w * 0.72)} {n(top)} H{n(w * 0.28)} Z", a[1], ' stroke="none"'))
    if stem:
        out += [rr(w / 2 - 6, top, 12, h - top - 20, 4, a[0]), el(w / 2, h - 16, w * 0.32, 8, a[0])]
    out.append(gloss(24, 24, w * 0.33, top - 10))
    return w, h, out


def loaf(r, a, b):
    w, h = r.randint(180, 235), r.randint(90, 130)
    out = [pa(f"M12 {h - 12} Q6 16 {w / 2} 12 Q{w - 6} 16 {w - 12} {h - 12} Z", a[1])]
    for i in range(r.randint(2, 4)):
        x = w * (0.28 + 0.16 * i)
        out.append(f'<path d="M{n(x)} 28 Q{n(x + 14)} {h / 2} {n(x + 4)} {h - 30}" fill="none" stroke="{a[0]}" stroke-width="8"/>')
    return w, h, out


def kettle(r, a, b):
    w, h = r.randint(180, 230), r.randint(150, 190)
    out = [f'<path d="M{n(w * 0.3)} {n(h * 0.3)} Q{w / 2} 4 {n(w * 0.7)} {n(h * 0.3)}" fill="none" stroke-width="16"/>',
           f'<path d="M{n(w * 0.3)} {n(h * 0.3)} Q{w / 2} 4 {n(w * 0.7)} {n(h * 0.3)}" fill="none" stroke="{b[1]}" stroke-width="8"/>',
           pa(f"M{n(w * 0.78)} {n(h * 0.55)} L{w - 8} {n(h * 0.3)} L{w - 14} {n(h * 0.26)} L{n(w * 0.74)} {n(h * 0.45)} Z", a[1]),
           pa(f"M{n(w * 0.22)} {n(h * 0.3)} H{n(w * 0.78)} Q{n(w * 0.88)} {h - 12} {n(w * 0.7)} {h - 10} H{n(w * 0.3)} Q{n(w * 0.12)} {h - 12} {n(w * 0.22)} {n(h * 0.3)} Z", a[1]),
           el(w / 2, h * 0.3, w * 0.28, 10, a[0]), el(w / 2, h * 0.3 - 12, 12, 10, b[1])]
    out.append(gloss(w * 0.3, h * 0.42, w * 0.27, h - 30))
    return w, h, out


def tube(r, a, b):
    w, h = r.randint(180, 235), r.randint(70, 100)
    out = [rr(20, 10, w - 40, h - 20, 10, a[1]), el(20, h / 2, 14, h / 2 - 10, a[0]), el(w - 20, h / 2, 14, h / 2 - 10, a[2])]
    out.append(f'<path d="M{n(w * 0.4)} 12 V{h - 12}" stroke="{b[1]}" stroke-width="10"/>')
    out.append(gloss(34, 22, w - 40, 22, 6))
    return w, h, out


def veg(r, a, b):
    w, h = r.randint(190, 235), r.randint(80, 110)
    out = [pa(f"M30 {h / 2} Q30 14 {n(w * 0.4)} 14 Q{w - 20} {h / 2 - 6} {w - 8} {h / 2} Q{w - 20} {h / 2 + 6} {n(w * 0.4)} {h - 14} Q30 {h - 14} 30 {h / 2} Z", a[1])]
    out += [pa(f"M32 {h / 2} L8 {n(h * 0.2)} L16 {h / 2} L8 {n(h * 0.8)} Z", FIXED["leaf"][1], ' stroke-width="4"')]
    for i in range(3):
        x = w * (0.4 + 0.14 * i)
        out.append(f'<path d="M{n(x)} {n(h * 0.3)} L{n(x + 10)} {n(h * 0.42)}" stroke="{a[2]}" stroke-width="4"/>')
    out.append(gloss(w * 0.3, 26, w * 0.6, 24, 6))
    return w, h, out


def dome(r, a, b):
    w, h = r.randint(130, 180), r.randint(130, 170)
    cap = h * r.uniform(0.45, 0.6)
    out = [rr(w / 2 - w * 0.15, cap - 10, w * 0.3, h - cap, 14, b[0]),
           pa(f"M8 {n(cap)} Q8 10 {w / 2} 10 Q{w - 8} 10 {w - 8} {n(cap)} Z", a[1])]
    for i in range(3):
        out.append(el(w * (0.28 + 0.22 * i), cap * (0.45 + 0.15 * (i % 2)), 10, 8, FIXED["cream"][0], ' stroke-width="3"'))
    return w, h, out


def crate(r, a, b):
    w, h = r.randint(150, 200), r.randint(110, 150)
    out = [rr(8, 8, w - 16, h - 16, 6, a[1])]
    for i in range(1, 3):
        out.append(f'<path d="M12 {n(8 + i * (h - 16) / 3)} H{w - 12}" stroke="{a[2]}" stroke-width="6"/>')
    out += [rr(8, 8, 20, h - 16, 4, a[0], ' stroke-width="4"'), rr(w - 28, 8, 20, h - 16, 4, a[0], ' stroke-width="4"')]
    if r.random() < 0.6:
        out.append(rr(w * 0.35, h * 0.36, w * 0.3, h * 0.28, 4, b[0], ' stroke-width="4"'))
    return w, h, out


def lantern(r, a, b):
    w, h = r.randint(100, 140), r.randint(170, 230)
    out = [f'<path d="M{n(w * 0.35)} 28 Q{w / 2} 0 {n(w * 0.65)} 28" fill="none" stroke-width="8"/>',
           pa(f"M{n(w * 0.2)} 44 H{n(w * 0.8)} L{n(w * 0.65)} 24 H{n(w * 0.35)} Z", a[1]),
           rr(w * 0.18, 44, w * 0.64, h - 90, 10, FIXED["sun"][0]), rr(w * 0.12, h - 50, w * 0.76, 34, 8, a[1])]
    out.append(el(w / 2, h * 0.5, w * 0.12, h * 0.12, FIXED["sun"][1], ' stroke="none"'))
    for x in (0.3, 0.7):
        out.append(f'<path d="M{n(w * x)} 48 V{h - 50}" stroke="{a[2]}" stroke-width="6"/>')
    return w, h, out


def ring(r, a, b):
    d = r.randint(120, 170)
    out = [el(d / 2, d / 2, d / 2 - 8, d / 2 - 8, a[1]), el(d / 2, d / 2, d * 0.2, d * 0.2, "#FFF8EA")]
    for i in range(r.randint(3, 6)):
        import math
        ang = i * 2.4
        out.append(el(d / 2 + d * 0.32 * math.cos(ang), d / 2 + d * 0.32 * math.sin(ang), 9, 9, b[1], ' stroke-width="3"'))
    return d, d, out


def flag(r, a, b):
    w, h = r.randint(130, 180), r.randint(170, 220)
    out = [rr(10, 10, 14, h - 20, 6, FIXED["wood"][1]),
           pa(f"M24 20 H{w - 8} L{n(w * 0.75)} {n(h * 0.3)} L{w - 8} {n(h * 0.5)} H24 Z", a[1])]
    out.append(f'<path d="M30 {n(h * 0.35)} H{n(w * 0.62)}" stroke="{b[1]}" stroke-width="12"/>')
    return w, h, out


def bag(r, a, b):
    w, h = r.randint(140, 190), r.randint(150, 200)
    out = [f'<path d="M{n(w * 0.3)} {n(h * 0.35)} V{n(h * 0.2)} Q{w / 2} 0 {n(w * 0.7)} {n(h * 0.2)} V{n(h * 0.35)}" fill="none" stroke-width="14"/>',
           f'<path d="M{n(w * 0.3)} {n(h * 0.35)} V{n(h * 0.2)} Q{w / 2} 0 {n(w * 0.7)} {n(h * 0.2)} V{n(h * 0.35)}" fill="none" stroke="{b[1]}" stroke-width="6"/>',
           rr(10, h * 0.3, w - 20, h * 0.7 - 10, 16, a[1]), rr(10, h * 0.3, w - 20, h * 0.2, 14, a[2])]
    out.append(rr(w / 2 - 14, h * 0.44, 28, 24, 6, FIXED["sun"][1], ' stroke-width="4"'))
    return w, h, out


def gem(r, a, b):
    w, h = r.randint(120, 170), r.randint(110, 150)
    out = [pa(f"M{n(w * 0.25)} 12 H{n(w * 0.75)} L{w - 8} {n(h * 0.35)} L{w / 2} {h - 10} L8 {n(h * 0.35)} Z", a[1]),
           pa(f"M8 {n(h * 0.35)} H{w - 8} M{n(w * 0.3)} {n(h * 0.35)} L{w / 2} {h - 10} L{n(w * 0.7)} {n(h * 0.35)}", "none", f' stroke="{a[2]}" stroke-width="4"'),
           gloss(w * 0.3, 18, w * 0.22, h * 0.32, 7)]
    return w, h, out


ARCHETYPES = {f.__name__.rstrip("_"): f for f in (
    bottle, jar, tin, box, book, round_, mug, pot, vase, plant, sack, lamp, brush, tool, card, clock, bell, fish, hat,
    shoe, garment, star, heart, cushion, candle, bowl, basket, ladle, glass, loaf, kettle, tube, veg, dome, crate,
    lantern, ring, flag, bag, gem)}


def draw(entry):
    """(name, svg text) of a kind written as Name:archetype:colour[:second]."""
    name, archetype, first, *rest = entry.split(":")
    second = rest[0] if rest else first
    rng = random.Random(f"kind-{name}")
    w, h, parts = ARCHETYPES[archetype](rng, colour(first), colour(second))
    body = "\n".join(parts)
    return name, (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                  f'<g stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">\n{body}\n</g>\n</svg>\n')
