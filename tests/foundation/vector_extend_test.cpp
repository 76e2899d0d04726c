/*
 * Checks the 2D rotation helper against a table of angles, and the 3D closeness test, whose
 * threshold is a squared distance.
 */
#include <gtest/gtest.h>

#include "foundation/vector_extend.h"

namespace {

using engine::Vector2;

TEST(Vector2Extend, RotatesCounterClockwise) {
    struct Case {
        float degrees;
        Vector2 expected;
    };
    for (Case c : {Case{90, {0, 1}}, Case{180, {-1, 0}}, Case{-90, {0, -1}}, Case{45, {0.70710678f, 0.70710678f}},
                   Case{360, {1, 0}}}) {
        SCOPED_TRACE(c.degrees);
        Vector2 r = Vector2Extend::Rotate({1, 0}, c.degrees);
        // A right angle in radians has no exact float value, so the components that should be 0 or
        // 1 may be slightly off.
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    }
}

TEST(Vector3Extend, FastCloseToComparesTheSquaredDistance) {
    // The points are 3 apart, so 9 is the threshold that just holds.
    EXPECT_TRUE(Vector3Extend::FastCloseTo({0, 0, 0}, {0, 3, 0}, 9));
    EXPECT_FALSE(Vector3Extend::FastCloseTo({0, 0, 0}, {0, 3, 0}, 8.9f));
    // 3 is the plain distance; its square, 9, is above it, so the points do not count as close.
    EXPECT_FALSE(Vector3Extend::FastCloseTo({0, 0, 0}, {0, 3, 0}, 3));
    EXPECT_TRUE(Vector3Extend::FastCloseTo({1, 2, 3}, {1, 2, 3}, 0));
    EXPECT_FALSE(Vector3Extend::FastCloseTo({0, 0, 0}, {0, 0, 1}, 0.5f));  // z counts too
}

}  // namespace
