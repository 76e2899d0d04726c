/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline and play them. Each
 * test builds a sequence by chaining, advances frames of 0.25 s and compares positions, scales or
 * a log of callbacks with the timeline worked out by hand. Looping, easing and nesting act on the
 * sequence as a whole, while start values are read as each tween begins. A sequence has to be
 * fully built before its first frame, and tweens placed in it are then controlled through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"
#include "tween_fixture.h"

using namespace engine;
using namespace engine::tween;
using test::TweenTest;

namespace {

using Log = std::vector<std::string>;

TEST_F(TweenTest, SequenceTimingAndOrder) {
    Log log;
    // The inner lambda keeps its own copy of the text, as it runs long after mark has returned.
    auto mark = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    float b = 0;
    TweenSequence seq = Sequence();
    // The timeline: A runs from 0 to 1 s, B from 0 to 0.5, D fires at 0.25, the interval lasts
    // until 1.5, then come the callback and C until 2. Join and Insert do not lengthen it here.
    seq.Append(DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear).OnStart(mark("A start")).OnComplete(mark("A end")))
        .Join(Value(0.f, 1.f, 0.5f, [&](float v) { b = v; }).OnStart(mark("B start")).OnComplete(mark("B end")))
        .AppendInterval(0.5f)
        .AppendCallback(mark("callback"))
        .Append(DoLocalMoveY(tr, 2, 0.5f).SetEase(Ease::Linear).OnStart(mark("C start")).OnComplete(mark("C end")))
        .Insert(0.25f, DelayedCall(0, mark("D")))
        .OnComplete(mark("sequence end"));
    EXPECT_EQ(seq.Duration(), 2.f);

