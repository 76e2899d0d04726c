/*
 * Checks in which frame, and in which part of it, a waiting task goes on. A task runs at once up
 * to its first wait; the tests then step frames by hand and look at the outcome in one of two
 * ways. Either probes and tasks write to one shared log, whose entries carry the frame number and
 * so show order and timing together, or a helper counts the steps a task needs. The later tests
 * cancel waits before, during and between frames and check that the scheduler keeps nothing of
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "task_fixture.h"

using namespace engine;
using tasktest::Step;

namespace {

// Global, so that component methods and coroutines can both write to it; it has to be emptied
// before each test or entries of the last one would fail the comparisons.
std::vector<std::string> events;

void Record(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::FrameCount())); }

class Awaiters : public tasktest::TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        events.clear();
    }
};

using Events = std::vector<std::string>;

// Records its Update and LateUpdate, and starts `body` from its Update in the first frame.
class Probe : public Component {
public:
    std::function<Task<>()> body;
    Task<> running;

protected:
    void Update() override {
        Record("update");
        // The exchange empties `body` before the call, so later frames do not start it again. The
        // function taken out dies at the end of this statement while the coroutine may still be
        // suspended, so a body must not be a lambda that uses captures after its first wait.
        if (body) running = std::exchange(body, nullptr)();
    }
    void LateUpdate() override { Record("late"); }
};

Probe* AddProbe(std::function<Task<>()> body) {
    auto* probe = Node::Create("probe")->AddComponent<Probe>();
    probe->body = std::move(body);
    return probe;
}

// Steps frames until the task finishes; the number of frames it took, or -1 after `limit`.
template <class T>
int FramesUntilDone(const Task<T>& task, int limit = 1000) {
    // Looks before it steps, so a task that is already finished gives 0. A task that never
    // finishes is stepped limit + 1 times before the -1.
    for (int frames = 0; frames <= limit; ++frames) {
        if (task.IsCompleted()) return frames;
        Step();
    }
    return -1;
}

TEST_F(Awaiters, NextFrameFromUpdateResumesInTheNextFramesUpdatePhase) {
    AddProbe([]() -> Task<> {
        Record("start");
        co_await NextFrame();
        Record("resume");
    });
    Step(2);
    // "update@2" before "resume@2" shows that waiting tasks go on after the components' Update and
    // before LateUpdate.
    EXPECT_EQ(events, (Events{"update@1", "start@1", "late@1", "update@2", "resume@2", "late@2"}));
}

TEST_F(Awaiters, NextFrameOutsideAFrameResumesInTheNextStep) {
    auto task = []() -> Task<> { co_await NextFrame(); }();
    EXPECT_EQ(FramesUntilDone(task), 1);
}

TEST_F(Awaiters, NextFrameAwaitedDuringTheUpdatePassWaitsAWholeFrame) {
    auto task = []() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            Record("tick");
        }
    }();
    Step(3);
    // Each tick waits again inside the very pass that resumed it. If that pass also took up waits
    // added while it runs, all three ticks would carry frame 1.
    EXPECT_EQ(events, (Events{"tick@1", "tick@2", "tick@3"}));
    EXPECT_TRUE(task.IsCompleted());
}

struct DelayCase {
    float timeScale;
    double seconds;
    bool unscaled;
    int frames;  // at 60 frames per second
};

TEST_F(Awaiters, DelayCountsGameTimeAndDelayUnscaledRealTime) {
    // A frame adds 1/60 s times the scale: 0.5 s at scale 0.5 takes 0.5 / (1/120) = 60 frames, at
    // scale 2 it takes 15, and unscaled it stays 30. A zero or negative delay still waits one
    // frame, even with time stopped.
    const DelayCase cases[] = {
        {1.f, 0.5, false, 30}, {0.5f, 0.5, false, 60}, {2.f, 0.5, false, 15}, {0.5f, 0.5, true, 30},
        {1.f, 0.0, false, 1},  {1.f, -3.0, false, 1},  {0.f, 0.0, false, 1},  {1.f, 1.0 / 60, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " seconds " << c.seconds << " unscaled "
                                        << c.unscaled);
        Time::SetTimeScale(c.timeScale);
        auto task = [](DelayCase c) -> Task<> {
            co_await (c.unscaled ? DelayUnscaled(c.seconds) : Delay(c.seconds));
        }(c);
        EXPECT_EQ(FramesUntilDone(task), c.frames);
    }
}

TEST_F(Awaiters, DelayNeverEndsWhileTimeIsStopped) {
    Time::SetTimeScale(0);
    auto task = []() -> Task<> { co_await Delay(0.1); }();
    // With limit 120 this steps 121 frames, none of which adds game time.
    EXPECT_EQ(FramesUntilDone(task, 120), -1);
    Time::SetTimeScale(1);
    // The stopped frames counted for nothing, so the whole 0.1 s is still to go: 6 frames of 1/60
    // s.
    EXPECT_EQ(FramesUntilDone(task), 6);
}

TEST_F(Awaiters, DelayCountsFromTheFrameItStarted) {
    Step(4);
    AddProbe([]() -> Task<> {
        co_await Delay(0.5);
        Record("resume");
    });
    Step(40);
    // After four steps the probe's first Update is in frame 5, and 0.5 s is 30 frames, hence 35.
    // Counting from time zero would give 30.
    EXPECT_NE(std::find(events.begin(), events.end(), "resume@35"), events.end()) << testing::PrintToString(events);
}

TEST_F(Awaiters, WaitUntilGoesOnAtOnceWhenThePredicateAlreadyHolds) {
    auto task = []() -> Task<> { co_await WaitUntil([] { return true; }); }();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(Awaiters, WaitUntilResumesInTheFrameThePredicateHolds) {
    int counter = 0;
    // The counter is a parameter because a coroutine keeps its parameters in its own frame, while
    // a capture would die with this temporary lambda before the first resume.
    auto task = [](int& counter) -> Task<> {
        co_await WaitUntil([&counter] { return counter >= 3; });
        Record("resume");
    }(counter);
    for (int i = 0; i < 5; ++i) {
        ++counter;
        Step();
    }
    EXPECT_EQ(events, (Events{"resume@3"}));
}

TEST_F(Awaiters, WaitUntilPredicateFailureFaultsTheTask) {
    int calls = 0;
    auto task = [](int& calls) -> Task<> {
        co_await WaitUntil([&calls] {
            // The first call is made by the await itself and returns false; the second comes in
            // the step below and throws there, so the failure has to travel from the frame pass
            // into the task.
            if (++calls == 2) throw std::runtime_error("predicate broke");
            return false;
        });
    }(calls);
    Step();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(tasktest::Describe(task.Exception()), "predicate broke");
}

TEST_F(Awaiters, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    AddProbe([]() -> Task<> {
        co_await WaitForEndOfFrame();
        Record("end");
        co_await WaitForEndOfFrame();
        Record("end again");
        co_await NextFrame();
        Record("next");
    });
    Step(3);
    // The second wait begins in the end-of-frame pass of frame 1 and must not be served by that
    // same pass, so it ends in frame 2.
    EXPECT_EQ(events, (Events{"update@1", "late@1", "end@1", "update@2", "late@2", "end again@2", "update@3", "next@3",
                              "late@3"}));
}

TEST_F(Awaiters, EndOfFrameOutsideAFrameResumesAtTheEndOfTheNextStep) {
    auto task = []() -> Task<> {
        co_await WaitForEndOfFrame();
        Record("end");
    }();
    Step();
    EXPECT_EQ(events, (Events{"end@1"}));
}

using Await = std::function<Task<>(CancellationToken)>;
struct AwaitCase {
    const char* name;
    Await await;
};

// None of these waits can end by itself without a frame, so in the tests that use them a finished
// task can only be a cancelled one.
std::vector<AwaitCase> AllAwaiters() {
    return {
        {"NextFrame", [](CancellationToken t) -> Task<> { co_await NextFrame(t); }},
        {"Delay", [](CancellationToken t) -> Task<> { co_await Delay(5, t); }},
        {"DelayUnscaled", [](CancellationToken t) -> Task<> { co_await DelayUnscaled(5, t); }},
        {"WaitUntil", [](CancellationToken t) -> Task<> { co_await WaitUntil([] { return false; }, t); }},
        {"WaitForEndOfFrame", [](CancellationToken t) -> Task<> { co_await WaitForEndOfFrame(t); }},
    };
}

TEST_F(Awaiters, CancelledBeforeTheWaitEndsAtOnce) {
    for (auto& c : AllAwaiters()) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource source;
        source.Cancel();
        auto task = c.await(source.Token());
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_THROW(task.Result(), OperationCanceled);
    }
    EXPECT_EQ(detail::Scheduler::Get().WaitingCount(), 0u);
}

TEST_F(Awaiters, CancelledDuringTheWaitResumesWithOperationCanceledInsideCancel) {
    for (auto& c : AllAwaiters()) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource source;
        auto task = c.await(source.Token());
        EXPECT_FALSE(task.IsCompleted());
        source.Cancel();
        EXPECT_TRUE(task.IsCanceled()) << "no frame needed";
        EXPECT_EQ(detail::Scheduler::Get().WaitingCount(), 0u) << "left the scheduler";
    }
    // Runs a frame after all the waits are gone, as a pass that still held one of them would
    // resume a finished coroutine.
    Step();
}

TEST_F(Awaiters, CancellationCanBeCaughtAndTheTaskGoesOn) {
    CancellationTokenSource source;
    auto task = [](CancellationToken token) -> Task<int> {
        try {
            co_await Delay(100, token);
        } catch (const OperationCanceled&) {
        }
        // Stands after the handler because C++ allows no co_await inside one. It takes no token,
        // since the cancelled one would end this wait at once too.
        co_await NextFrame();
        co_return 7;
    }(source.Token());
    Step();
    source.Cancel();
    EXPECT_EQ(FramesUntilDone(task), 1);
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(Awaiters, CancellingOneWaitDoesNotDisturbTheOthersInThePass) {
    CancellationTokenSource source;
    std::vector<int> resumed;
    // The first task cancels the token the second waits on, in the same pass.
    auto canceller = [](CancellationTokenSource source, std::vector<int>& resumed) -> Task<> {
        co_await NextFrame();
        resumed.push_back(1);
        source.Cancel();
    }(source, resumed);
    auto cancelled = [](CancellationToken token, std::vector<int>& resumed) -> Task<> {
        co_await NextFrame(token);
        resumed.push_back(2);
    }(source.Token(), resumed);
    auto other = [](std::vector<int>& resumed) -> Task<> {
        co_await NextFrame();
        resumed.push_back(3);
    }(resumed);
    Step();
    // The waits were queued in the order 1, 2, 3. Removing the second while the pass stands at the
    // first must neither resume it nor make the pass skip the third.
    EXPECT_EQ(resumed, (std::vector<int>{1, 3}));
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(other.IsCompletedSuccessfully());
}

}  // namespace
