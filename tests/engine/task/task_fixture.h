#pragma once
// Shared pieces of the task tests: a probe that counts live coroutine frames, frame stepping, and a fixture
// that checks after every test that the engine reset left no frame alive.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/task/tasks.h"
#include "support/engine_fixture.h"

namespace tasktest {

// Give a coroutine one as a by-value parameter: parameters live as long as the frame, so `live` counts frames
// not yet freed.
struct FrameProbe {
    static inline int live = 0;
    FrameProbe() { ++live; }
    FrameProbe(const FrameProbe&) { ++live; }
    ~FrameProbe() { --live; }
};

using test::Step;

inline std::string Describe(std::exception_ptr error) { return engine::DescribeException(error); }

// Collects what reaches the unobserved-failure handler during a test.
struct UnobservedFailures {
    std::vector<std::string> messages;
    UnobservedFailures() {
        engine::SetUnobservedFailureHandler([this](std::exception_ptr e) { messages.push_back(Describe(e)); });
    }
    ~UnobservedFailures() { engine::SetUnobservedFailureHandler(nullptr); }
    UnobservedFailures(const UnobservedFailures&) = delete;
};

class TaskTest : public testing::Test {
protected:
    void SetUp() override { FrameProbe::live = 0; }
    void TearDown() override {
        engine::Engine::Reset();
        EXPECT_EQ(FrameProbe::live, 0) << "a coroutine frame outlived its test";
        EXPECT_EQ(engine::detail::Scheduler::Get().WaitingCount(), 0u);
    }
};

}  // namespace tasktest
