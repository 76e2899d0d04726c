/*
 * Checks tasks that are completed by hand through a source instead of by running code. The source
 * hands out its task once, an awaiting coroutine suspends on it, and setting a result, exception
 * or cancellation resumes that coroutine before the call returns, so no frames are stepped here.
 * Copies of a source share one task: the first outcome stands, and losing the last copy without
 * one cancels the task.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "task_fixture.h"

using namespace engine;
using tasktest::Step;

namespace {

class CompletionSource : public tasktest::TaskTest {};

// Owns the inner task in its frame while it waits. The await binds tighter than the plus, so `add`
// goes to the awaited value; an exception or cancellation thrown by the await becomes the outcome
// of this task.
Task<int> Plus(Task<int> task, int add) { co_return co_await std::move(task) + add; }

TEST_F(CompletionSource, SetResultResumesTheAwaiterInsideTheCall) {
    TaskCompletionSource<int> source;
    auto sum = Plus(source.Task(), 1);
    EXPECT_FALSE(sum.IsCompleted());
    source.SetResult(41);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 42);
    EXPECT_TRUE(source.IsCompleted());
}

TEST_F(CompletionSource, VoidSource) {
    TaskCompletionSource<> source;
    auto task = source.Task();
    source.SetResult();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(CompletionSource, ExceptionAndCancellationReachTheAwaiter) {
    TaskCompletionSource<int> failing, cancelled;
    auto a = Plus(failing.Task(), 0);
    auto b = Plus(cancelled.Task(), 0);
    failing.SetException(std::make_exception_ptr(std::runtime_error("request failed")));
    cancelled.SetCanceled();
    EXPECT_TRUE(a.IsFaulted());
    EXPECT_EQ(tasktest::Describe(a.Exception()), "request failed");
    EXPECT_TRUE(b.IsCanceled());
}

TEST_F(CompletionSource, CompletesOnlyOnce) {
    TaskCompletionSource<int> source;
    auto task = source.Task();
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_EQ(task.Result(), 1);
}

TEST_F(CompletionSource, TaskCanBeTakenOnce) {
    TaskCompletionSource<int> source;
    auto task = source.Task();
    EXPECT_THROW((void)source.Task(), std::logic_error);
}

TEST_F(CompletionSource, CopiesCompleteTheSameTask) {
    TaskCompletionSource<std::string> source;
    auto task = source.Task();
    // std::function accepts only copyable callables, so storing a source in a callback depends on
    // its being copyable.
    std::function<void()> callback = [copy = source]() mutable { copy.SetResult("done"); };
    callback();
    EXPECT_EQ(task.Result(), "done");
}

TEST_F(CompletionSource, DroppingEveryCopyWithoutAnOutcomeCancelsTheTask) {
    // Declared outside the block, so that it outlives the source and can be looked at afterwards.
    Task<int> sum;
    {
        TaskCompletionSource<int> source;
        sum = Plus(source.Task(), 1);
    }
    EXPECT_TRUE(sum.IsCanceled()) << "no one is left to complete it";
}

TEST_F(CompletionSource, ContinuationMayDropTheLastCopy) {
    auto holder = std::make_unique<TaskCompletionSource<int>>();
    auto task = [](Task<int> inner, std::unique_ptr<TaskCompletionSource<int>>& holder) -> Task<int> {
        int value = co_await std::move(inner);
        // `holder` is a reference to the test's pointer, so this destroys the source while its
        // SetResult is still on the call stack. SetResult must therefore not touch the source's
        // members once it has resumed the awaiter.
        holder.reset();
        co_return value;
    }(holder->Task(), holder);
    holder->SetResult(5);
    EXPECT_EQ(task.Result(), 5);
    EXPECT_FALSE(holder);
}

TEST_F(CompletionSource, UntakenTaskIsFreedWithTheSource) {
    auto value = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = value;
    {
        TaskCompletionSource<std::shared_ptr<int>> source;
        // Moved in, so the finished task holds the only reference; one left in `value` would keep
        // `watch` from expiring.
        source.SetResult(std::move(value));
        EXPECT_FALSE(watch.expired());  // the finished task holds its result
    }
    EXPECT_TRUE(watch.expired());  // and its frame goes with the last copy of the source
}

}  // namespace
