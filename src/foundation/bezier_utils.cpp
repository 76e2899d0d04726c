/*
 * Blends neighbouring control points until one is left. The fixed-size overloads nest the next
 * smaller one, while the list overload loops, spending n(n-1)/2 blends on n points for every
 * sample.
 */
#include "foundation/bezier_utils.h"

using engine::Vector3;

Vector3 BezierUtils::BezierPoint(Vector3 p0, Vector3 p1, float t) { return (1 - t) * p0 + t * p1; }

Vector3 BezierUtils::BezierPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    return BezierPoint(BezierPoint(p0, p1, t), BezierPoint(p1, p2, t), t);
}

Vector3 BezierUtils::BezierPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    return BezierPoint(BezierPoint(p0, p1, p2, t), BezierPoint(p1, p2, p3, t), t);
}

Vector3 BezierUtils::BezierPoint(float t, const std::vector<Vector3>& p) {
    if (p.empty()) return {};
    std::vector<Vector3> level = p;
    for (size_t count = level.size(); count > 1; --count) {
        // Works in place: going upwards, level[i + 1] still holds the previous pass's value when
        // it is read. At t = 0.5, values 0, 4, 8 become 2, 6 and then 4.
        for (size_t i = 0; i + 1 < count; ++i) level[i] = BezierPoint(level[i], level[i + 1], t);
    }
    return level[0];
}

std::vector<Vector3> BezierUtils::GetBezierPointList(int segmentNum, const std::vector<Vector3>& p) {
    if (segmentNum < 2) return {};
    std::vector<Vector3> points(segmentNum);
    points[0] = BezierPoint(0.f, p);
    for (int i = 1; i < segmentNum - 1; ++i) points[i] = BezierPoint(static_cast<float>(i) / segmentNum, p);
    points[segmentNum - 1] = BezierPoint(1.f, p);
    return points;
}
