/*
 * Checks that a tween can be awaited as a task. A small coroutine awaits AsTask and logs when it
 * resumes, while the test advances frames of 0.25 s and looks at the task's state. Completion, a
 * kill and an already dead tween end the task successfully; an engine reset cancels it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/task/task.h"
#include "tween_fixture.h"

using namespace engine;
using namespace engine::tween;
using test::TweenTest;

namespace {

using Log = std::vector<std::string>;

// The log is held by reference across the suspension, so it must outlive the task; the tests
// declare it first for that reason.
Task<> Await(TweenHandle tween, Log& log) {
    co_await tween.AsTask();
    log.push_back("resumed");
}

TEST_F(TweenTest, AsTaskCompletesWhenTheTweenCompletes) {
    Log log;
    // Half a second is two frames, so the task must still be pending after the first.
    Tween t =
        DoLocalMoveX(tr, 4, 0.5f).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
    Task<> task = Await(t, log);
    Frames();
    EXPECT_FALSE(task.IsCompleted());
    Frames();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The awaiting code resumes last, after OnComplete and OnKill have both run.
    EXPECT_EQ(log, (Log{"complete", "kill", "resumed"}));
    EXPECT_EQ(X(), 4);
}

TEST_F(TweenTest, AsTaskCompletesWhenTheTweenIsKilled) {
    Log log;
    Tween t = DoLocalMoveX(tr, 4, 1);
    TweenSequence seq = Sequence().AppendInterval(1);
    Task<> tweenTask = Await(t, log);
    Task<> sequenceTask = Await(seq, log);
    Frames();
    // Killing by target reaches only the move. The sequence holds just an interval and has no
    // target, so it needs its own Kill.
    Kill(tr);
    EXPECT_TRUE(tweenTask.IsCompletedSuccessfully());
    EXPECT_FALSE(sequenceTask.IsCompleted());
    seq.Kill(true);
    EXPECT_TRUE(sequenceTask.IsCompletedSuccessfully());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, AsTaskOfADeadTweenIsDoneAtOnce) {
    Log log;
    Tween t = DoLocalMoveX(tr, 4, 1);
    t.Kill();
    Task<> dead = Await(t, log);
    // A default handle refers to no tween, and awaiting it must not hang.
    Task<> none = Await(Tween(), log);
    EXPECT_TRUE(dead.IsCompletedSuccessfully());
    EXPECT_TRUE(none.IsCompletedSuccessfully());
}

TEST_F(TweenTest, AsTaskOfATweenInsideASequence) {
    Log log;
    Tween first = DoLocalMoveX(tr, 4, 0.25f);
    Tween second = DoScale(tr, 2.f, 1);
    Sequence().Append(first).Append(second);
    Task<> firstTask = Await(first, log);
    Task<> secondTask = Await(second, log);
    // One frame of 0.25 s finishes the first tween, while the sequence goes on with the second.
    Frames();
    EXPECT_TRUE(firstTask.IsCompletedSuccessfully());  // at its own end
    EXPECT_FALSE(secondTask.IsCompleted());
    Kill(tr);  // or when its sequence is killed
    EXPECT_TRUE(secondTask.IsCompletedSuccessfully());
}

Task<> AwaitThenTween(TweenHandle tween, Log& log) {
    try {
        co_await tween.AsTask();
    } catch (const OperationCanceled&) {
        log.push_back("cancelled");
        // Starting a tween here runs while the tween list is being cleared.
        Value(0.f, 1.f, 1, [](float) {});
        // Rethrowing is what leaves the task cancelled; swallowing the exception would let the
        // coroutine finish normally.
        throw;
    }
}

TEST_F(TweenTest, ResetCancelsAsTask) {
    Log log;
    for (int i = 0; i < 20; ++i) DoScale(tr, 2.f, 1);  // others in the list around it
    Task<> task = AwaitThenTween(DoLocalMoveX(tr, 4, 1), log);
    Engine::Reset();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log, (Log{"cancelled"}));
}

}  // namespace