    Frames();
    EXPECT_EQ(log, (Log{"A start", "B start", "D"}));
    EXPECT_FLOAT_EQ(X(), 1);
    Frames();
    EXPECT_EQ(log.back(), "B end");
    EXPECT_EQ(b, 1.f);
    Frames(2);
    EXPECT_EQ(log.back(), "A end");
    EXPECT_EQ(X(), 4);
    Frames();  // inside the interval
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(Y(), 0);
    Frames();
    // The callback and C share the time 1.5 s, so the order in which they were appended decides.
    EXPECT_EQ(log, (Log{"A start", "B start", "D", "B end", "A end", "callback", "C start"}));
    Frames();
    EXPECT_FLOAT_EQ(Y(), 1);
    Frames();
    EXPECT_EQ(log, (Log{"A start", "B start", "D", "B end", "A end", "callback", "C start", "C end", "sequence end"}));
    EXPECT_EQ(Y(), 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LaterTweensStartFromWhereEarlierOnesLeft) {
    Sequence()
        .Append(DoScale(tr, 2.f, 0.5f).SetEase(Ease::Linear))
        .Append(DoScale(tr, 1.f, 0.5f).SetEase(Ease::Linear));
    // At 0.75 s the second tween is halfway from 2 to 1. Had it read its start when the sequence
    // was built, it would run from 1 to 1 and show 1.
    Frames(3);
    EXPECT_FLOAT_EQ(S(), 1.5f);
    Frames();
    EXPECT_EQ(S(), 1);
}

TEST_F(TweenTest, RestartLoopRewindsLatestFirst) {
    int passes = 0;
    Sequence()
        .AppendInterval(0.5f)
        .Append(DoScale(tr, 2.f, 0.5f).SetEase(Ease::Linear))
        .Append(DoScale(tr, 3.f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnStepComplete([&] { ++passes; });
    Frames(5);
    EXPECT_FLOAT_EQ(S(), 2.5f);
    Frames(2);  // 0.25 s into the second pass, inside the opening interval
    EXPECT_EQ(passes, 1);
    // The first scale starts from 1 and the second from 2. Rewinding in playing order would let
    // the second write last and leave 2, so the latest is rewound first.
    EXPECT_EQ(S(), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(S(), 2.5f);
    Frames();
    EXPECT_EQ(S(), 3);
    // The final pass counts as a step too, not only the ones that are followed by another.
    EXPECT_EQ(passes, 2);
}

TEST_F(TweenTest, YoyoSequencePlaysBackward) {
    TweenSequence seq = Sequence()
                            .Append(DoScale(tr, 2.f, 0.5f).SetEase(Ease::Linear))
                            .Append(DoScale(tr, 3.f, 0.5f).SetEase(Ease::Linear))
                            .SetLoops(2, LoopType::Yoyo);
    Frames(4);
    EXPECT_EQ(S(), 3);
    // Playing back from 1 s, this frame stands at 0.75 on the timeline, halfway between 2 and 3.
    // The next two frames take it to 0.25 and a scale of 1.5.
    Frames();
    EXPECT_FLOAT_EQ(S(), 2.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(S(), 1.5f);
    Frames();
    EXPECT_EQ(S(), 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceEaseWarpsTheWholeTimeline) {
    Sequence().Append(DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear));
    Node* other = Node::Create("other");
    Sequence().Append(DoLocalMoveX(other->GetTransform(), 4, 1).SetEase(Ease::Linear)).SetEase(Ease::OutQuad);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 2);  // a sequence's own default is linear
    // OutQuad turns half the time into 0.75 of the timeline, and the linear tween inside puts that
    // at 3 of 4.
    EXPECT_FLOAT_EQ(other->GetTransform()->LocalPosition().x, 3);
}

TEST_F(TweenTest, NestedSequencesAndDelaysAsGaps) {
    int called = 0;
    TweenSequence inner =
        Sequence().Append(DoLocalMoveX(tr, 4, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++called; });
    TweenSequence outer = Sequence()
                              .AppendInterval(0.5f)
                              .Append(inner)
                              .Append(DoLocalMoveY(tr, 2, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f))
                              .PrependInterval(0.25f);
    // The total is 0.25 prepended + 0.5 interval + 0.5 inner + 0.25 delay + 0.5 move = 2 s. The
    // prepended interval shifts the rest, so the inner sequence starts at 0.75.
    EXPECT_EQ(outer.Duration(), 2.f);
    Frames(3);
    EXPECT_EQ(X(), 0);
    Frames();
    EXPECT_FLOAT_EQ(X(), 2);
    Frames();
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(called, 1);
    Frames();  // the delay of the last tween
    EXPECT_EQ(Y(), 0);
    Frames();
    EXPECT_FLOAT_EQ(Y(), 1);
    Frames();
    EXPECT_EQ(Y(), 2);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, CallbacksFireOncePerPassIncludingTheOneAtTheStart) {
    Log log;
    Sequence()
        .AppendCallback([&] { log.push_back("first"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("last"); })
        .SetLoops(3);
    // Each pass takes two frames. The callback at time 0 must fire again after a loop, although
    // playback never moves across it from before.
    Frames(6);
    EXPECT_EQ(log, (Log{"first", "last", "first", "last", "first", "last"}));
}

TEST_F(TweenTest, SequenceUpdateAfterEveryFrame) {
    std::vector<float> seen;
    Sequence().Append(DoLocalMoveX(tr, 4, 1).SetEase(Ease::Linear)).OnUpdate([&] { seen.push_back(X()); });
    Frames(5);
    // The first value is already 1, so OnUpdate runs after the setters. The fifth frame adds
    // nothing, as the sequence ended on the fourth.
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(TweenTest, ASequenceIsBuiltBeforeItStarts) {
    test::LogCapture capture;
    TweenSequence seq = Sequence().AppendInterval(1);
    Tween running = DoLocalMoveX(tr, 4, 1);
    Frames();
    // The sequence has already played a frame, so both additions are refused with an error, and
    // its duration stays at 1.
    seq.Append(DoScale(tr, 2.f, 1));
    seq.Append(running);
    EXPECT_EQ(capture.Errors().size(), 2u);
    EXPECT_EQ(seq.Duration(), 1.f);
    EXPECT_TRUE(running.IsPlaying());
}

TEST_F(TweenTest, ATweenInASequenceBelongsToIt) {
    int completes = 0;
    Tween inner = DoLocalMoveX(tr, 4, 1).SetId("inner").SetEase(Ease::Linear);
    TweenSequence seq = Sequence().Append(inner).OnComplete([&] { ++completes; });
    // A tween inside a sequence is no longer found by its own id, so nothing is killed.
    EXPECT_EQ(Kill("inner"), 0);
    Frames();
    EXPECT_FLOAT_EQ(X(), 1);
    // The sequence took the target of its first tween, so the transform's tweens include it.
    EXPECT_TRUE(IsTweening(tr));
    // The count is 1 because the sequence alone is matched, not the tween inside it as well.
    EXPECT_EQ(Complete(tr), 1);
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, ACallbackThatCompletesItsOwnSequence) {
    int callbacks = 0, completes = 0;
    Sequence()
        .AppendInterval(0.5f)
        .AppendCallback([&] {
            ++callbacks;
            // This completes the sequence from inside its own update. The remaining move must jump
            // to its end, without this callback running again or OnComplete firing twice.
            Kill(tr, true);
        })
        .Append(DoLocalMoveX(tr, 4, 1))
        .SetTarget(tr)
        .OnComplete([&] { ++completes; });
    Frames(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(ActiveCount(), 0);
}

// 0.02 + 0.5 - 0.02 rounds below 0.5 in floats: the last tween must still end with its sequence.
TEST_F(TweenTest, TheLastTweenEndsWithItsSequenceWhateverTheRounding) {
    int completes = 0;
    // The counter sits on the inner tween, because a sequence could finish while its last tween
    // stopped just short. The end at 0.52 s falls within the third frame.
    Sequence().AppendInterval(0.02f).Append(DoLocalMoveX(tr, 4, 0.5f).OnComplete([&] { ++completes; }));
    Frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(ActiveCount(), 0);
}

}  // namespace
