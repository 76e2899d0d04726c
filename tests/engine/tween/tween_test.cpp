/*
 * Runs tweens against a live engine, one 0.25 s frame at a time, and compares the node's transform
 * or a captured value with figures worked out by hand. A tween of 1 s therefore takes four frames
 * and one of 0.5 s takes two. Creating a tween only sets it up; the engine's step advances it, so
 * the order of setters, position changes and frames within a test is part of what is tested.
 * Callbacks count into locals captured by reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tween_fixture.h"

using namespace engine;
using namespace engine::tween;
using test::TweenTest;

namespace {

TEST_F(TweenTest, LinearMoveStartsNextFrameAndLandsOnTheEnd) {
    int completes = 0;
    Tween t = DoMove(tr, {8, -4, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    // The start value is read when it first advances, not at creation.
    tr->SetPosition({4, 0, 0});
    // Still the position just set: making the tween has moved nothing.
    EXPECT_EQ(X(), 4);
    Frames();
    // A quarter of the way from (4, 0) to (8, -4): 4 + 4 * 0.25 = 5 and 0 - 4 * 0.25 = -1. A start
    // read at creation would have given x = 2.
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FLOAT_EQ(Y(), -1);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 7);
    EXPECT_TRUE(t.IsPlaying());
    Frames();
    EXPECT_EQ(tr->Position(), Vector3(8, -4, 0));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // One more frame after the end shows that a finished tween is not advanced or completed a
    // second time.
    Frames();
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tr->SetLocalPosition({0, 3, 0});
    DoLocalMoveX(tr, 10, 1);
    Frames(2);
    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10; a linear tween would stand
    // at 5.
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_FLOAT_EQ(Y(), 3);  // an axis tween leaves the other axes alone
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    int starts = 0;
    DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames();
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(starts, 0);
    tr->SetLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    Frames();
    // The second frame uses up the 0.5 s delay exactly. The tween starts in that frame with no
    // time left over, so x is still the start value, 2.
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(X(), 2);
    Frames();
    // 2 + (4 - 2) * 0.25 = 2.5; a start read before the delay ended would have given 1.
    EXPECT_FLOAT_EQ(X(), 2.5f);
}

// Runs a given action from inside a frame's update, which lets a test make a tween while the
// engine is in the middle of a step.
class Spawner : public Component {
public:
    std::function<void()> action;

protected:
    void Update() override {
        // The exchange empties the member before the call, so the action runs in one frame only
        // and later updates do not make further tweens.
        if (action) std::exchange(action, nullptr)();
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsTheNextFrame) {
    auto* spawner = node->AddComponent<Spawner>();
    spawner->action = [this] { DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear); };
    Frames();
    // The frame that made the tween does not advance it. Had it done so, x would be 1 here and 2
    // after the next frame.
    EXPECT_EQ(X(), 0);
    Frames();
    EXPECT_FLOAT_EQ(X(), 1);
}

// Expected x of a two-pass tween from 0 to 4, by loop type. Restart jumps back to 0 at the
// boundary and climbs again, through 1 to 4; yoyo turns round at 4 and comes down through 3 to 0.
struct LoopCase {
    LoopType type;
    float atBoundary;     // x after 1 s: the second pass has begun
    float midSecondPass;  // x after 1.25 s
    float end;
};

class TweenLoopTest : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsAndStepCallbacks) {
    const LoopCase& c = GetParam();
    int steps = 0, completes = 0;
    DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    Frames(4);
    // Four frames end the first pass exactly, and its step callback has run by then.
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(X(), c.atBoundary);
    Frames();
    EXPECT_FLOAT_EQ(X(), c.midSecondPass);
    // Now at 1.75 s, one frame short of the end: neither callback may have run again.
    Frames(2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completes, 0);
    Frames();
    // The last pass counts as a step too, so its end raises both callbacks.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(X(), c.end);
}

INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         testing::Values(LoopCase{LoopType::Restart, 0, 1, 4}, LoopCase{LoopType::Yoyo, 4, 3, 0}));

TEST_F(TweenTest, EndlessYoyoKeepsGoing) {
    int steps = 0;
    Tween t =
        DoLocalMoveX(tr, 4, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Frames(41);  // 20 and a half passes
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(t.IsPlaying());
    // Twenty whole passes are an even number, so the twenty-first runs forward from 0 and half of
    // it gives 2.
    EXPECT_FLOAT_EQ(X(), 2);
    // Completing an endless tween ends it at its end value.
    t.Complete();
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndIsStartPlusGiven) {
    tr->SetLocalPosition({1, 1, 0});
    // The end is added to the start: (1, 1, 0) + (2, 1, 0) = (3, 2, 0). The scale below goes from
    // 1 to 1 - 0.2 = 0.8 in the same way.
    DoLocalMove(tr, {2, 1, 0}, 0.5f).SetRelative();
    DoScale(tr, -0.2f, 0.5f).SetRelative();
    Frames(2);
    EXPECT_EQ(tr->LocalPosition(), Vector3(3, 2, 0));
    EXPECT_FLOAT_EQ(S(), 0.8f);
}

TEST_F(TweenTest, FromShowsTheGivenValueAtOnceAndReturns) {
    tr->SetLocalPosition({1, 0, 0});
    // From swaps the ends: 5 becomes the start and the current x, 1, the end. The position must be
    // set before this call, as the call itself moves the node to 5. One frame later x is 5 - 4 *
    // 0.25 = 4.
    DoLocalMoveX(tr, 5, 1).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(X(), 5);
    Frames();
    EXPECT_FLOAT_EQ(X(), 4);
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 1);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStands) {
    float scaled = 0, unscaled = 0;
    Value(0.f, 1.f, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween count real frame time; the one above counts time multiplied
    // by the time scale.
    Value(0.f, 1.f, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    Time::SetTimeScale(2);
    Frames();
    // At scale 2 a single 0.25 s frame is worth 0.5 s to the scaled tween, while the other gains
    // only 0.25.
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween t = DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear);
    Frames();
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Without the pause these three frames would have finished the tween at x = 4.
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 1);
    t.Play();
    Frames();
    // The tween goes on from the 0.25 s it had reached; the paused time is not made up.
    EXPECT_FLOAT_EQ(X(), 2);
}

TEST_F(TweenTest, DelayedCallFiresAfterItsDelay) {
    int calls = 0;
    // The returned handle is dropped and the call still fires, so a tween does not depend on its
    // handle being kept.
    DelayedCall(0.5f, [&] { ++calls; });
    // Adding 100 instead of 1 makes a call that fires in spite of the kill stand out in the count.
    Tween cancelled = DelayedCall(0.5f, [&] { calls += 100; });
    Frames();
    cancelled.Kill();
    EXPECT_EQ(calls, 0);
    Frames();
    EXPECT_EQ(calls, 1);
}

// Compares with a tolerance, for world positions that pass through a rotated parent and pick up
// rounding on the way.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Each shortcut writes its own property and lands on the end value.
struct ShortcutCase {
    const char* name;
    // Both functions get the same transform and rectangle; a case uses the one its shortcut
    // writes.
    std::function<Tween(Transform*, RectTransform*)> make;
    std::function<void(Transform*, RectTransform*)> check;
};

TEST_F(TweenTest, ShortcutsReachTheirEndValues) {
    const ShortcutCase cases[] = {
        {"DoMove",
         [](Transform* t, RectTransform*) {
             return DoMove(t, {3, 4, 5}, 0.5f);
         },
         [](Transform* t, RectTransform*) {
             ExpectNear(t->Position(), {3, 4, 5});
         }},
        {"DoLocalMove",
         [](Transform* t, RectTransform*) {
             return DoLocalMove(t, {-1, 2, 0}, 0.5f);
         },
         [](Transform* t, RectTransform*) { EXPECT_EQ(t->LocalPosition(), Vector3(-1, 2, 0)); }},
        {"DoLocalMoveY", [](Transform* t, RectTransform*) { return DoLocalMoveY(t, 7, 0.5f); },
         [](Transform* t, RectTransform*) { EXPECT_EQ(t->LocalPosition(), Vector3(10, 7, 0)); }},
        {"DoScale",
         [](Transform* t, RectTransform*) {
             return DoScale(t, {2, 3, 1}, 0.5f);
         },
         [](Transform* t, RectTransform*) { EXPECT_EQ(t->LocalScale(), Vector3(2, 3, 1)); }},
        {"DoScale uniform", [](Transform* t, RectTransform*) { return DoScale(t, 0.f, 0.5f); },
         [](Transform* t, RectTransform*) { EXPECT_EQ(t->LocalScale(), Vector3(0, 0, 0)); }},
        {"DoLocalRotate", [](Transform* t, RectTransform*) { return DoLocalRotate(t, -16, 0.5f); },
         [](Transform* t, RectTransform*) { EXPECT_EQ(t->LocalRotation(), -16); }},
        {"DoRotate", [](Transform* t, RectTransform*) { return DoRotate(t, 90, 0.5f); },
         [](Transform* t, RectTransform*) { EXPECT_FLOAT_EQ(t->Rotation(), 90); }},
        {"DoAnchorPos",
         [](Transform*, RectTransform* r) {
             return DoAnchorPos(r, {30, -40}, 0.5f);
         },
         [](Transform*, RectTransform* r) { EXPECT_EQ(r->AnchoredPosition(), Vector2(30, -40)); }},
        {"DoSizeDelta",
         [](Transform*, RectTransform* r) {
             return DoSizeDelta(r, {200, 50}, 0.5f);
         },
         [](Transform*, RectTransform* r) { EXPECT_EQ(r->SizeDelta(), Vector2(200, 50)); }},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::Create("parent");
        // World rotation 90 needs a local 60 here. A DoRotate that wrote its value as the local
        // rotation would end at 120.
        parent->GetTransform()->SetLocalRotation(30);  // world and local rotation differ
        Node* n = Node::CreateChild("n", parent);
        // The x of 10 is what the DoLocalMoveY case expects to find untouched.
        n->GetTransform()->SetLocalPosition({10, 0, 0});
        Node* ui = Node::CreateUI("ui");
        Tween t = c.make(n->GetTransform(), ui->GetRectTransform());
        Frames(2);
        c.check(n->GetTransform(), ui->GetRectTransform());
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, ColourAlphaAndFillThroughGetterAndSetter) {
    Color color{0.2f, 0.4f, 0.6f, 1};
    float fill = 0.5f, groupAlpha = 1;
    auto get = [&] { return color; };
    auto set = [&](Color c) { color = c; };
    // Given a colour getter and setter, DoAlpha changes only the alpha and hands the other
    // channels back as read. The float version further down drives the value itself.
    DoAlpha(tr, get, set, 0.f, 0.5f).SetEase(Ease::Linear);
    DoFillAmount(
        tr, [&] { return fill; }, [&](float v) { fill = v; }, 3.f, 0.5f);
    DoAlpha(
        tr, [&] { return groupAlpha; }, [&](float v) { groupAlpha = v; }, 0.25f, 0.5f);
    Frames();
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_FLOAT_EQ(color.r, 0.2f);
    Frames();
    EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(fill, 1.f);  // clamped into 0..1
    EXPECT_EQ(groupAlpha, 0.25f);

    Color other{1, 1, 1, 1};
    DoColor(
        tr, [&] { return other; }, [&](Color c) { other = c; }, Color(0, 0.5f, 1, 0.5f), 0.5f);
    // All the tweens here last two frames, so they have ended before the locals their lambdas
    // refer to go out of scope.
    Frames(2);
    EXPECT_EQ(other, Color(0, 0.5f, 1, 0.5f));
}

TEST_F(TweenTest, DurationAndCompletedLoops) {
    Tween t = DoLocalMoveX(tr, 1, 0.5f).SetLoops(3);
    // Duration is that of one pass, not the 1.5 s of all three. Five frames are 1.25 s, two and a
    // half passes, hence two completed loops.
    EXPECT_EQ(t.Duration(), 0.5f);
    Frames(5);
    EXPECT_EQ(t.CompletedLoops(), 2);
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();  // a handle that names no tween does nothing
    // Setters on an empty handle can still be chained, and its duration reads as 0.
    EXPECT_EQ(none.SetEase(Ease::Linear).Duration(), 0.f);
}

}  // namespace
