/*
 * Samples quadratic and cubic curves from their closed formulas into point lists; the CreatorBy
 * forms first turn relative control points into absolute ones.
 */
#include "foundation/m_bezier.h"

using engine::Vector3;

Vector3 MBezier::GetPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    float u = 1 - t;
    // The weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

Vector3 MBezier::GetPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

std::vector<Vector3> MBezier::Creator(Vector3 p0, Vector3 p1, Vector3 p2, int vertexCount) {
    if (vertexCount < 2) return {p0, p2};
    std::vector<Vector3> points;
    points.reserve(vertexCount + 1);
    // Both ends are stored as given rather than computed, so they carry no rounding.
    points.push_back(p0);
    float step = 1.f / vertexCount;
    for (int i = 1; i < vertexCount; ++i) points.push_back(GetPoint(step * i, p0, p1, p2));
    points.push_back(p2);
    return points;
}

std::vector<Vector3> MBezier::Creator(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int vertexCount) {
    // A count of zero would make every step 1/0; one step already gives both ends.
    if (vertexCount < 1) vertexCount = 1;
    std::vector<Vector3> points;
    points.reserve(vertexCount + 1);
    float step = 1.f / vertexCount;
    // The inclusive bound gives vertexCount + 1 points: a count of 4 samples t = 0, 0.25, 0.5,
    // 0.75 and 1.
    for (int i = 0; i <= vertexCount; ++i) points.push_back(GetPoint(step * i, p0, p1, p2, p3));
    return points;
}

std::vector<Vector3> MBezier::CreatorBy(Vector3 p0, Vector3 p1, Vector3 p2, int vertexCount) {
    return Creator(p0, p0 + p1, p2, vertexCount);
}

std::vector<Vector3> MBezier::CreatorBy(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int vertexCount) {
    // Only the inner control points are offsets from p0; the end point p3 is absolute.
    return Creator(p0, p0 + p1, p0 + p2, p3, vertexCount);
}
