/*
 * Checks how work posted from any thread gets to the main thread. Post only queues a callable; the
 * next frame runs the queue before it resumes waiting coroutines. A worker thread can thus finish
 * a TaskCompletionSource without its awaiters ever running off the main thread.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "support/log_capture.h"
#include "task_fixture.h"

using namespace engine;
using tasktest::Step;

namespace {

class MainThreadTest : public tasktest::TaskTest {
protected:
    // Install runs on the thread that executes the test, which is what makes that thread the main
    // one for Post and IsCurrent.
    void SetUp() override {
        TaskTest::SetUp();
        MainThread::Install();
    }
};

TEST_F(MainThreadTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadInTheNextFrame) {
    TaskCompletionSource<int> source;
    auto task = source.Task();
    std::thread::id ranOn;
    std::thread worker([&] {
        int computed = 6 * 7;  // the background part
        // The source and the number are copied because the callable runs after the worker has
        // ended and its locals are gone. ranOn may be captured by reference, as it outlives the
        // Step below.
        MainThread::Post([&, source, computed]() mutable {
            ranOn = std::this_thread::get_id();
            source.SetResult(computed);
        });
    });
    // Joining first guarantees that the work is queued before the frame, so the result does not
    // depend on thread timing.
    worker.join();
    EXPECT_FALSE(task.IsCompleted()) << "posted work waits for the frame loop";
    Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(MainThread::IsCurrent());
}

TEST_F(MainThreadTest, ManyThreadsPostInOrderPerThread) {
    constexpr int kThreads = 4, kEach = 200;
    // Needs no lock: the workers only post, and the vectors are filled by the callables during
    // Step, on one thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kEach; ++i) MainThread::Post([t, i, &seen] { seen[t].push_back(i); });
        });
    }
    for (auto& thread : threads) thread.join();
    // A single frame must run all 800 callables. Order is checked within a thread only, since the
    // threads interleave freely.
    Step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST_F(MainThreadTest, PostedWorkRunsBeforeTheFramesContinuations) {
    std::vector<int> order;
    auto task = [](std::vector<int>& order) -> Task<> {
        co_await NextFrame();
        order.push_back(2);
    }(order);
    // Posted after the coroutine began to wait, yet it must run first: the frame's phases decide
    // the order, not the time of queuing.
    MainThread::Post([&] { order.push_back(1); });
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(MainThreadTest, WorkPostedWhileRunningWaitsForTheNextFrame) {
    int runs = 0;
    MainThread::Post([&] {
        ++runs;
        // Work queued during a run is left for the following frame, so a callable that keeps
        // posting itself cannot hold up a frame for ever.
        MainThread::Post([&] { ++runs; });
    });
    Step();
    EXPECT_EQ(runs, 1);
    Step();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainThreadTest, FailingWorkIsLoggedAndTheRestRuns) {
    test::LogCapture log;
    bool second = false;
    MainThread::Post([] { throw std::runtime_error("decode failed"); });
    MainThread::Post([&] { second = true; });
    Step();
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("decode failed"));
}

TEST_F(MainThreadTest, ResetDropsWorkNotYetRun) {
    bool ran = false;
    MainThread::Post([&] { ran = true; });
    // The callable captures a local by reference; dropping the queue on reset keeps such work from
    // running in a later session.
    Engine::Reset();
    Step();
    EXPECT_FALSE(ran);
}

}  // namespace
