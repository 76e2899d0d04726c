#pragma once
// Bezier curves by repeated interpolation (de Casteljau), over any number of control points.

#include <vector>

#include "engine/core/math.h"

class BezierUtils {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    // The control points that AddPoint collects and GetBezierPointList(int) reads.
    static inline std::vector<Vector3> _points;

    static Vector3 BezierPoint(Vector3 p0, Vector3 p1, float t);
    static Vector3 BezierPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t);
    static Vector3 BezierPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
    // The curve point at t over every control point; a single point is itself, none gives the origin.
    static Vector3 BezierPoint(float t, const std::vector<Vector3>& p);

    // segmentNum points along the curve: the first at t = 0, the last at t = 1, point i at t = i /
    // segmentNum. Empty when segmentNum is below 2.
    static std::vector<Vector3> GetBezierPointList(int segmentNum, const std::vector<Vector3>& p);
    static std::vector<Vector3> GetBezierPointList(int segmentNum) { return GetBezierPointList(segmentNum, _points); }

    static void AddPoint(Vector2 point) { _points.emplace_back(point.x, point.y, 0.f); }
    static void ClearPoints() { _points.clear(); }
};
