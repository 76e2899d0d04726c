/*
 * Plays a pretend loading run and prints it. Start() subscribes the printing handlers, creates the
 * watch, turns six specs into routines and hands them to LoadingManager; the work itself happens
 * in later frames. Each routine reports to the watch and yields progress until its delay is over,
 * and the finish callback then sets the flag that Finished() returns.
 */
#include "app/core_demo.h"

#include <cstdio>
#include <iomanip>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/routine.h"
#include "engine/task/task.h"
#include "events/event_center.h"
#include "startup/load_step_watch.h"
#include "startup/loading_events.h"
#include "startup/loading_manager.h"

namespace app {
namespace {

using App::Loading::LoadingManager;
using App::Loading::LoadStepWatch;
using App::Loading::StepRoutine;

// Stands in for a load that takes a while: a task that waits some game time.
engine::Task<> SlowLoad(double seconds) { co_await engine::Delay(seconds); }

// One step: opens its timing, sets the loading text, and reports 0.3 while its task is pending.
engine::Routine<float> TimedStep(LoadStepWatch& watch, std::string name, std::string info, double seconds) {
    // Held in the coroutine's frame, so it lives across the yields until the routine ends. The
    // watch is only referenced and must outlive the routine.
    auto step = watch.NewStep(name);
    // An empty text leaves the shown one alone, as in the first two steps.
    if (!info.empty()) LoadingManager::Instance()->SetInfo(info);
    engine::Task<> work = SlowLoad(seconds);
    while (!work.IsCompleted()) co_yield 0.3f;
    co_yield 1.0f;
}

// Moves the routine to the heap, so that it can be stored as a StepRoutine.
template <class R>
StepRoutine Own(R routine) {
    return std::make_unique<R>(std::move(routine));
}

}  // namespace

void CoreDemo::Start() {
    using namespace Tolmar::EventCenter;
    // The lambdas outlive Start(), but this refers to the stream itself, so they stay valid as
    // long as the stream does.
    std::ostream& out = out_;
    // These settings stay on the caller's stream after the run.
    out << std::fixed << std::setprecision(1);
    subscriber_ = std::make_unique<EventSubscriber>();
    subscriber_->Subscribe(
        EventHandler<App::Loading::LoadingProgressUpdated>([&out](App::Loading::LoadingProgressUpdated& e) {
            out << "frame " << std::setw(3) << engine::Time::FrameCount() << "  progress " << std::setw(5)
                << e.Progress() * 100 << "%\n";
        }));
    subscriber_->Subscribe(EventHandler<App::Loading::LoadingInfoUpdated>([&out](App::Loading::LoadingInfoUpdated& e) {
        out << "frame " << std::setw(3) << engine::Time::FrameCount() << "  " << e.Info() << "\n";
    }));

    // Milliseconds of game time, so the printed timings are the same on every machine.
    watch_ = std::make_unique<LoadStepWatch>(
        [&out](const std::string& step, int64_t past, int64_t ms) {
            out << "  step " << step << ": " << ms << " ms (" << past << " ms since start)\n";
        },
        [] { return static_cast<int64_t>(engine::Time::TimeSinceStart() * 1000 + 0.5); });

    struct StepSpec {
        const char* name;
        const char* info;
        double seconds;
    };
    // The delays add up to 0.65 s of game time.
    const StepSpec specs[] = {{"InitSDKs", "", 0.10},          {"LoadPreloadAssetBundles", "", 0.25},
                              {"InitDataCenter", "Initialize...", 0.05}, {"LoadConfig", "Load config...", 0.20},
                              {"InitManagers", "Load resource...", 0.05}, {"PostProcessData", "Completed...", 0.0}};
    std::vector<StepRoutine> steps;
    for (const auto& s : specs) steps.push_back(Own(TimedStep(*watch_, s.name, s.info, s.seconds)));

    auto processor = LoadingManager::Instance()->CreateLoadingProcess(std::move(steps));
    // Captures this, so the demo must live until the run is over. The watch is stopped before its
    // total is read.
    processor->SetOnFinish([this, &out] {
        watch_->Stop();
        finished_ = true;
        out << "frame " << std::setw(3) << engine::Time::FrameCount() << "  loading finished in "
            << watch_->ElapsedMilliseconds() << " ms of game time\n";
    });
}

}  // namespace app
