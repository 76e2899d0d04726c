#pragma once
// What the tests' fixtures share: headless frames of exactly 1/60 s, and the check that a task succeeded.
// The test main gives every test a fresh engine that validates itself after each frame.

#include <gtest/gtest.h>

#include <exception>

#include "engine/core/engine.h"
#include "engine/task/task.h"

namespace test {

inline void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }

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
