#pragma once
// Physics outlines from alpha: marching squares over the pixel centres finds the boundary of the solid
// pixels (alpha >= threshold) as closed polygons, which Douglas-Peucker then simplifies. Outer boundaries and
// holes both come out (with opposite windings), so an even-odd point test gives the solid area.

#include <vector>

#include "engine/core/math.h"
#include "pack/image.h"

namespace pack {

using Polygon = std::vector<engine::Vector2>;

struct OutlineOptions {
    int alphaThreshold = 1;
    float tolerance = 1.f;  // pixels the simplified polygon may stray from the traced one
    float minArea = 4.f;    // polygons enclosing less (square pixels) are specks, left out
};

// Polygons in pixels from the image's top-left, y down. A fully transparent image has none.
std::vector<Polygon> TraceOutline(const Image& image, const OutlineOptions& options);

// Douglas-Peucker on a closed polygon; keeps at least three points.
Polygon SimplifyClosed(const Polygon& polygon, float tolerance);

// Signed area, positive for clockwise polygons on screen (y down).
float SignedArea(const Polygon& polygon);

}  // namespace pack
