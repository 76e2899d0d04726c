/*
 * Runs the loading manager frame by frame on scripted steps and compares the progress it
 * announces, then checks the step stopwatch against a clock moved by hand. Steps go in through
 * CreateLoadingProcess, Frames runs the engine, and the fixture's subscriber collects the
 * announced values. A processor's progress is the number of ended steps plus the current step's
 * value, divided by the number of steps. A step that yields n values without failing takes n + 1
 * frames, because its end is seen on the advance that returns false.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "events/event_center.h"
#include "loading/load_step_watch.h"
#include "loading/loading_events.h"
#include "loading/loading_manager.h"
#include "support/log_capture.h"

using namespace App::Loading;
using namespace Tolmar::EventCenter;

namespace {

// Yields the given values, one per advance, then ends; a NaN value throws instead.
class ScriptedStep : public engine::IRoutine<float> {
public:
    // The counter behind advances belongs to the test and must outlive the step, since Advance
    // writes through it; with a null pointer nothing is counted.
    explicit ScriptedStep(std::vector<float> values, int* advances = nullptr)
        : values_(std::move(values)), advances_(advances) {}
    bool Advance() override {
        if (advances_) ++*advances_;
        if (ended_ || next_ >= values_.size()) {
            ended_ = true;
            return false;
        }
        float v = values_[next_++];
        if (v != v) {
            ended_ = true;  // a failed step counts as ended at its next advance
            throw std::runtime_error("step failed");
        }
        current_ = v;
        return true;
    }
    float Current() const override { return current_; }
    void Dispose() override { ended_ = true; }

private:
    std::vector<float> values_;
    int* advances_;
    size_t next_ = 0;
    float current_ = 0;
    bool ended_ = false;
};

StepRoutine Step(std::vector<float> values) { return std::make_unique<ScriptedStep>(std::move(values)); }

class LoadingManagerTest : public testing::Test {
protected:
    void SetUp() override {
        subscriber.Subscribe(EventHandler<LoadingProgressUpdated>([this](LoadingProgressUpdated& e) {
            announced.push_back(e.Progress());
            // Values that arrive once the test's finish action has set finished are kept apart, so
            // a test can tell which came first even within one frame.
            if (finished) finishedBeforeAnnouncement.push_back(e.Progress());
        }));
    }
    void Frames(int n) { engine::Engine::Get().RunFrames(n); }

    EventSubscriber subscriber;
    std::vector<float> announced;
    std::vector<float> finishedBeforeAnnouncement;
    bool finished = false;
};

// The first step takes frames 1 to 5 (four values and its end) and the other five take two each,
// so 1.0 is announced in frame 14 and the finish action runs in frame 15.
TEST_F(LoadingManagerTest, SixStepStartUpAnnouncesStepBoundariesAndFinishesAfterFullProgress) {
    std::vector<StepRoutine> steps;
    steps.push_back(Step({0.2f, 0.6f, 0.8f, 1.0f}));
    for (int i = 0; i < 4; ++i) steps.push_back(Step({1.0f}));
    steps.push_back(Step({1.0f}));
    auto processor = LoadingManager::Instance()->CreateLoadingProcess(std::move(steps));
    int finishFrame = -1;
    processor->SetOnFinish([&] {
        finished = true;
        finishFrame = static_cast<int>(engine::Time::FrameCount());
    });
    Frames(1);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], (1.0f / 6) * 0.2f) << "1/30 after the first yield";
    Frames(4);
    EXPECT_EQ(announced.back(), 1.0f / 6) << "exactly 1/6 when the first step ends";
    Frames(100);
    EXPECT_EQ(announced.back(), 1.0f);
    EXPECT_EQ(std::count(announced.begin(), announced.end(), 1.0f), 1) << "each value only when it changes";
    EXPECT_TRUE(finishedBeforeAnnouncement.empty()) << "1.0 is announced a frame before the finish action";
    // The frame after the last yield of 1.0 ends the step and runs the finish action.
    EXPECT_EQ(finishFrame, 5 + 2 * 5);
    EXPECT_EQ(LoadingManager::Instance()->Progress(), 1.0f);
}

// Frame 1 announces 0.3 of a third, frames 2 and 3 repeat it silently and frame 4 ends the step at
// one third. The second step gives 1.5 and then 2 thirds, and the empty step ends on its first
// advance at 3 thirds.
TEST_F(LoadingManagerTest, RepeatedValueIsAnnouncedOnceAndMiddleStepHalfway) {
    std::vector<StepRoutine> steps;
    steps.push_back(Step({0.3f, 0.3f, 0.3f}));
    steps.push_back(Step({0.5f}));
    steps.push_back(Step({}));
    LoadingManager::Instance()->CreateLoadingProcess(std::move(steps));
    Frames(20);
    // Vector equality compares the floats exactly, so the expected values are written as one
    // step's share times the position, not as rounded decimals.
    const float third = 1.0f / 3;
    std::vector<float> expected{third * 0.3f, third * 1, third * 1.5f, third * 2, third * 3};
    EXPECT_EQ(announced, expected);
}

TEST_F(LoadingManagerTest, LastStepEndingWithoutFullValueRunsFinishBeforeTheAnnouncement) {
    auto processor = LoadingManager::Instance()->CreateLoadingProcess(Step({0.5f}));
    processor->SetOnFinish([&] { finished = true; });
    // Frame 1 announces 0.5. In frame 2 the step ends, so the finish action has already run when
    // the jump to 1.0 is announced.
    Frames(2);
    EXPECT_EQ(finishedBeforeAnnouncement, (std::vector<float>{1.0f}));
}

TEST_F(LoadingManagerTest, FailingStepHoldsTheFrameThenMovesOn) {
    test::LogCapture log;
    std::vector<StepRoutine> steps;
    steps.push_back(Step({0.5f, NAN}));
    steps.push_back(Step({0.25f}));
    auto processor = LoadingManager::Instance()->CreateLoadingProcess(std::move(steps));
    // Frame 1 gives 0.5 / 2 = 0.25 and frame 2 throws. Frame 3 finds the step ended and gives 1 /
    // 2, and frame 4 gives (1 + 0.25) / 2 = 0.625.
    Frames(2);
    EXPECT_EQ(announced, (std::vector<float>{0.25f})) << "nothing announced in the failing frame";
    EXPECT_EQ(log.Errors().size(), 1u);
    Frames(1);
    EXPECT_EQ(announced.back(), 0.5f) << "the failed step counts as ended";
    Frames(1);
    EXPECT_EQ(announced.back(), 0.5f + 0.125f);
}

TEST_F(LoadingManagerTest, NestedProcessorRunsOnTopThenOuterResumes) {
    int outerAdvances = 0;
    auto* manager = LoadingManager::Instance();
    // Pushes a second processor from inside its own first advance and still yields 0.5, so the
    // outer processor announces 0.5 / 2 = 0.25 in that frame. The manager pointer must be set
    // before the first frame.
    struct Nesting : engine::IRoutine<float> {
        LoadingManager* manager;
        bool pushed = false;
        bool Advance() override {
            if (pushed) return false;
            pushed = true;
            manager->CreateLoadingProcess(Step({0.5f, 1.0f}));
            return true;
        }
        float Current() const override { return 0.5f; }
        void Dispose() override {}
    };
    std::vector<StepRoutine> steps;
    auto nesting = std::make_unique<Nesting>();
    nesting->manager = manager;
    steps.push_back(std::move(nesting));
    steps.push_back(std::make_unique<ScriptedStep>(std::vector<float>{1.0f}, &outerAdvances));
    manager->CreateLoadingProcess(std::move(steps));
    Frames(1);
    EXPECT_EQ(announced, (std::vector<float>{0.25f}));
    Frames(3);  // inner: 0.5, 1.0, ends (1.0 again, not announced)
    EXPECT_EQ(announced, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    // Had the outer processor kept advancing, its first step would have ended in frame 2 and its
    // second step would have been advanced in frame 3.
    EXPECT_EQ(outerAdvances, 0) << "the outer processor waits unadvanced";
    Frames(1);
    EXPECT_EQ(announced.back(), 0.5f) << "outer: first step ends";
}

TEST_F(LoadingManagerTest, EmptyProcessorIsPoppedWithoutFinishing) {
    auto processor = LoadingManager::Instance()->CreateLoadingProcess(std::vector<StepRoutine>{});
    processor->SetOnFinish([&] { finished = true; });
    Frames(2);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(announced.empty()) << "0 was the last announced value";
}

TEST_F(LoadingManagerTest, InfoAndFocusEvents) {
    std::vector<std::string> infos;
    std::vector<bool> focus;
    subscriber.Subscribe(EventHandler<LoadingInfoUpdated>([&](LoadingInfoUpdated& e) { infos.push_back(e.Info()); }));
    subscriber.Subscribe(
        EventHandler<ApplicationFocusEvent>([&](ApplicationFocusEvent& e) { focus.push_back(e.HasFocus()); }));
    LoadingManager::Instance()->SetInfo("Load config...");
    engine::Engine::Get().SetApplicationFocus(false);
    engine::Engine::Get().SetApplicationFocus(true);
    // No frame runs between the calls and these checks, so the events must reach their handlers
    // before SetInfo and SetApplicationFocus return.
    EXPECT_EQ(infos, (std::vector<std::string>{"Load config..."}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST(LoadStepWatchTest, StepReportsElapsedAndItsOwnDuration) {
    int64_t now = 1000;
    std::vector<std::tuple<std::string, int64_t, int64_t>> reports;
    LoadStepWatch watch([&](const std::string& n, int64_t past, int64_t step) { reports.emplace_back(n, past, step); },
                        [&] { return now; });
    now += 120;
    {
        auto step = watch.NewStep("LoadConfig");
        now += 330;
    }  // closed by leaving the scope, as when a routine is disposed early
    // The watch started at 1000 and the clock now reads 1450: 120 + 330 = 450 since the start, of
    // which 330 belong to the step.
    EXPECT_EQ(reports, (decltype(reports){{"LoadConfig", 450, 330}}));
    auto step = watch.NewStep("Twice");
    step.Dispose();
    step.Dispose();
    EXPECT_EQ(reports.size(), 2u);
    LoadStepWatch::WatchStep none;
    none.Dispose();  // no watch: nothing happens
    watch.Stop();
    now += 50;
    // Stop froze the watch at 1450 - 1000 = 450, so the 50 added afterwards must not count.
    EXPECT_EQ(watch.ElapsedMilliseconds(), 450);
}

}  // namespace
