"""The object library: one SVG file per object in objects/, drawn in the house style at its native size.

An object is re-coloured by swapping whole colour families (light, face, deep), so one drawing gives several
decoys. Its alpha mask, rasterised small by rsvg-convert, lets the composer measure how much of a target a cover
hides.
"""

import re
import struct
import subprocess
import zlib
from pathlib import Path

OBJECTS = Path(__file__).resolve().parent / "objects"

# Colour families an object may be drawn in; re-colouring maps every hex of one family onto another.
FAMILIES = {
    "orange": ("#FFC15E", "#F7962F", "#B8541A"),
    "teal": ("#8FE0D6", "#3FAFA6", "#1E6B70"),
    "red": ("#FF8A5C", "#E0462C", "#A8321E"),
    "gold": ("#FFF3A6", "#FFCC33", "#E28A10"),
    "green": ("#C9D98A", "#8DB261", "#4C753D"),
    "plum": ("#D9B3E0", "#A070B8", "#6A4284"),
    "blue": ("#A9D4F5", "#5B9BD5", "#2F5F96"),
}

MASK_ZOOM = 0.25  # masks are measured at a quarter of the native size: enough for fractions, and fast

_SIZE = re.compile(r'<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"')


class LibraryObject:
    def __init__(self, name, text=None, file=None):
        self.name = name
        self.file = file or OBJECTS / f"{name}.svg"
        self.text = text if text is not None else self.file.read_text()
        match = _SIZE.search(self.text)
        if not match:
            raise SystemExit(f"{self.file}: the root <svg> needs width and height in pixels")
        self.width, self.height = float(match.group(1)), float(match.group(2))
        if " id=" in self.text:
            raise SystemExit(f"{self.file}: objects are inlined many times and must not use ids")
        self.inner = self.text[self.text.index(">") + 1: self.text.rindex("</svg>")].strip()
        self.families = [f for f, colours in FAMILIES.items() if any(c in self.text for c in colours)]
        self._mask = None

    def recoloured(self, mapping):
        """The inner drawing with family a drawn as family b for each a -> b of mapping."""
        swaps = {}
        for source, target in mapping.items():
            for old, new in zip(FAMILIES[source], FAMILIES[target]):
                swaps[old] = new
        if not swaps:
            return self.inner
        return re.sub("|".join(re.escape(c) for c in swaps), lambda m: swaps[m.group(0)], self.inner)

    def mask(self):
        """(width, height, rows of booleans) of the object's solid pixels at MASK_ZOOM."""
        if self._mask is None:
            png = subprocess.run(["rsvg-convert", "--zoom", str(MASK_ZOOM)], input=self.text.encode(),
                                 check=True, capture_output=True).stdout
            self._mask = _alpha_mask(png)
        return self._mask


def load(names):
    return {name: LibraryObject(name) for name in names}


def from_text(name, text):
    """An object drawn by the composer itself rather than read from objects/."""
    return LibraryObject(name, text, Path(f"<{name}>"))


def all_names():
    return sorted(p.stem for p in OBJECTS.glob("*.svg"))


def _alpha_mask(png):
    """Decodes the 8-bit RGBA, non-interlaced PNG that rsvg-convert writes into a mask of alpha > 0."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, data, width, height = 8, b"", 0, 0
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace != 0:
                raise ValueError("expected 8-bit RGBA without interlacing")
        elif kind == b"IDAT":
            data += body
        pos += 12 + length
    raw = zlib.decompress(data)
    stride, bpp = width * 4, 4
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([line[x * 4 + 3] > 0 for x in range(width)])
        previous = line
    return width, height, rows
