#pragma once
// Quadratic and cubic Bezier curves through explicit control points, and point lists along them.

#include <vector>

#include "engine/core/math.h"

class MBezier {
public:
    using Vector3 = engine::Vector3;

    // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2
    static Vector3 GetPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2);
    // (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3
    static Vector3 GetPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);

    // vertexCount + 1 points from p0 to p2 at even steps of t; just p0 and p2 for a count below 2.
    static std::vector<Vector3> Creator(Vector3 p0, Vector3 p1, Vector3 p2, int vertexCount);
    // vertexCount + 1 points from p0 to p3 at even steps of t; just p0 and p3 for a count below 1.
    static std::vector<Vector3> Creator(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int vertexCount);

    // As Creator, with the control points given relative to p0 and the end point absolute.
    static std::vector<Vector3> CreatorBy(Vector3 p0, Vector3 p1, Vector3 p2, int vertexCount);
    static std::vector<Vector3> CreatorBy(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int vertexCount);
};
