/*
 * Tests points and rays against closed paths and their bounding boxes. The box functions are cheap
 * filters, and ShapeContains and RayEntry do the exact work by walking each path edge by edge. All
 * of it is stateless and expects its arguments in one shared coordinate space.
 */
#include "engine/physics2d/polygon_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics2d {
namespace {

constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Rejects by the segment's grown box first, then measures the distance to the closest point on the
// segment.
bool NearSegment(Vector2 p, Vector2 a, Vector2 b) {
    constexpr float tol = kEdgeTolerance;
    if (p.x < std::min(a.x, b.x) - tol || p.x > std::max(a.x, b.x) + tol || p.y < std::min(a.y, b.y) - tol ||
        p.y > std::max(a.y, b.y) + tol) {
        return false;
    }
    const Vector2 ab = b - a;
    const Vector2 ap = p - a;
    const float len2 = ab.SqrMagnitude();
    // A zero-length edge, as from a repeated point, uses t = 0 and so measures the distance to
    // that point.
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
    return (ap - ab * t).SqrMagnitude() <= tol * tol;
}

}  // namespace

Rect BoundsOf(std::span<const Vector2> points) {
    if (points.empty()) return {};
    Vector2 lo = points[0], hi = points[0];
    for (Vector2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool BoxContains(const Rect& box, Vector2 point, float margin) {
    return point.x >= box.xMin() - margin && point.x <= box.xMax() + margin && point.y >= box.yMin() - margin &&
           point.y <= box.yMax() + margin;
}

bool ShapeContains(const PathView& shape, Vector2 point) {
    bool inside = false;
    for (size_t i = 0; i < shape.PathCount(); ++i) {
        std::span<const Vector2> path = shape.Path(i);
        if (path.size() < 3) continue;
        // Starting from the last point makes the first edge the one that closes the path.
        Vector2 a = path.back();
        for (Vector2 b : path) {
            if (NearSegment(point, a, b)) return true;
            // Half-open in y, so a ray through a vertex counts it once.
            if ((a.y > point.y) != (b.y > point.y)) {
                // The division is sound because the edge's ends lie on different sides of point.y.
                // For the edge (0, 0) to (4, 4) and the point (1, 2), x is 2; 1 < 2, so the
                // crossing toggles inside.
                const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (point.x < x) inside = !inside;
            }
            a = b;
        }
    }
    return inside;
}

std::optional<RayHit> RayEntry(const PathView& shape, Vector2 origin, Vector2 direction, float maxDistance) {
    std::optional<RayHit> best;
    for (size_t i = 0; i < shape.PathCount(); ++i) {
        std::span<const Vector2> path = shape.Path(i);
        if (path.size() < 3) continue;
        Vector2 a = path.back();
        for (Vector2 b : path) {
            const Vector2 edge = b - a;
            const float denom = Cross(direction, edge);
            if (std::fabs(denom) > 1e-12f) {  // a ray along an edge meets the edges at its ends instead
                const Vector2 q = a - origin;
                // Solves origin + t * direction = a + u * edge. From (0, 0) along (1, 0), the edge
                // (5, -1) to (5, 1) gives denom 2, t = 5 and u = 0.5: a hit halfway along the
                // edge.
                const float t = Cross(q, edge) / denom;
                const float u = Cross(q, direction) / denom;
                if (t >= 0 && t <= maxDistance && u >= 0 && u <= 1 && (!best || t < best->distance)) {
                    Vector2 normal = Vector2(edge.y, -edge.x).Normalized();
                    // The winding is not known, so the perpendicular may point either way; it is
                    // turned to face the ray.
                    if (Vector2::Dot(normal, direction) > 0) normal = -normal;
                    best = RayHit{t, normal};
                }
            }
            a = b;
        }
    }
    return best;
}

// Intersects the ranges of t in which the ray is between the box's sides on each axis. If x allows
// 3 to 7 and y allows 6 to 8, the ray is in the box from 6 to 7. Starting tMin at 0 rules out
// boxes behind the origin.
bool RayMeetsBox(const Rect& box, Vector2 origin, Vector2 direction, float maxDistance) {
    constexpr float tol = kEdgeTolerance;
    float tMin = 0, tMax = maxDistance;
    const float o[2] = {origin.x, origin.y};
    const float d[2] = {direction.x, direction.y};
    const float lo[2] = {box.xMin() - tol, box.yMin() - tol};
    const float hi[2] = {box.xMax() + tol, box.yMax() + tol};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this pair of sides would divide by almost zero; it can only meet the
        // box if its origin already lies between them.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    return true;
}

}  // namespace engine::physics2d
