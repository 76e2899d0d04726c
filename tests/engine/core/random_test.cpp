// The engine's draws are its own arithmetic over the 64-bit Mersenne Twister, which the standard fixes: the
// values below are what every platform's build must draw for these seeds (the browser's too).

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/random.h"

namespace {

using engine::Random;

// The expected values depend on the order of the draws: the ints and floats come one after another
// from the shared state, so a draw added or moved in between changes those after it. The last
// three use a generator of their own, which InitState does not touch.
TEST(Random, ASeedDrawsTheSameValuesOnEveryPlatform) {
    Random::InitState(1);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 100));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(Random::Range(-1.f, 1.f));
    std::mt19937_64 generator(7);
    const int64_t wide = Random::UniformInt(generator, -1'000'000'000'000, 1'000'000'000'000);
    const double unit = Random::UniformUnit(generator);
    const float between = Random::UniformFloat(generator, 10.f, 20.f);

    EXPECT_EQ(ints, (std::vector<int>{28, 62, 30, 46, 84, 9}));
    EXPECT_EQ(floats, (std::vector<float>{-0.0584957041f, -0.851150036f, 0.139694288f}));
    EXPECT_EQ(wide, -361'331'646'961);
    EXPECT_EQ(unit, 0.94930120289264419);
    EXPECT_EQ(between, 11.1741428f);
}

TEST(Random, RangesKeepToTheirEnds) {
    std::mt19937_64 generator(3);
    struct Case {
        int64_t min, max;
    };
    // The cases are a single value, two neighbours, a range across zero, the full 64-bit range and
    // the top of the 32-bit one. The full range holds 2^64 values, a count that wraps to 0 in 64
    // bits, so it cannot be handled like the others.
    for (Case c : {Case{0, 0}, Case{5, 6}, Case{-3, 3},
                   Case{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()},
                   Case{std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max()}}) {
        for (int i = 0; i < 200; ++i) {
            const int64_t v = Random::UniformInt(generator, c.min, c.max);
            ASSERT_GE(v, c.min);
            // UniformInt includes its upper end, unlike the integer Range further down, where
            // Range(0, 4) gives 0 to 3.
            ASSERT_LE(v, c.max);
        }
    }
    EXPECT_EQ(Random::UniformInt(generator, 9, 2), 9);  // an empty range gives its start
    EXPECT_EQ(Random::UniformFloat(generator, 4.f, 4.f), 4.f);
    for (int i = 0; i < 1000; ++i) {
        // The two bounds are neighbouring floats, so 1 is the only value left once the upper end
        // is excluded.
        const float f = Random::UniformFloat(generator, 1.f, std::nextafter(1.f, 2.f));
        ASSERT_EQ(f, 1.f);  // the upper end is never drawn, even where rounding would reach it
        const double u = Random::UniformUnit(generator);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    Random::InitState(11);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        const float f = Random::Range(0.f, 1.f);
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        sawMin |= v == 0;
        sawMax |= v == 3;
    }
    // Without this check, a draw that never reached 0 or 3 would still pass the bounds above.
    EXPECT_TRUE(sawMin && sawMax);
}

TEST(Random, EveryValueOfARangeIsAboutAsLikely) {
    std::mt19937_64 generator(5);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(Random::UniformInt(generator, 0, 5))];
    for (int count : counts) {
        // Each value is expected 10000 times and may lie between 9500 and 10500. The standard
        // deviation is about 91, so an even generator stays well within that, and the fixed seed
        // makes the counts repeatable.
        EXPECT_GT(count, kDraws / 6 * 0.95);
        EXPECT_LT(count, kDraws / 6 * 1.05);
    }
}

}  // namespace
