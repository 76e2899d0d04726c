/*
 * Checks how a cancellation request travels from a source through its tokens to callbacks, linked
 * sources and waiting tasks. Callbacks run inside Cancel() itself, so those tests step no frames.
 * The CancelAfter tests do step the engine, at 1/60 s a frame, because the timer moves on with the
 * frame loop. Registrations are kept in variables throughout, since letting one go removes its
 * callback.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/time.h"
#include "support/log_capture.h"
#include "task_fixture.h"

using namespace engine;
using tasktest::Step;

namespace {

class Cancellation : public tasktest::TaskTest {};

TEST_F(Cancellation, DefaultTokenNeverCancels) {
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    bool called = false;
    // Register accepts a callback even on a token that can never be cancelled, so callers need no
    // check beforehand; the callback is just never run.
    auto registration = none.Register([&] { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(Cancellation, CancelRunsCallbacksOnceInOrderAndSetsTheTokens) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> calls;
    auto first = token.Register([&] { calls.push_back(1); });
    auto second = token.Register([&] { calls.push_back(2); });
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    // The repeated call must do nothing: if it ran the callbacks again, calls would hold 1, 2, 1,
    // 2.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceled);
}

TEST_F(Cancellation, RegisteringOnACancelledTokenRunsAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    int calls = 0;
    // A late registration runs its callback inside Register, so code that registers after the
    // cancellation does not miss it.
    auto registration = source.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(Cancellation, DisposedRegistrationIsNotCalled) {
    CancellationTokenSource source;
    int calls = 0;
    auto kept = source.Token().Register([&] { ++calls; });
    {
        // The two callbacks add different amounts so that a wrong total names the culprit: 1 means
        // the disposed one ran, 10 the one that left its scope, 11 both.
        auto dropped = source.Token().Register([&] { calls += 10; });
    }
    kept.Dispose();
    source.Cancel();
    EXPECT_EQ(calls, 0);
}

TEST_F(Cancellation, CallbackMayDisposeItselfOrOthers) {
    CancellationTokenSource source;
    int later = 0;
    // Declared ahead of the first callback, which captures it by reference. It is still empty at
    // that point and gets its registration below, before Cancel() runs.
    CancellationRegistration second;
    CancellationRegistration first = source.Token().Register([&] {
        // Callbacks run in registration order, so this one is executing while it removes itself
        // and also the one due next. Cancel() therefore has to cope with its list changing under
        // it, and must not call an entry removed during the round.
        first.Dispose();
        second.Dispose();
    });
    second = source.Token().Register([&] { ++later; });
    source.Cancel();
    EXPECT_EQ(later, 0);
}

TEST_F(Cancellation, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    test::LogCapture log;
    CancellationTokenSource source;
    bool secondRan = false;
    // Registered first, so its exception is thrown before the second callback has had its turn.
    auto a = source.Token().Register([] { throw std::runtime_error("callback broke"); });
    auto b = source.Token().Register([&] { secondRan = true; });
    EXPECT_NO_THROW(source.Cancel());
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log.Contains("callback broke"));
}

TEST_F(Cancellation, CopiesShareOneSource) {
    CancellationTokenSource source;
    CancellationTokenSource copy = source;
    copy.Cancel();
    EXPECT_TRUE(source.Token().IsCancellationRequested());
    // Tokens compare equal when they come from the same shared state, not because both happen to
    // be cancelled.
    EXPECT_TRUE(source.Token() == copy.Token());
}

TEST_F(Cancellation, LinkedSourceFollowsAnyParent) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
    EXPECT_FALSE(linked.IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested()) << "not the other way round";
}

TEST_F(Cancellation, LinkedToACancelledTokenStartsCancelled) {
    CancellationTokenSource a;
    a.Cancel();
    // The empty token comes first to show that a parent which can never cancel neither breaks the
    // link nor hides the cancelled one after it. The linked source is cancelled as soon as it is
    // created.
    auto linked = CancellationTokenSource::CreateLinked({CancellationToken::None(), a.Token()});
    EXPECT_TRUE(linked.IsCancellationRequested());
}

TEST_F(Cancellation, CancellingTheLinkedSourceLeavesItsParents) {
    CancellationTokenSource parent;
    auto linked = CancellationTokenSource::CreateLinked({parent.Token()});
    // Cancellation flows from parent to linked source only; the parent may have other users.
    linked.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested());
    { auto dropped = CancellationTokenSource::CreateLinked({parent.Token()}); }
    EXPECT_NO_THROW(parent.Cancel()) << "a dropped linked source is no longer reached";
}

TEST_F(Cancellation, CancelAfterCountsUnscaledTime) {
    Time::SetTimeScale(0.5f);
    CancellationTokenSource source;
    source.CancelAfter(0.25);
    // 14 frames make 0.233 s, just short of 0.25, and the 15th reaches it. Measured in scaled
    // time, 15 frames at scale 0.5 would count as only 0.125 s and the source would still be
    // waiting.
    Step(14);
    EXPECT_FALSE(source.IsCancellationRequested());
    Step();
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST_F(Cancellation, LaterCancelAfterReplacesTheEarlierTimer) {
    CancellationTokenSource source;
    source.CancelAfter(0.1);
    source.CancelAfter(0.5);
    // 10 frames are 0.167 s, past the first timer of 0.1 s, which must no longer fire. 30 frames
    // in all reach the 0.5 s of the second.
    Step(10);
    EXPECT_FALSE(source.IsCancellationRequested());
    Step(20);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST_F(Cancellation, CancelAfterEndsAWaitingTask) {
    CancellationTokenSource source;
    source.CancelAfter(1.0 / 60);
    // The token is a parameter, not a capture: parameters are copied into the coroutine frame,
    // while captures stay in the temporary lambda object, which is gone by the time the task
    // resumes.
    auto task = [](CancellationToken token) -> Task<> { co_await Delay(100, token); }(source.Token());
    Step();
    EXPECT_TRUE(task.IsCanceled());
}

}  // namespace
