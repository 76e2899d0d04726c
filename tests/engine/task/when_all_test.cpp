/*
 * Drives combined tasks frame by frame and checks how they end. The coroutines at the top finish,
 * throw or cancel after a given number of NextFrame awaits, so a test knows in which frame an
 * input ends. A test combines them with WhenAll or WithCancellation, advances frames with Step,
 * and then reads the state or result of the outer task. Counters passed by reference and the
 * captured unobserved failures show what happened to the inputs themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "task_fixture.h"

using namespace engine;
using tasktest::Step;

namespace {

class WhenAllTest : public tasktest::TaskTest {};

// With frames at 0 the loop never awaits, so the coroutine reaches co_return without needing a
// Step.
Task<int> ValueAfter(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

// The message is taken by value so that the coroutine owns its copy across the awaits; a reference
// to the caller's temporary would dangle after the first suspension.
Task<> FailAfter(int frames, std::string message) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw std::runtime_error(message);
}

Task<> CancelAfterFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw OperationCanceled();
}

// The counter is held by reference across frames, so it must outlive the task, even one whose
// combined wait has been abandoned.
Task<> Frames(int frames, int& finished) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    ++finished;
}

TEST_F(WhenAllTest, VariadicWaitsForTheSlowestAndGivesEveryResult) {
    auto all = WhenAll(ValueAfter(2, 1), ValueAfter(1, 2), []() -> Task<std::string> { co_return "three"; }());
    Step();
    EXPECT_FALSE(all.IsCompleted());
    Step();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), std::make_tuple(1, 2, std::string("three")));
}

TEST_F(WhenAllTest, VoidTasksGiveAVoidTaskAndMixedOnesMonostate) {
    int finished = 0;
    Task<> all = WhenAll(Frames(1, finished), Frames(3, finished));
    Step(3);
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(finished, 2);
    // The void task still takes slot 0 of the tuple, which is why the int is read from index 1.
    auto mixed = WhenAll(Frames(1, finished), ValueAfter(1, 5));
    Step();
    EXPECT_EQ(std::get<1>(mixed.Result()), 5);
}

TEST_F(WhenAllTest, FinishedTasksCompleteAtOnce) {
    auto all = WhenAll(ValueAfter(0, 1), ValueAfter(0, 2));
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), std::make_tuple(1, 2));
    // With nothing to wait for, the combined task succeeds without a Step.
    Task<> none = WhenAll(std::vector<Task<>>{});
    EXPECT_TRUE(none.IsCompletedSuccessfully());
}

TEST_F(WhenAllTest, FailureWaitsForTheRestThenEndsWithTheFirstFailureByOrder) {
    tasktest::UnobservedFailures unobserved;
    int finished = 0;
    // Frame 1 brings the cancellation and "third", frame 2 brings "second", and frame 3 ends
    // Frames. "third" fails earlier in time, but "second" stands earlier in the argument list and
    // wins.
    auto all = WhenAll(Frames(3, finished), CancelAfterFrames(1), FailAfter(2, "second"), FailAfter(1, "third"));
    Step(2);
    EXPECT_FALSE(all.IsCompleted()) << "a failure does not end the wait early";
    Step();
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tasktest::Describe(all.Exception()), "second") << "a fault comes before a cancellation";
    EXPECT_TRUE(unobserved.messages.empty()) << "the other failures count as observed";
}

TEST_F(WhenAllTest, OnlyCancellationsEndCancelled) {
    auto all = WhenAll(CancelAfterFrames(1), ValueAfter(1, 1));
    Step();
    EXPECT_TRUE(all.IsCanceled());
}

TEST_F(WhenAllTest, VectorOfResults) {
    std::vector<Task<int>> tasks;
    // Task 3 finishes first, after one frame, and task 0 last, after four; the results must still
    // follow the vector's order and not the order of completion.
    for (int i = 0; i < 4; ++i) tasks.push_back(ValueAfter(4 - i, i * 10));
    auto all = WhenAll(std::move(tasks));
    Step(4);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{0, 10, 20, 30}));
}

TEST_F(WhenAllTest, VectorWithAFailure) {
    std::vector<Task<>> tasks;
    int finished = 0;
    tasks.push_back(Frames(2, finished));
    tasks.push_back(FailAfter(1, "broken"));
    auto all = WhenAll(std::move(tasks));
    Step(2);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(finished, 1);
    EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(WhenAllTest, TokenEndsTheWaitAtOnceAndTheTasksRunOn) {
    tasktest::UnobservedFailures unobserved;
    CancellationTokenSource source;
    int finished = 0;
    auto all = WhenAll(Frames(2, finished), FailAfter(2, "later"), source.Token());
    Step();
    source.Cancel();
    EXPECT_TRUE(all.IsCanceled());
    // Dropping the outer task leaves FailAfter running. It throws in frame 2, when nobody waits
    // for it any more, so its failure must be reported as unobserved.
    all = Task<>();
    Step();
    EXPECT_EQ(finished, 1) << "the abandoned task still ran to its end";
    EXPECT_EQ(unobserved.messages, std::vector<std::string>{"later"});
}

TEST_F(WhenAllTest, VectorWithACancelledToken) {
    CancellationTokenSource source;
    source.Cancel();
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(1, 1));
    auto all = WhenAll(std::move(tasks), source.Token());
    EXPECT_TRUE(all.IsCanceled());
}

TEST_F(WhenAllTest, WithCancellationOnASingleTask) {
    CancellationTokenSource source;
    auto inner = ValueAfter(3, 9);
    // The task and token are parameters and not captures, because the closure is a temporary that
    // is destroyed while the coroutine is still suspended.
    auto outer = [](Task<int>& inner, CancellationToken token) -> Task<int> {
        co_return co_await WithCancellation(inner, token);
    }(inner, source.Token());
    Step();
    source.Cancel();
    EXPECT_TRUE(outer.IsCanceled());
    // One frame has passed already, so two more complete the three that inner waits for.
    Step(2);
    EXPECT_EQ(inner.Result(), 9) << "the awaited task was left running";
    auto again = [](Task<int>& inner) -> Task<int> { co_return co_await WithCancellation(inner, {}); }(inner);
    EXPECT_EQ(again.Result(), 9);
}

}  // namespace
