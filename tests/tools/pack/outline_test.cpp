/*
 * Checks the outline tracer on shapes whose geometry is known in advance, and the atlas packer on
 * rectangles whose spacing can be tested pair by pair. The outline tests draw into the alpha
 * channel alone and compare the traced polygons by point distance, area and winding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pack/atlas_packer.h"
#include "pack/outline.h"

namespace {

// A pixel belongs to the disc when its centre lies within the radius. Only alpha is written.
pack::Image Disc(int size, float radius, float cx, float cy) {
    pack::Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) image.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
        }
    }
    return image;
}

TEST(Outline, FilledCircleGivesAPolygonOnTheCircle) {
    const float radius = 40, cx = 50, cy = 48;
    auto polygons = pack::TraceOutline(Disc(100, radius, cx, cy), {});
    ASSERT_EQ(polygons.size(), 1u);
    const auto& polygon = polygons[0];
    EXPECT_GE(polygon.size(), 12u);  // simplified, but still round
    EXPECT_LE(polygon.size(), 80u);
    for (const auto& p : polygon) {
        const float distance = std::hypot(p.x - cx, p.y - cy);
        // The band of 1.5 pixels leaves room for the steps of the pixel edge and for the
        // simplification.
        EXPECT_NEAR(distance, radius, 1.5f) << p.x << "," << p.y;
    }
    // Its area is the disc's, within the tolerance band around the edge.
    EXPECT_NEAR(std::fabs(pack::SignedArea(polygon)), 3.14159f * radius * radius, 2 * 3.14159f * radius * 1.5f);
}

TEST(Outline, HoleAndSpeckAndEmptyImage) {
    // A ring: an outer boundary and a hole, with opposite windings. A lone pixel is a speck and left out.
    pack::Image ring = Disc(60, 25, 30, 30);
    const pack::Image hole = Disc(60, 10, 30, 30);
    // Starting at 3 and stepping by 4 visits the alpha bytes alone.
    for (size_t i = 3; i < ring.rgba.size(); i += 4) {
        if (hole.rgba[i]) ring.rgba[i] = 0;
    }
    // Alpha of pixel (1, 1), far from the ring, whose left edge is at x = 5.
    ring.rgba[(1 * 60 + 1) * 4 + 3] = 255;
    auto polygons = pack::TraceOutline(ring, {});
    ASSERT_EQ(polygons.size(), 2u);
    // The outer boundary is expected first, the hole second.
    EXPECT_GT(std::fabs(pack::SignedArea(polygons[0])), std::fabs(pack::SignedArea(polygons[1])));
    // The product is negative exactly when the windings differ, whichever of the two runs
    // clockwise.
    EXPECT_LT(pack::SignedArea(polygons[0]) * pack::SignedArea(polygons[1]), 0);

    EXPECT_TRUE(pack::TraceOutline(pack::Image(8, 8), {}).empty());
}

// The shape touches all four image borders, so the outline has to close along them, and points in
// the middle of a straight side must be dropped to leave four.
TEST(Outline, OpaqueRectangleIsItsFourCorners) {
    pack::Image image(30, 20);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    auto polygons = pack::TraceOutline(image, {});
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0].size(), 4u);
    for (const auto& p : polygons[0]) {
        EXPECT_TRUE(std::fabs(p.x) <= 0.5f || std::fabs(p.x - 30) <= 0.5f) << p.x;
        EXPECT_TRUE(std::fabs(p.y) <= 0.5f || std::fabs(p.y - 20) <= 0.5f) << p.y;
    }
}

TEST(AtlasPacker, PlacesEveryRectangleApartWithPadding) {
    std::vector<pack::PackSize> sizes;
    // Widths run from 8 to 47 and heights from 6 to 35 in a fixed mixed order: i = 9 gives 31 x
    // 15.
    for (int i = 0; i < 60; ++i) sizes.push_back({8 + (i * 7) % 40, 6 + (i * 11) % 30});
    auto packed = pack::PackRectangles(sizes, 2, 1024);
    ASSERT_TRUE(packed);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto& a = packed->positions[i];
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + sizes[i].width + 2, packed->width);
        EXPECT_LE(a.y + sizes[i].height + 2, packed->height);
        for (size_t j = 0; j < i; ++j) {
            const auto& b = packed->positions[j];
            // A gap of the padding along one axis is enough; rectangles may overlap in the other.
            const bool apart = a.x >= b.x + sizes[j].width + 2 || b.x >= a.x + sizes[i].width + 2 ||
                               a.y >= b.y + sizes[j].height + 2 || b.y >= a.y + sizes[i].height + 2;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // Two squares of 600 need 1200 in one direction, more than the limit of 1024, so there is no
    // result.
    EXPECT_FALSE(pack::PackRectangles({{600, 600}, {600, 600}}, 2, 1024));
}

}  // namespace
