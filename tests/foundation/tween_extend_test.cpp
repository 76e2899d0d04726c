/*
 * Runs tweens through real engine frames and looks at what they leave behind: the values a counter
 * reports, the delayed calls that fire, and the positions a node takes on a curve. Each test
 * starts its tweens first and then advances time with Seconds, as nothing moves without frames.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/tween/ease.h"
#include "foundation/node_extend.h"
#include "foundation/tween_extend.h"

using engine::Engine;
using engine::Node;
using engine::Vector3;

namespace {

// Turns seconds into 60ths, rounded to the nearest whole frame: 0.25 gives 15.5, cut to 15.
void Seconds(float s) { Engine::Get().RunFrames(static_cast<int>(s * 60 + 0.5f)); }

TEST(TweenExtendTest, IntCounterReachesEveryValueItPassesAndEndsExactly) {
    std::vector<int> seen;
    TweenExtend::DOCounter(0, 10, 1.f, [&](int v) {
        // Ten steps spread over about 60 frames repeat values, so repeats are dropped and the
        // strict increase below can be checked.
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    }).SetEase(engine::tween::Ease::Linear);
    Seconds(1.2f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 10);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

TEST(TweenExtendTest, DelayCallBoundToATargetIsCancelledWithItsTweens) {
    Node* node = Node::Create("n");
    auto* t = node->GetTransform();
    int unbound = 0, bound = 0, destroyed = 0;
    TweenExtend::DelayCall(0.5f, [&] { ++unbound; });
    TweenExtend::DelayCall(t, 0.5f, [&] { ++bound; });
    Seconds(0.25f);
    // Half of the 0.5 s delay has passed, so both calls are still pending and only the one bound
    // to t is cancelled.
    engine::tween::Kill(t);
    Node* other = Node::Create("other");
    TweenExtend::DelayCall(other->GetTransform(), 0.1f, [&] { ++destroyed; });
    NodeExtend::DestroySelf(*other->GetTransform());
    Seconds(1.f);
    EXPECT_EQ(unbound, 1);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(destroyed, 0) << "DestroySelf kills the component's tweens first";
}

TEST(TweenExtendTest, BezierMoveFollowsTheCurveAndEndsOnTheLastPoint) {
    Node* parent = Node::Create("p");
    parent->GetTransform()->SetPosition({100, 0, 0});
    Node* node = Node::CreateChild("n", parent);
    Vector3 a{0, 0, 0}, control{50, 100, 0}, b{100, 0, 0};
    TweenExtend::DOLocalBezier(node->GetTransform(), 1.f, a, control, b).SetEase(engine::tween::Ease::Linear);
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25: x = 25 + 25 = 50 and y = 0.5 * 100 = 50.
    Seconds(0.5f);
    Vector3 mid = node->GetTransform()->LocalPosition();
    EXPECT_NEAR(mid.x, 50, 1.5f);
    EXPECT_NEAR(mid.y, 50, 1.5f) << "a quadratic curve is halfway to its control point at t = 0.5";
    Seconds(0.6f);
    EXPECT_EQ(node->GetTransform()->LocalPosition(), b);
    TweenExtend::DOBezier(node->GetTransform(), 0.5f, std::vector<Vector3>{a, control, a});
    Seconds(0.6f);
    EXPECT_EQ(node->GetTransform()->Position(), a) << "the world form ignores the parent's offset";
    // Two points leave no control point between the ends, so the call is refused.
    EXPECT_THROW(TweenExtend::DOBezier(node->GetTransform(), 1.f, std::vector<Vector3>{a, b}), std::invalid_argument);
}

}  // namespace
