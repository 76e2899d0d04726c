/*
 * Checks the easing curves as plain functions from progress to value, with no engine or frames
 * involved. Single points are compared with values worked out by hand, and shared properties such
 * as exact ends, clamping and the midpoint are checked in loops over the eases. Extreme samples a
 * whole curve to find how far it overshoots. The last test covers the conversion between eases and
 * their names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

using engine::tween::Ease;
using engine::tween::EaseFromName;
using engine::tween::EaseName;
using engine::tween::Evaluate;

namespace {

// The looped tests see only what is listed here, so a new ease has to be added by hand to be
// covered.
constexpr Ease AllEases[] = {
    Ease::Linear,     Ease::InSine,       Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
};

struct Known {
    Ease ease;
    float t;
    float value;
};

// The expected values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InExpo at
// 0.5 is 2^-5 = 0.03125, and an Out curve mirrors its In curve: InBounce at 0.5 is 1 - 0.765625 =
// 0.234375.
TEST(EaseTest, KnownValues) {
    const Known cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1.f, 1.f},
        // Back: t^2 ((s + 1) t - s) with s = 1.70158.
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
    };
    for (const Known& k : cases) {
        EXPECT_NEAR(Evaluate(k.ease, k.t), k.value, 1e-5f) << EaseName(k.ease) << " at " << k.t;
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
    for (Ease e : AllEases) {
        // The ends are compared exactly, since a finished tween should land on its end value
        // without a rounding error.
        EXPECT_EQ(Evaluate(e, 0), 0.f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1), 1.f) << EaseName(e);
        // The exact ends must not hide a jump in the curve next to them.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.f, 0.01f) << EaseName(e);
        // A change of 0.01 over a step of 0.0001 still allows a slope of 100, so steep curves pass
        // but a jump does not.
        EXPECT_NEAR(Evaluate(e, 1 - 1e-4f), 1.f, 0.01f) << EaseName(e);
        // Outside the range the progress is clamped.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 2.f), 1.f) << EaseName(e);
    }
}

TEST(EaseTest, InOutCurvesPassTheMiddle) {
    // Only InOut curves are symmetric about the middle; InQuad, for example, is at 0.25 there.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutExpo,
                   Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);
    }
}

// Returns the lowest or highest of 10001 evenly spaced samples, both ends included. It
// approximates the true extreme, so callers compare with a tolerance.
float Extreme(Ease e, bool lowest) {
    // The start value lies far outside the curves' range, so the first sample replaces it.
    float best = lowest ? 1e9f : -1e9f;
    for (int i = 0; i <= 10000; ++i) {
        float v = Evaluate(e, i / 10000.f);
        best = lowest ? std::min(best, v) : std::max(best, v);
    }
    return best;
}

TEST(EaseTest, BackOvershootsByTenPercent) {
    // InBack dips lowest near t = 0.42, where 0.176 * (2.70158 * 0.42 - 1.70158) is about -0.1.
    // OutBack mirrors this and peaks at 1.1.
    EXPECT_NEAR(Extreme(Ease::InBack, true), -0.1f, 1e-3f);
    EXPECT_NEAR(Extreme(Ease::OutBack, false), 1.1f, 1e-3f);
    EXPECT_NEAR(Extreme(Ease::InOutBack, true), -0.1f, 1e-2f);
    // The other families stay within the range, apart from Elastic.
    EXPECT_GE(Extreme(Ease::OutBounce, true), 0.f);
    EXPECT_LE(Extreme(Ease::OutBounce, false), 1.f);
    EXPECT_GT(Extreme(Ease::OutElastic, false), 1.f);
}

TEST(EaseTest, NamesRoundTrip) {
    // This also proves the names distinct: two eases sharing a name could not both come back as
    // themselves.
    for (Ease e : AllEases) EXPECT_EQ(EaseFromName(EaseName(e)), e);
    EXPECT_EQ(EaseName(Ease::OutBack), "OutBack");
    // The lookup is case sensitive, and an unknown name gives an empty optional instead of a
    // default ease.
    EXPECT_FALSE(EaseFromName("outback").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

}  // namespace
