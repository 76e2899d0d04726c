// The shapes of Image: simple, sliced, filled in every direction, and the aspect-preserving rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image_mesh.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using namespace engine::ui;
using namespace engine::ui::image_mesh;

// The area the triangles cover.
float Area(const VertexHelper& vh) {
    // Sums half the absolute cross product of two sides of each triangle, so the winding doesn't
    // matter. Overlapping triangles are counted twice, which lets the area checks notice pieces
    // that overlap as well as gaps. An empty mesh gives 0.
    float area = 0;
    const auto& v = vh.Vertices();
    const auto& i = vh.Indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const auto a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

// Tests the point against each triangle in turn by which side of the three edges it lies on.
// Points on an edge count as covered, so the sample points in the tests keep clear of the borders
// between filled and empty.
bool Covers(const VertexHelper& vh, Vector2 p) {
    const auto& v = vh.Vertices();
    const auto& i = vh.Indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const auto a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        auto side = [&](auto p0, auto p1) { return (p1.x - p0.x) * (p.y - p0.y) - (p1.y - p0.y) * (p.x - p0.x); };
        const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
        // All three signs must agree, but either sign will do, since the mesh code may wind its
        // triangles either way round.
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
    }
    return false;
}

// With a 100 x 100 square, a fill amount times 10000 is the expected area wherever the fill is
// shared out by area.
const Rect kRect{0, 0, 100, 100};
const UVRect kUv{0.f, 0.f, 1.f, 1.f};

TEST(ImageMeshTest, SimpleMapsTheTextureTopToTheRectanglesTop) {
    VertexHelper vh;
    Simple(vh, {10, 20, 30, 40}, {0.25f, 0.5f, 0.75f, 1.f}, Color::White());
    ASSERT_EQ(vh.VertexCount(), 4);
    EXPECT_EQ(vh.GetVertex(0).position, (engine::Vector3{10, 20, 0}));  // lower-left
    EXPECT_EQ(vh.GetVertex(0).uv, (Vector2{0.25f, 1.f}));               // the texture's bottom row
    EXPECT_EQ(vh.GetVertex(2).position, (engine::Vector3{40, 60, 0}));
    EXPECT_EQ(vh.GetVertex(2).uv, (Vector2{0.75f, 0.5f}));
}

TEST(ImageMeshTest, SlicedKeepsItsBorders) {
    VertexHelper vh;
    // Both borders are in the order left, bottom, right, top: the first in the rectangle's units,
    // the second in uv.
    Sliced(vh, {0, 0, 200, 100}, kUv, {10, 20, 30, 40}, {0.1f, 0.2f, 0.3f, 0.4f}, true, Color::White());
    EXPECT_EQ(vh.VertexCount(), 9 * 4);
    EXPECT_FLOAT_EQ(Area(vh), 200 * 100);
    // The centre slice spans from the left and bottom borders to the right and top ones.
    const auto centre = vh.GetVertex(4 * 4);
    EXPECT_EQ(centre.position, (engine::Vector3{10, 20, 0}));
    // The u is the left uv border, 0.1. The v is measured from the texture's bottom, so the bottom
    // border of 0.2 gives 1 - 0.2 = 0.8.
    EXPECT_EQ(centre.uv, (Vector2{0.1f, 0.8f}));
    VertexHelper hollow;
    Sliced(hollow, {0, 0, 200, 100}, kUv, {10, 20, 30, 40}, {0.1f, 0.2f, 0.3f, 0.4f}, false, Color::White());
    EXPECT_EQ(hollow.VertexCount(), 8 * 4);
    // The point lies well inside the centre slice, which spans x 10 to 170 and y 20 to 60.
    EXPECT_FALSE(Covers(hollow, {100, 50}));
}

TEST(ImageMeshTest, SlicedBordersShrinkWhenTheyDoNotFit) {
    VertexHelper vh;
    // The side borders ask for 30 + 50 = 80 in a width of 40. At full size they would overlap, and
    // the summed area would come out above 40 * 100 even though no vertex passed the right edge.
    Sliced(vh, {0, 0, 40, 100}, kUv, {30, 0, 50, 0}, {0.3f, 0, 0.5f, 0}, true, Color::White());
    float maxX = 0;
    for (const auto& v : vh.Vertices()) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 40);
    EXPECT_FLOAT_EQ(Area(vh), 40 * 100);
    EXPECT_EQ(vh.VertexCount(), 2 * 4);  // one row (the others have no height), its middle no width
}

