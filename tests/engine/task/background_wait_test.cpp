// Frames that wait for the background work in flight (headless runs): the completion of work started
// before a frame runs in that frame, however slow the worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/task/main_thread.h"
#include "task_fixture.h"

using namespace engine;

namespace {

class BackgroundWaitTest : public tasktest::TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        MainThread::Install();
        MainThread::SetWaitForBackgroundWork(true);
    }
    void TearDown() override {
        MainThread::SetWaitForBackgroundWork(false);
        TaskTest::TearDown();
    }

    // Counted work that takes `ms` on its own thread, then posts.
    void StartWorker(int ms, std::atomic<int>& ran) {
        MainThread::BeginBackgroundWork();
        std::thread([ms, &ran] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            MainThread::Post([&ran] { ++ran; });
            MainThread::EndBackgroundWork();
        }).detach();
    }
};

TEST_F(BackgroundWaitTest, TheNextFrameRunsTheCompletionsOfAllWorkInFlight) {
    std::atomic<int> ran{0};
    StartWorker(30, ran);
    StartWorker(5, ran);
    tasktest::Step();
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(MainThread::WaitsForBackgroundWork());
}

TEST_F(BackgroundWaitTest, AWindowsLoadingFramesWaitForLoadsButNotForTransfers) {
    MainThread::SetWaitForBackgroundWork(false);
    MainThread::SetWaitForLoads(true);
    std::atomic<int> ran{0};
    StartWorker(20, ran);
    tasktest::Step();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(MainThread::WaitsForBackgroundWork());
    EXPECT_FALSE(MainThread::WaitsForTransfers());
    MainThread::SetWaitForLoads(false);
}

}  // namespace
