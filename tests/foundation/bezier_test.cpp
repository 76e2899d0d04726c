/*
 * Checks two sets of Bezier helpers against points worked out by hand and against each other.
 * MBezier's point formulas are verified first on a symmetric arch and then serve as the yardstick
 * for its point lists and for BezierUtils. The last test uses a point list that BezierUtils shares
 * between calls, so it clears the list before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/bezier_utils.h"
#include "foundation/m_bezier.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// An arch from (0, 0) to (4, 0): the quadratic's midpoint is (2, 2), the cubic's (2, 3).
const Vector3 A{0, 0}, Q{2, 4}, B{4, 0};
const Vector3 C1{0, 4}, C2{4, 4};

TEST(MBezier, PointsOnTheCurves) {
    ExpectNear(MBezier::GetPoint(0.f, A, Q, B), A);
    // At t = 0.5 the quadratic weighs its points 1/4, 1/2, 1/4, so y is 4 / 2 = 2. The cubic below
    // uses 1/8, 3/8, 3/8, 1/8, so y is (12 + 12) / 8 = 3.
    ExpectNear(MBezier::GetPoint(0.5f, A, Q, B), {2, 2});
    ExpectNear(MBezier::GetPoint(1.f, A, Q, B), B);
    ExpectNear(MBezier::GetPoint(0.f, A, C1, C2, B), A);
    ExpectNear(MBezier::GetPoint(0.5f, A, C1, C2, B), {2, 3});
    ExpectNear(MBezier::GetPoint(1.f, A, C1, C2, B), B);
}

TEST(MBezier, CreatorCountsAndEnds) {
    struct Case {
        int vertexCount;
        size_t quadraticPoints, cubicPoints;
    };
    // A count of n gives n + 1 points, as both ends are included. Counts below 1 act like 1 and
    // give just the two ends.
    for (Case c : {Case{4, 5, 5}, Case{2, 3, 3}, Case{1, 2, 2}, Case{0, 2, 2}, Case{-3, 2, 2}}) {
        SCOPED_TRACE(c.vertexCount);
        auto quadratic = MBezier::Creator(A, Q, B, c.vertexCount);
        ASSERT_EQ(quadratic.size(), c.quadraticPoints);
        // The quadratic's ends must match exactly, the cubic's only within the tolerance.
        EXPECT_EQ(quadratic.front(), A);
        EXPECT_EQ(quadratic.back(), B);
        auto cubic = MBezier::Creator(A, C1, C2, B, c.vertexCount);
        ASSERT_EQ(cubic.size(), c.cubicPoints);
        ExpectNear(cubic.front(), A);
        ExpectNear(cubic.back(), B);
    }
}

TEST(MBezier, CreatorStepsEvenlyInT) {
    auto quadratic = MBezier::Creator(A, Q, B, 4);
    ExpectNear(quadratic[1], MBezier::GetPoint(0.25f, A, Q, B));
    ExpectNear(quadratic[2], {2, 2});
    auto cubic = MBezier::Creator(A, C1, C2, B, 4);
    ExpectNear(cubic[2], {2, 3});
    ExpectNear(cubic[3], MBezier::GetPoint(0.75f, A, C1, C2, B));
}

TEST(MBezier, CreatorByTakesControlPointsRelativeToTheStart) {
    Vector3 start{1, 1};
    // Only the control points are offsets: (1, 1) + (1, 3) is (2, 4), while the end B is passed on
    // as it is.
    EXPECT_EQ(MBezier::CreatorBy(start, {1, 3}, B, 4), MBezier::Creator(start, {2, 4}, B, 4));
    EXPECT_EQ(MBezier::CreatorBy(start, {-1, 3}, {3, 3}, B, 4), MBezier::Creator(start, {0, 4}, {4, 4}, B, 4));
}

TEST(BezierUtils, InterpolationMatchesTheClosedForms) {
    for (float t : {0.f, 0.2f, 0.5f, 0.9f, 1.f}) {
        SCOPED_TRACE(t);
        ExpectNear(BezierUtils::BezierPoint(A, B, t), {4 * t, 0});
        ExpectNear(BezierUtils::BezierPoint(A, Q, B, t), MBezier::GetPoint(t, A, Q, B));
        ExpectNear(BezierUtils::BezierPoint(A, C1, C2, B, t), MBezier::GetPoint(t, A, C1, C2, B));
        ExpectNear(BezierUtils::BezierPoint(t, {A, C1, C2, B}), MBezier::GetPoint(t, A, C1, C2, B));
    }
}

TEST(BezierUtils, DeCasteljauWithFewPoints) {
    EXPECT_EQ(BezierUtils::BezierPoint(0.3f, {Q}), Q);
    EXPECT_EQ(BezierUtils::BezierPoint(0.3f, {}), Vector3{});
}

TEST(BezierUtils, PointListSkipsToTheEndForItsLastPoint) {
    // Four points step by 1/4, but the last one jumps to t = 1, so (3, 6) at t = 0.75 is left out.
    auto points = BezierUtils::GetBezierPointList(4, {A, {4, 8}});
    std::vector<Vector3> expected{{0, 0}, {1, 2}, {2, 4}, {4, 8}};  // t = 0, 0.25, 0.5, 1
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) ExpectNear(points[i], expected[i]);
}

TEST(BezierUtils, PointListNeedsTwoSegments) {
    EXPECT_TRUE(BezierUtils::GetBezierPointList(1, {A, B}).empty());
    EXPECT_TRUE(BezierUtils::GetBezierPointList(0, {A, B}).empty());
    EXPECT_EQ(BezierUtils::GetBezierPointList(2, {A, B}), (std::vector<Vector3>{A, B}));
}

TEST(BezierUtils, SharedPointsAreFlatAndClearable) {
    // Points left over from earlier use would act as extra control points and bend the curve.
    BezierUtils::ClearPoints();
    BezierUtils::AddPoint({0, 0});
    BezierUtils::AddPoint({2, 4});
    BezierUtils::AddPoint({4, 0});
    auto points = BezierUtils::GetBezierPointList(3);
    ASSERT_EQ(points.size(), 3u);
    // With three points the step is 1/3, so the middle one is not at t = 0.5.
    ExpectNear(points[1], MBezier::GetPoint(1.f / 3, A, Q, B));
    for (const Vector3& p : points) EXPECT_EQ(p.z, 0.f);
    BezierUtils::ClearPoints();
    EXPECT_TRUE(BezierUtils::_points.empty());
}

}  // namespace
