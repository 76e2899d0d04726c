/*
 * Checks the ways a tween can end early: by handle, id or target, through a destroyed object, an
 * engine reset or a throwing callback. Counted attaches counters to a tween, and the tests compare
 * completions with kills after advancing frames of 0.25 s. OnKill is expected once for each tween
 * that ends, whether or not it completed, except on a reset. Where errors matter, a LogCapture is
 * created first and its messages are inspected.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "support/log_capture.h"
#include "tween_fixture.h"

using namespace engine;
using namespace engine::tween;
using test::TweenTest;

namespace {

struct Counts {
    int completes = 0, kills = 0;
};

// Returns the handle type it was given, so a sequence stays a sequence and can be chained further.
// The callbacks keep a reference to the counters, which must outlive the tween.
template <class Handle>
Handle Counted(Handle t, Counts& c) {
    return t.OnComplete([&c] { ++c.completes; }).OnKill([&c] { ++c.kills; });
}

// The argument passed to Kill, with the position and the number of completions expected
// afterwards.
struct KillCase {
    bool complete;
    float x;
    int completes;
};

class TweenKillTest : public TweenTest, public testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, KillFiresOnKillAndCompletesOnlyWhenAsked) {
    const KillCase& k = GetParam();
    Counts c;
    Tween t = Counted(DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear), c);
    // One frame is a quarter of the linear move from 0 to 4, which puts x at 1 when the kill
    // comes.
    Frames();
    t.Kill(k.complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(X(), k.x);
    EXPECT_EQ(c.completes, k.completes);
    EXPECT_EQ(c.kills, 1);
    // Four more frames would carry a live tween past its end, so an unchanged x shows that nothing
    // writes any more.
    Frames(4);
    EXPECT_EQ(X(), k.x);
    t.Kill(true);  // a dead tween stays dead
    EXPECT_EQ(c.kills, 1);
    EXPECT_EQ(c.completes, k.completes);
}

INSTANTIATE_TEST_SUITE_P(Both, TweenKillTest, testing::Values(KillCase{false, 1, 0}, KillCase{true, 4, 1}));

TEST_F(TweenTest, CompletingBeforeTheFirstFrameReadsTheStartAndJumpsToTheEnd) {
    tr->SetLocalPosition({1, 0, 0});
    Counts c;
    // The relative end depends on a start value that has not been read yet, as the delay has not
    // passed. Completing must read the start first: 1 + 2 = 3.
    Counted(DoLocalMoveX(tr, 2, 1).SetRelative().SetDelay(5).SetId("late"), c);
    EXPECT_EQ(Complete("late"), 1);
    EXPECT_EQ(X(), 3);
    EXPECT_EQ(c.completes, 1);
    EXPECT_EQ(c.kills, 1);
}

TEST_F(TweenTest, KillByIdAndByTarget) {
    Node* other = Node::Create("other");
    Transform* tr2 = other->GetTransform();
    int owner = 0;  // any object can be an id
    Counts a, b, c, d;
    Counted(DoLocalMoveX(tr, 4, 1).SetId("a"), a);
    Counted(DoScale(tr, 2.f, 1).SetId("b"), b);
    Counted(DoLocalMoveX(tr2, 4, 1).SetId(&owner), c);
    // This tween has no target; tr2 is only its id. It shows that a pointer is matched against ids
    // as well as targets.
    Counted(Value(0.f, 1.f, 1, [](float) {}).SetId(tr2), d);

    EXPECT_EQ(Kill("a"), 1);
    EXPECT_EQ(a.kills, 1);
    EXPECT_EQ(b.kills, 0);
    EXPECT_TRUE(IsTweening("b"));
    EXPECT_FALSE(IsTweening("a"));

    // The first tween on tr is already dead, so only the scale is left to count, and completing it
    // jumps the scale to 2.
    EXPECT_EQ(Kill(tr, true), 1);  // b by its target
    EXPECT_EQ(b.completes, 1);
    EXPECT_EQ(S(), 2);

    EXPECT_EQ(Kill(&owner), 1);
    EXPECT_EQ(c.kills, 1);
    EXPECT_EQ(d.kills, 0);
    EXPECT_TRUE(IsTweening(tr2));  // d has tr2 as its id

    // A Ptr must find the same tweens as the raw pointer it wraps.
    EXPECT_EQ(Kill(Ptr<Transform>(tr2)), 1);
    EXPECT_EQ(d.kills, 1);
    EXPECT_EQ(Kill("nothing"), 0);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllAndReset) {
    Counts a, b;
    Counted(DoLocalMoveX(tr, 4, 1), a);
    Counted(DoScale(tr, 2.f, 1), b);
    // KillAll fires OnKill for both tweens, unlike the reset below.
    EXPECT_EQ(KillAll(), 2);
    EXPECT_EQ(a.kills + b.kills, 2);

    Counts c;
    Tween t = Counted(DoLocalMoveX(tr, 4, 1), c);
    Engine::Reset();  // forgets tweens without callbacks
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(c.kills, 0);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsQuietly) {
    test::LogCapture capture;
    Counts move, value, seq;
    int writes = 0;
    Node* sprite = Node::Create("sprite");
    Node* icon = Node::Create("icon");
    Counted(DoLocalMoveX(tr, 4, 1), move);
    // The setter touches no engine object, so SetTarget is the only thing that ties this tween to
    // the sprite's lifetime.
    Counted(To([] { return 0.f; }, [&](float) { ++writes; }, 1.f, 1).SetTarget(sprite->GetTransform()), value);
    Counted(Sequence().Append(DoScale(icon->GetTransform(), 3.f, 1)).SetTarget(node), seq);  // its own target
    Frames();
    EXPECT_EQ(writes, 1);
    Object::DestroyImmediate(node);
    Object::DestroyImmediate(sprite);
    Object::DestroyImmediate(icon);
    Frames();
    // The count stays at 1: the target is checked before the setter is called, not after.
    EXPECT_EQ(writes, 1);
    for (Counts* c : {&move, &value, &seq}) {
        EXPECT_EQ(c->kills, 1);
        EXPECT_EQ(c->completes, 0);
    }
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTweenInsideASequenceEndsTheSequenceQuietly) {
    test::LogCapture capture;
    Counts seq;
    Node* icon = Node::Create("icon");
    // The sequence's first tween acts on tr, which survives. What ends the sequence is the lost
    // target of its second tween, due to start at 1 s.
    Counted(Sequence().Append(DoLocalMoveX(tr, 1, 1)).Append(DoScale(icon->GetTransform(), 3.f, 1)), seq);
    Frames();
    Object::Destroy(icon);  // at the end of this frame
    Frames(4);
    EXPECT_EQ(seq.kills, 1);
    EXPECT_EQ(seq.completes, 0);
    EXPECT_TRUE(capture.Errors().empty());
}

// A failure in any callback, getter or setter is logged and ends that tween alone.
struct ThrowCase {
    // Also the text expected after "tween " in the logged error, so it has to match the engine's
    // wording.
    const char* stage;
    std::function<Tween(Transform*, std::function<void()>)> make;
};

TEST_F(TweenTest, AThrowingCallbackKillsOnlyItsTween) {
    // Each case must reach its throwing call within the first frame, hence the durations of 0.25 s
    // for the callbacks that fire at an end.
    const ThrowCase cases[] = {
        {"OnStart", [](Transform* t, auto boom) { return DoLocalMoveX(t, 4, 1).OnStart(boom); }},
        {"OnUpdate", [](Transform* t, auto boom) { return DoLocalMoveX(t, 4, 1).OnUpdate(boom); }},
        {"OnStepComplete",
         [](Transform* t, auto boom) { return DoLocalMoveX(t, 4, 0.25f).SetLoops(3).OnStepComplete(boom); }},
        {"OnComplete", [](Transform* t, auto boom) { return DoLocalMoveX(t, 4, 0.25f).OnComplete(boom); }},
        {"value", [](Transform*, auto boom) { return To([] { return 0.f; }, [boom](float) { boom(); }, 1.f, 1); }},
        {"sequence callback",
         [](Transform* t, auto boom) {
             // The cases share the return type Tween, so the sequence is wrapped again through its
             // state.
             return Tween(Sequence().AppendCallback(boom).Append(DoScale(t, 2.f, 1)).State());
         }},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.stage);
        // A fresh capture for each case keeps the count of one error from including earlier cases.
        test::LogCapture capture;
        Node* n = Node::Create("n");
        int kills = 0;
        Tween bad = c.make(n->GetTransform(), [] { throw std::runtime_error("boom"); }).OnKill([&] { ++kills; });
        Tween good = DoLocalMoveY(tr, 4, 2).SetEase(Ease::Linear);
        Frames();
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find("boom"), std::string::npos);
        EXPECT_NE(capture.Errors()[0].find(std::string("tween ") + c.stage), std::string::npos) << capture.Errors()[0];
        EXPECT_FALSE(bad.IsActive());
        // OnKill still runs for a tween that was ended by an exception.
        EXPECT_EQ(kills, 1);
        EXPECT_TRUE(good.IsPlaying());
        Frames();
        // The healthy tween moves 4 units in 2 s, so two frames bring y to 1. A frame lost to the
        // other tween's exception would show here.
        EXPECT_FLOAT_EQ(tr->LocalPosition().y, 1);
        good.Kill();
        // Back to the origin, or the next case would start from y = 1 and reach 1.75 instead of 1.
        tr->SetLocalPosition({});
    }
}

TEST_F(TweenTest, ThrowingOnKillIsLogged) {
    test::LogCapture capture;
    Tween t = DoLocalMoveX(tr, 4, 1).OnKill([] { throw std::runtime_error("late"); });
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("OnKill"), std::string::npos);
    // The message names the target, so the failing tween can be found from the log.
    EXPECT_NE(capture.Errors()[0].find("Transform at mover"), std::string::npos);
}

TEST_F(TweenTest, ATweenKillingItselfFromItsUpdateStops) {
    int updates = 0, completes = 0;
    // Declared before it is assigned, because the callback captures it by reference and needs the
    // finished handle when it runs.
    Tween t;
    t = DoLocalMoveX(tr, 4, 1)
            .OnUpdate([&] {
                if (++updates == 2) t.Kill();
            })
            .OnComplete([&] { ++completes; });
    // Six frames are 1.5 s, enough for a surviving tween to reach its end at 1 s and fire
    // OnComplete.
    Frames(6);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
