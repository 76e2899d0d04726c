#pragma once
// What the tests' fixtures share: headless frames of exactly 1/60 s, the wait for a condition, and the check
// that a task succeeded.
// The test main gives every test a fresh engine that validates itself after each frame.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <thread>

#include "engine/core/engine.h"
#include "engine/task/task.h"

namespace test {

inline void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }

// Steps frames until `done` holds; returns whether it holds.
// - StepUntil(done): a wait on background work (file reads, transfers, another thread). It pauses a moment
//   between frames so the frames do not race ahead of that work; a real-time bound of 30 s, far above anything
//   a test waits for, only keeps a broken load from hanging the run.
// - StepUntil(done, frames): a wait counted in frames, at most `frames` of them, without pauses or a clock
//   (for runs whose frames already wait for the work in flight).
template <class Done>
bool StepUntil(Done&& done, int frames = 0) {
    auto holds = [&done] { return static_cast<bool>(done()); };
    if (frames > 0) {
        for (int i = 0; i < frames && !holds(); ++i) Step();
        return holds();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step();
        if (!holds()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Steps frames until the task has finished, in any way.
template <class T>
bool StepUntilDone(const engine::Task<T>& task) {
    return StepUntil([&task] { return task.IsCompleted(); });
}

// Fails the test unless `task` has completed successfully, naming the failure when it has one.
template <class T>
void ExpectSucceeded(engine::Task<T>& task) {
    ASSERT_TRUE(task.IsCompleted()) << "the task is still running";
    if (task.IsFaulted()) {
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& e) {
            FAIL() << "the task failed: " << e.what();
        } catch (...) {
            FAIL() << "the task failed with something that is not a std::exception";
        }
    }
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << "the task was cancelled";
}

// The base of the fixtures that step frames.
class EngineTest : public testing::Test {
protected:
    static void Step(int frames = 1) { test::Step(frames); }
};

}  // namespace test