TEST(ImageMeshTest, LinearFills) {
    struct Case {
        FillMethod method;
        int origin;
        Vector2 filled, empty;
    };
    // Origin 0 is the left or bottom edge and origin 1 the opposite one. At 0.3 the first row
    // fills x from 0 to 30, so x = 20 is covered and x = 80 is not.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {20, 50}, {80, 50}},
        {FillMethod::Horizontal, 1, {80, 50}, {20, 50}},
        {FillMethod::Vertical, 0, {50, 20}, {50, 80}},
        {FillMethod::Vertical, 1, {50, 80}, {50, 20}},
    };
    for (const Case& c : cases) {
        VertexHelper vh;
        Filled(vh, kRect, kUv, c.method, c.origin, 0.3f, true, Color::White());
        EXPECT_NEAR(Area(vh), 3000, 1e-2);
        EXPECT_TRUE(Covers(vh, c.filled));
        EXPECT_FALSE(Covers(vh, c.empty));
    }
    VertexHelper none;
    // An amount of 0 must add no vertices at all, not a quad flattened to zero width.
    Filled(none, kRect, kUv, FillMethod::Horizontal, 0, 0, true, Color::White());
    EXPECT_EQ(none.VertexCount(), 0);
}

// A quarter of a full circle from the bottom, clockwise, covers the lower-left quarter of the square.
TEST(ImageMeshTest, RadialFills) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount, area;
        Vector2 filled, empty;
    };
    const Case cases[] = {
        {FillMethod::Radial360, 0, true, 0.25f, 2500, {25, 25}, {75, 25}},
        {FillMethod::Radial360, 0, false, 0.25f, 2500, {75, 25}, {25, 25}},
        {FillMethod::Radial360, 2, true, 0.5f, 5000, {75, 50}, {25, 50}},
        {FillMethod::Radial360, 0, true, 0.125f, 1250, {40, 10}, {10, 40}},
        // Angles, not areas, are shared out: the sliver left near the start is a thin triangle.
        {FillMethod::Radial360,
         0,
         true,
         0.999f,
         10000 - 50 * 50 * std::tan(0.36f * 3.14159265f / 180) / 2,
         {25, 25},
         {-1, -1}},
        {FillMethod::Radial90, 0, true, 0.5f, 5000, {20, 80}, {80, 20}},  // from the left edge round to the bottom
        {FillMethod::Radial90, 0, false, 0.5f, 5000, {80, 20}, {20, 80}},
        {FillMethod::Radial180, 0, true, 0.5f, 5000, {25, 50}, {75, 50}},   // from the left, over the top
        {FillMethod::Radial180, 2, true, 0.25f, 1250, {90, 90}, {60, 40}},  // from the right, 45 degrees down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        VertexHelper vh;
        Filled(vh, kRect, kUv, c.method, c.origin, c.amount, c.clockwise, Color::White());
        EXPECT_NEAR(Area(vh), c.area, 1);
        EXPECT_TRUE(Covers(vh, c.filled));
        EXPECT_FALSE(Covers(vh, c.empty));
    }
}

TEST(ImageMeshTest, FilledUvFollowsThePosition) {
    VertexHelper vh;
    Filled(vh, kRect, {0.f, 0.f, 0.5f, 0.5f}, FillMethod::Radial360, 0, 0.3f, true, Color::White());
    ASSERT_GE(vh.VertexCount(), 3);
    EXPECT_TRUE(Covers(vh, {25, 25}));  // the mesh is the fill's (a third of a turn from the bottom), not an empty one
    for (const auto& v : vh.Vertices()) {
        EXPECT_NEAR(v.uv.x, v.position.x / 100 * 0.5f, 1e-5);
        EXPECT_NEAR(v.uv.y, (1 - v.position.y / 100) * 0.5f, 1e-5);
    }
}

TEST(ImageMeshTest, PreserveAspectFitsInsideByThePivot) {
    // The ratio is width over height. Ratio 1 in 200 x 100 leaves a 100 x 100 square and 100 of
    // spare width, and the pivot's 0.5 puts half of that on the left. In the last case the spare
    // height of 50 goes wholly below, because the pivot's y is 1.
    EXPECT_EQ(PreserveAspect({0, 0, 200, 100}, 1, {0.5f, 0.5f}), (Rect{50, 0, 100, 100}));
    EXPECT_EQ(PreserveAspect({0, 0, 200, 100}, 1, {0, 0}), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(PreserveAspect({0, 0, 100, 100}, 2, {0.5f, 1}), (Rect{0, 50, 100, 50}));
}

}  // namespace
