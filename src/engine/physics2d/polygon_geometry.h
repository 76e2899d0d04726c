#pragma once
// Point and ray tests against a shape made of closed polygon paths, in one coordinate space.
//
// Fill rule: even-odd over all paths together. Traced sprite outlines give outer boundaries and holes as
// separate paths, so a point inside a hole crosses two boundaries and is outside, whatever winding the tracer
// used; a self-intersecting path is filled the same way (its doubly covered parts are outside). Points on a
// boundary (within kEdgeTolerance) count as inside, so a tap exactly on an outline hits.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "engine/core/math.h"

namespace engine::physics2d {

// World units; far below a pixel at any sensible pixels-per-unit.
inline constexpr float kEdgeTolerance = 1e-4f;

// The paths of a shape, flattened: path i is points[starts[i] .. starts[i + 1]).
struct PathView {
    std::span<const Vector2> points;
    std::span<const uint32_t> starts;  // one more entry than there are paths

    size_t PathCount() const { return starts.empty() ? 0 : starts.size() - 1; }
    std::span<const Vector2> Path(size_t i) const { return points.subspan(starts[i], starts[i + 1] - starts[i]); }
};

// The bounding box of every point (empty at the origin when there are none).
Rect BoundsOf(std::span<const Vector2> points);

// True when `box`, grown by `margin` on every side, contains `point` (its edges included).
bool BoxContains(const Rect& box, Vector2 point, float margin = kEdgeTolerance);

// Even-odd fill, boundary inclusive. Paths of fewer than three points enclose nothing.
bool ShapeContains(const PathView& shape, Vector2 point);

struct RayHit {
    float distance = 0;
    Vector2 normal;  // the crossed edge's normal, facing the ray
};

// Where the ray origin + t * direction (direction of unit length, 0 <= t <= maxDistance) first enters the
// shape; none when it misses. A ray starting inside is not handled here (callers test the origin first).
std::optional<RayHit> RayEntry(const PathView& shape, Vector2 origin, Vector2 direction,
                               float maxDistance = std::numeric_limits<float>::infinity());

// True when the ray (as above) meets the box.
bool RayMeetsBox(const Rect& box, Vector2 origin, Vector2 direction, float maxDistance);

}  // namespace engine::physics2d
