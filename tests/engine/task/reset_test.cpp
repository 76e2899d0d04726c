/*
 * Checks that Engine::Reset cancels the coroutines still waiting, frees their frames and leaves
 * the scheduler usable. FrameProbe objects count what is alive: one passed as a parameter lasts as
 * long as the frame, a local one only until the body unwinds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/log_capture.h"
#include "task_fixture.h"

using namespace engine;
using tasktest::FrameProbe;
using tasktest::Step;

namespace {

class ResetTest : public tasktest::TaskTest {};

// Covers one kind of wait per number; values from 4 up take the end-of-frame loop.
Task<> WaitsForever(int kind, FrameProbe = {}) {
    FrameProbe local;  // an RAII object alive across the wait
    if (kind == 0) {
        for (;;) co_await NextFrame();
    } else if (kind == 1) {
        co_await Delay(1000);
    } else if (kind == 2) {
        co_await DelayUnscaled(1000);
    } else if (kind == 3) {
        co_await WaitUntil([] { return false; });
    } else {
        for (;;) co_await WaitForEndOfFrame();
    }
}

// Waits on another task and not on the scheduler, so cancellation has to reach it through its
// child.
Task<> Parent(FrameProbe = {}) { co_await WaitsForever(1); }

TEST_F(ResetTest, PendingTasksEndCancelledAndEveryFrameIsFreed) {
    test::LogCapture log;
    tasktest::UnobservedFailures unobserved;
    std::vector<Task<>> held;
    for (int kind = 0; kind < 5; ++kind) {
        held.push_back(WaitsForever(kind));
        Forget(WaitsForever(kind));
    }
    held.push_back(Parent());
    Forget(Parent());
    Step(3);
    // Five kinds, each held once and forgotten once, make 10 waits. The two parents add one each
    // through their children, as a parent itself is not in the scheduler.
    EXPECT_EQ(detail::Scheduler::Get().WaitingCount(), 12u);
    Engine::Reset();
    EXPECT_EQ(detail::Scheduler::Get().WaitingCount(), 0u);
    for (auto& task : held) EXPECT_TRUE(task.IsCanceled());
    // The local probes are gone because the bodies have unwound. What remains is one parameter
    // probe for each of the 6 held tasks: five kinds and one parent.
    EXPECT_EQ(FrameProbe::live, static_cast<int>(held.size())) << "only the frames still held by a Task remain";
    held.clear();
    EXPECT_EQ(FrameProbe::live, 0);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(unobserved.messages.empty());
}

TEST_F(ResetTest, TasksWorkAfterAReset) {
    Forget(WaitsForever(0));
    Engine::Reset();
    auto task = []() -> Task<> { co_await NextFrame(); }();
    Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(ResetTest, ACoroutineThatSwallowsTheCancellationWaitsOnAfterTheReset) {
    auto task = [](FrameProbe) -> Task<int> {
        try {
            co_await NextFrame();
        } catch (const OperationCanceled&) {
        }
        // This wait begins while the reset is still cancelling. It must stay queued for the next
        // frame, neither cancelled in the same sweep nor lost. It stands outside the handler
        // because C++ forbids co_await inside a catch block.
        co_await NextFrame();
        co_return 1;
    }({});
    Engine::Reset();
    EXPECT_FALSE(task.IsCompleted());
    Step();
    EXPECT_EQ(task.Result(), 1);
}

}  // namespace
