/*
 * Checks the basic life of a task. A call runs its body at once up to the first real wait; after
 * that, frames resume it until it ends with a result, an exception or a cancellation, which passes
 * to the one coroutine awaiting it. The frame is freed when the body has ended and no Task refers
 * to it. A failure that nobody has looked at by then goes to the unobserved-failure handler, which
 * logs by default. FrameProbe counts the frames, and Step moves time on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/time.h"
#include "support/log_capture.h"
#include "task_fixture.h"

using namespace engine;
using tasktest::FrameProbe;
using tasktest::Step;

namespace {

class TaskBasics : public tasktest::TaskTest {};

Task<int> Immediate(int value) { co_return value; }

// With 0 frames it never suspends and is complete when the call returns. The unnamed probe lives
// in the frame, so FrameProbe::live tells whether the frame still exists.
Task<int> AfterFrames(int frames, int value, FrameProbe = {}) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

// The message is taken by value because it is used after the wait, when the caller's string may be
// gone.
Task<> ThrowAfterFrame(std::string message, FrameProbe = {}) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

TEST_F(TaskBasics, RunsEagerlyUntilItsFirstSuspension) {
    int stage = 0;
    auto task = [](int& stage) -> Task<> {
        stage = 1;
        co_await NextFrame();
        stage = 2;
    }(stage);
    EXPECT_EQ(stage, 1) << "the call ran the body up to the first await";
    EXPECT_FALSE(task.IsCompleted());
    Step();
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskBasics, AwaitingAFinishedTaskGoesOnInsideTheCall) {
    auto outer = []() -> Task<int> {
        // Immediate has finished before it is awaited, so the co_await goes straight on instead of
        // waiting for a frame.
        int a = co_await Immediate(20);
        int b = co_await Immediate(22);
        co_return a + b;
    }();
    ASSERT_TRUE(outer.IsCompleted()) << "no frame went by";
    EXPECT_EQ(outer.Result(), 42);
}

TEST_F(TaskBasics, ResultReachesTheAwaiterAfterFrames) {
    auto outer = []() -> Task<int> { co_return 1 + co_await AfterFrames(3, 41); }();
    Step(2);
    EXPECT_FALSE(outer.IsCompleted());
    // The third frame ends the inner task, and the outer one resumes within that same frame: 1 +
    // 41 gives 42 with no extra frame for the hand-over.
    Step();
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 42);
}

TEST_F(TaskBasics, ExceptionReachesTheAwaiter) {
    std::string caught;
    auto outer = [](std::string& caught) -> Task<> {
        try {
            co_await ThrowAfterFrame("bad level");
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    }(caught);
    Step();
    EXPECT_EQ(caught, "bad level");
    // The exception was caught inside the body, so the outer task itself counts as successful.
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

TEST_F(TaskBasics, ExceptionBeforeTheFirstAwaitFaultsTheTaskInsteadOfThrowingFromTheCall) {
    auto task = []() -> Task<int> {
        throw std::runtime_error("early");
        // Never reached, but needed: without a co_return the lambda would be an ordinary function,
        // and the exception would leave the call directly.
        co_return 0;
    }();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

struct StateCase {
    const char* name;
    // A function that makes the task, so each case builds its own inside its SCOPED_TRACE. Lambdas
    // without captures convert to this pointer type.
    Task<int> (*make)();
    bool completed, succeeded, faulted, canceled;
};

TEST_F(TaskBasics, FinishedStatesAndResult) {
    const StateCase cases[] = {
        {"succeeded", [] { return FromResult(5); }, true, true, false, false},
        {"faulted", [] { return FromException<int>(std::make_exception_ptr(std::logic_error("x"))); }, true, false,
         true, false},
        {"canceled", [] { return FromCanceled<int>(); }, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<int> task = c.make();
        EXPECT_EQ(task.IsCompleted(), c.completed);
        EXPECT_EQ(task.IsCompletedSuccessfully(), c.succeeded);
        EXPECT_EQ(task.IsFaulted(), c.faulted);
        EXPECT_EQ(task.IsCanceled(), c.canceled);
        if (c.succeeded) {
            EXPECT_EQ(task.Result(), 5);
        } else if (c.faulted) {
            EXPECT_THROW(task.Result(), std::logic_error);
        } else {
            EXPECT_THROW(task.Result(), OperationCanceled);
        }
    }
}

TEST_F(TaskBasics, ResultOfARunningTaskIsALogicError) {
    auto task = AfterFrames(1, 3);
    // Result() does not block or run frames. Asking too early throws but does the task no harm, as
    // the value after the step shows.
    EXPECT_THROW(task.Result(), std::logic_error);
    Step();
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskBasics, EmptyTaskIsInvalidAndAwaitingItFails) {
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsCompleted());
    // The error arises at the co_await inside the body, so it faults the outer task and does not
    // escape from the call.
    auto outer = [](Task<int>& empty) -> Task<> { co_await empty; }(empty);
    EXPECT_TRUE(outer.IsFaulted());
    EXPECT_THROW(outer.Result(), std::logic_error);
}

TEST_F(TaskBasics, AwaitingByReferenceLeavesTheResultInTheTask) {
    auto inner = []() -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(9);
    }();
    int seen = 0;
    auto outer = [](Task<std::unique_ptr<int>>& inner, int& seen) -> Task<> {
        // Awaiting a named task gives a reference to the result stored in it. Nothing is moved
        // out, so inner still holds the pointer afterwards.
        std::unique_ptr<int>& value = co_await inner;
        seen = *value;
    }(inner, seen);
    Step();
    EXPECT_EQ(seen, 9);
    ASSERT_TRUE(inner.Result());
    EXPECT_EQ(*inner.Result(), 9);
}

TEST_F(TaskBasics, MoveOnlyResultMovesOutOfAnAwaitedCall) {
    auto outer = []() -> Task<int> {
        // Here the awaited task is a temporary, so its result is moved out; a type that cannot be
        // copied would not get through otherwise.
        std::unique_ptr<int> value = co_await []() -> Task<std::unique_ptr<int>> {
            co_await NextFrame();
            co_return std::make_unique<int>(4);
        }();
        co_return *value;
    }();
    Step();
    EXPECT_EQ(outer.Result(), 4);
}

TEST_F(TaskBasics, ASecondCoroutineCannotAwaitAPendingTask) {
    auto shared = AfterFrames(1, 1);
    auto awaitIt = [](Task<int>& task) -> Task<int> { co_return co_await task; };
    auto first = awaitIt(shared);
    // A pending task has room for one waiting coroutine. The second attempt faults its own task
    // and must leave the first one's wait in place.
    auto second = awaitIt(shared);
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.Result(), std::logic_error);
    Step();
    EXPECT_EQ(first.Result(), 1);
}

TEST_F(TaskBasics, DroppedSuspendedTaskRunsToItsEndAndFreesItself) {
    bool finished = false;
    {
        Forget([](bool& done, FrameProbe) -> Task<> {
            // Two waits in a row show that a forgotten task is resumed again and again until its
            // end, not just once.
            co_await NextFrame();
            co_await NextFrame();
            done = true;
        }(finished, {}));
    }
    // The temporary probe made for the call is gone by now, so the 1 is the parameter copy inside
    // the frame.
    EXPECT_EQ(FrameProbe::live, 1) << "still running, not freed";
    Step(2);
    EXPECT_TRUE(finished);
    EXPECT_EQ(FrameProbe::live, 0);
}

TEST_F(TaskBasics, FinishedFrameIsFreedWithItsLastTask) {
    auto task = AfterFrames(1, 1);
    Step();
    EXPECT_EQ(FrameProbe::live, 1) << "the task still refers to its frame";
    Task<int> moved = std::move(task);
    // Moving hands over the only reference, and the old variable becomes an empty task. Assigning
    // an empty task to the new one then lets the frame go.
    EXPECT_FALSE(task.IsValid());
    EXPECT_EQ(moved.Result(), 1);
    moved = Task<int>();
    EXPECT_EQ(FrameProbe::live, 0);
}

TEST_F(TaskBasics, TaskDroppedWhileAwaitedByReferenceStillDeliversItsResult) {
    // The optional allows the Task object to be destroyed at a chosen moment, while the outer
    // coroutine is suspended on it.
    std::optional<Task<int>> holder(AfterFrames(1, 6));
    int seen = 0;
    auto outer = [](Task<int>& task, int& seen) -> Task<> { seen = co_await task; }(*holder, seen);
    // From here the outer coroutine's reference points to a destroyed Task. The wait must
    // therefore hang on to the inner frame itself, read the result from there, and free the frame
    // afterwards.
    holder.reset();
    Step();
    EXPECT_EQ(seen, 6);
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
    EXPECT_EQ(FrameProbe::live, 0) << "the waiting coroutine freed the dropped task's frame";
}

TEST_F(TaskBasics, ExceptionEndsOnlyItsTaskAndTheNextContinuationStillRuns) {
    tasktest::UnobservedFailures failures;
    bool secondRan = false;
    // Started before the second task, so it is resumed first, and its exception is thrown while
    // the second is still waiting for its turn in that pass.
    Forget(ThrowAfterFrame("first fails"));
    auto second = [](bool& ran) -> Task<> {
        co_await NextFrame();
        ran = true;
    }(secondRan);
    Step();
    EXPECT_TRUE(secondRan) << "resumed in the same pass as the failing one";
    EXPECT_EQ(failures.messages, std::vector<std::string>{"first fails"});
    int before = static_cast<int>(Time::FrameCount());
    Step();
    EXPECT_EQ(Time::FrameCount(), before + 1) << "the frame loop goes on";
}

TEST_F(TaskBasics, ForgottenFailureReachesTheHandlerButCancellationDoesNot) {
    tasktest::UnobservedFailures failures;
    Forget(ThrowAfterFrame("lost"));
    // Three forgotten tasks: one fails after a frame, one is already cancelled, one is cancelled
    // while waiting. Only the first may reach the handler, as cancellation is a normal way to end.
    Forget(FromCanceled());
    CancellationTokenSource source;
    Forget([](CancellationToken token) -> Task<> { co_await Delay(10, token); }(source.Token()));
    source.Cancel();
    // Checked before the step, so the two cancellations are known to be silent before the real
    // failure arrives.
    EXPECT_TRUE(failures.messages.empty());
    Step();
    EXPECT_EQ(failures.messages, std::vector<std::string>{"lost"});
}

TEST_F(TaskBasics, UnobservedFailureIsReportedWhenTheLastTaskGoes) {
    tasktest::UnobservedFailures failures;
    {
        auto ignored = ThrowAfterFrame("never awaited");
        Step();
        // A task counts as observed through Result(), Exception() or an await, not through the
        // state queries.
        EXPECT_TRUE(ignored.IsFaulted()) << "looking at the state does not observe the failure";
        EXPECT_TRUE(failures.messages.empty()) << "reported only once no task refers to it";
    }
    EXPECT_EQ(failures.messages, std::vector<std::string>{"never awaited"});
}

TEST_F(TaskBasics, ObservedFailuresAreNotReported) {
    tasktest::UnobservedFailures failures;
    {
        auto read = ThrowAfterFrame("read");
        auto awaited = ThrowAfterFrame("awaited");
        // Awaiting passes the failure on: the awaited task is then observed, but the outer one now
        // carries the same exception and needs observing itself, which Result() does below.
        auto outer = [](Task<>& task) -> Task<> { co_await task; }(awaited);
        Step();
        EXPECT_TRUE(read.Exception());
        EXPECT_TRUE(outer.IsFaulted());
        EXPECT_THROW(outer.Result(), std::runtime_error);
    }
    EXPECT_TRUE(failures.messages.empty());
}

TEST_F(TaskBasics, DefaultHandlerLogsTheFailure) {
    test::LogCapture log;
    // The task is already faulted when it is forgotten, so the report comes inside this call and
    // no frame is needed.
    Forget(FromException(std::make_exception_ptr(std::runtime_error("disk full"))));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("disk full"), std::string::npos);
}

TEST_F(TaskBasics, ThrowingHandlerIsLoggedNotThrown) {
    test::LogCapture log;
    SetUnobservedFailureHandler([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
    // The handler runs while the last reference to a task is being dropped, so an exception from
    // it has to be caught and logged there rather than reach the code that let the task go.
    EXPECT_NO_THROW(Forget(FromException(std::make_exception_ptr(std::runtime_error("x")))));
    EXPECT_TRUE(log.Contains("handler broke"));
    // Passing nullptr brings the default handler back.
    SetUnobservedFailureHandler(nullptr);
}

TEST_F(TaskBasics, ResetRestoresTheDefaultHandler) {
    int calls = 0;
    // The handler captures a local by reference, so it must not stay installed beyond the test;
    // the reset removes it.
    SetUnobservedFailureHandler([&](std::exception_ptr) { ++calls; });
    Engine::Reset();
    // Capturing starts after the reset, so the text found can only come from the failure below.
    test::LogCapture log;
    Forget(FromException(std::make_exception_ptr(std::runtime_error("after reset"))));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("after reset"));
}

}  // namespace
