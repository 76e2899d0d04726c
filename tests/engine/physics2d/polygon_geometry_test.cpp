/*
 * Checks the plain geometry of shapes made of several paths: whether they contain a point, their
 * bounds, and where a ray enters them or meets a box. Shape flattens its paths into one point list
 * with start indices, and its view hands both to the functions under test. Containment follows the
 * even-odd rule over all paths together, with the boundary included, so a hole may be wound either
 * way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics2d/polygon_geometry.h"

using namespace engine;
using namespace engine::physics2d;

namespace {

// Keeps flattened paths alive for a PathView.
struct Shape {
    std::vector<Vector2> points;
    // Has one entry more than there are paths: path i runs from starts[i] up to starts[i + 1]. A
    // square with a four-point hole gives 0, 4, 8, and an empty shape just 0.
    std::vector<uint32_t> starts{0};

    explicit Shape(std::initializer_list<std::vector<Vector2>> paths) {
        for (const auto& path : paths) {
            points.insert(points.end(), path.begin(), path.end());
            starts.push_back(static_cast<uint32_t>(points.size()));
        }
    }
    PathView View() const { return {points, starts}; }
};

const std::vector<Vector2> kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
// An L: the square without its top-right quarter.
const std::vector<Vector2> kEll = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
// A hole in the middle of the square, wound either way round (the tracer gives opposite windings).
const std::vector<Vector2> kHoleCw = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
const std::vector<Vector2> kHoleCcw = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
// A pentagram drawn in one stroke: its centre is covered twice.
std::vector<Vector2> Pentagram() {
    std::vector<Vector2> star;
    for (int i = 0; i < 5; ++i) {
        // From 90 degrees each step adds 144 and so passes over one corner, which makes the edges
        // cross and go round the middle twice.
        const float angle = mathf::Pi / 2 + static_cast<float>(i * 2) * 2 * mathf::Pi / 5;
        star.push_back({std::cos(angle) * 10, std::sin(angle) * 10});
    }
    return star;
}

struct PointCase {
    const char* what;
    Vector2 point;
    bool inside;
};

TEST(PolygonGeometryTest, SquareInsideOutsideAndBoundary) {
    const Shape shape{kSquare};
    // The points level with a corner matter because a sideways ray through a vertex can count it
    // twice or not at all.
    const PointCase cases[] = {
        {"centre", {2, 2}, true},
        {"on the bottom edge", {2, 0}, true},
        {"on the right edge", {4, 1.5f}, true},
        {"on a corner", {4, 4}, true},
        {"within the edge tolerance", {2, -kEdgeTolerance / 2}, true},
        {"just outside an edge", {2, -1e-3f}, false},
        {"beyond a corner, on the extension of an edge", {5, 0}, false},
        {"level with the top edge, to its left", {-1, 4}, false},
        {"level with a vertex, left of the square", {-1, 0}, false},
        {"far away", {100, -100}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ShapeContains(shape.View(), c.point), c.inside) << c.what;
}

TEST(PolygonGeometryTest, ConcaveNotchHolesAndSelfIntersection) {
    const Shape ell{kEll};
    EXPECT_TRUE(ShapeContains(ell.View(), {1, 3}));
    EXPECT_TRUE(ShapeContains(ell.View(), {3, 1}));
    EXPECT_FALSE(ShapeContains(ell.View(), {3, 3})) << "the notch";
    EXPECT_TRUE(ShapeContains(ell.View(), {3, 2})) << "the notch's edge";
    // A ray from (1, 2) to the right passes through the reflex vertex (2, 2): still one crossing.
    EXPECT_TRUE(ShapeContains(ell.View(), {1, 2}));

    for (const auto& hole : {kHoleCw, kHoleCcw}) {
        const Shape ring{kSquare, hole};
        EXPECT_FALSE(ShapeContains(ring.View(), {2, 2})) << "inside the hole";
        EXPECT_TRUE(ShapeContains(ring.View(), {0.5f, 2})) << "in the ring";
        EXPECT_TRUE(ShapeContains(ring.View(), {1, 2})) << "on the hole's edge";
    }

    const Shape star{Pentagram()};
    EXPECT_FALSE(ShapeContains(star.View(), {0, 0})) << "even-odd leaves the doubly covered centre out";
    EXPECT_TRUE(ShapeContains(star.View(), {0, 7})) << "a point of the star";
}

TEST(PolygonGeometryTest, DegeneratePathsEncloseNothing) {
    // (2,0) lies on the two-point path and yet is not inside: the boundary counts only for a path
    // with enough points to enclose something.
    const Shape shape{{{0, 0}, {4, 0}}, {}};
    EXPECT_FALSE(ShapeContains(shape.View(), {2, 0}));
    EXPECT_FALSE(ShapeContains(Shape{}.View(), {0, 0}));
    EXPECT_EQ(BoundsOf({}), Rect{});
    EXPECT_EQ(BoundsOf(kEll), (Rect{0, 0, 4, 4}));
}

TEST(PolygonGeometryTest, RayEntersAtTheNearestEdge) {
    const Shape shape{kSquare};
    auto hit = RayEntry(shape.View(), {-3, 1}, {1, 0});
    ASSERT_TRUE(hit);
    // The ray would also cross x = 4, at distance 7; the nearer crossing is reported, with a
    // normal facing back along the ray.
    EXPECT_FLOAT_EQ(hit->distance, 3);
    EXPECT_EQ(hit->normal, (Vector2{-1, 0}));

    const Vector2 diagonal = Vector2{1, 1}.Normalized();
    // The corner belongs to two edges, and rounding must not let the ray slip between them.
    hit = RayEntry(shape.View(), {-1, -1}, diagonal);
    ASSERT_TRUE(hit) << "through the corner";
    EXPECT_NEAR(hit->distance, std::sqrt(2.f), 1e-5f);

    EXPECT_FALSE(RayEntry(shape.View(), {-3, 1}, {1, 0}, 2.5f)) << "stops short";
    EXPECT_FALSE(RayEntry(shape.View(), {-3, 1}, {-1, 0})) << "points away";
    EXPECT_FALSE(RayEntry(shape.View(), {-3, 5}, {1, 0})) << "passes above";
}

TEST(PolygonGeometryTest, RayAgainstBox) {
    const Rect box{0, 0, 4, 4};
    // The ray is within the box's x range from distance 3 to 7, so a reach of 10 meets it and a
    // reach of 2 ends short.
    EXPECT_TRUE(RayMeetsBox(box, {-3, 1}, {1, 0}, 10));
    EXPECT_FALSE(RayMeetsBox(box, {-3, 1}, {1, 0}, 2));
    EXPECT_FALSE(RayMeetsBox(box, {-3, 5}, {1, 0}, 100)) << "parallel to an axis, outside its slab";
    // The x component is zero and x = 2 lies within the slab, so only y decides; an infinite reach
    // must be accepted.
    EXPECT_TRUE(RayMeetsBox(box, {2, -3}, {0, 1}, std::numeric_limits<float>::infinity()));
    // The ray's line does cross the box, but behind the origin, which does not count.
    EXPECT_FALSE(RayMeetsBox(box, {6, 6}, Vector2{1, 1}.Normalized(), 100));
}

}  // namespace
