/*
 * Starts one level as soon as the main layer gets its content, and measures the time until the
 * level's first frame is presented. Attach registers the listeners; the first matching layer
 * launches StartNextFrame, the loaded event records the announcement, and FramePresented prints
 * the timing and stops the clocks. startedAt_ and frameAt_ are set and cleared together, and a
 * measurement runs while they hold a value.
 */
#include "app/level_start.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "events/event_center.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "widgets/how_to_play_layer.h"

namespace app {

using App::GamePlay::GameManager;

namespace {

// Processor time used by the calling thread so far; only the difference between two readings on
// the same thread is of use.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

void LevelStart::Line(const std::string& text) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "frame %4lld  ", static_cast<long long>(engine::Time::FrameCount()));
    out_ << frame << text << '\n';
}

engine::Task<> LevelStart::StartNextFrame() {
    co_await engine::NextFrame();
    GameManager* manager = GameManager::Instance();
    // Straight into the level, as a designer wants it: the first-run guide is not shown on the way.
    App::UI::HowToPlayLayer::MarkShown();
    // The clocks start before LoadLevel, so the work done inside that call counts towards the
    // longest frame.
    startedAt_ = frameAt_ = std::chrono::steady_clock::now();
    frameCpuAt_ = ThreadSeconds();
    longestFrameCpu_ = 0;
    manager->LoadLevel(level_);
    if (manager->Game()) co_return;
    failed_ = true;
    Line("Level " + std::to_string(level_) + " not found");
}

void LevelStart::Attach() {
    loadFailed_ = GameManager::Instance()->OnLoadFailed().Connect([this](const std::string& message) {
        failed_ = true;
        Line(message);
    });
    subscriber_ = std::make_unique<Tolmar::EventCenter::EventSubscriber>();
    subscriber_->Subscribe(
        Tolmar::EventCenter::EventHandler<App::GamePlay::LevelLoadedEvent>([this](App::GamePlay::LevelLoadedEvent& e) {
            announcedFrame_ = engine::Time::FrameCount();
            Line("level " + std::to_string(e.Game()->LevelID()) + " announced");
        }));
    // With level 0 the two reports above stay active, but nothing is started or timed.
    if (level_ <= 0) return;
    engine::Engine::Get().AddHook(engine::FramePhase::FrameUpdate, [this] {
        // Empty until StartNextFrame sets it and again after the report, so frames outside the
        // level's start are not counted.
        if (!frameAt_) return;
        const auto now = std::chrono::steady_clock::now();
        longestFrame_ = std::max(longestFrame_, now - *frameAt_);
        frameAt_ = now;
        const double cpu = ThreadSeconds();
        longestFrameCpu_ = std::max(longestFrameCpu_, cpu - frameCpuAt_);
        frameCpuAt_ = cpu;
    });
    mainShown_ = Tolmar::Layer::LayerManager::Instance()->ContentAddedEvent().Connect(
        [this](Tolmar::Layer::LayerControllerBase& controller, Tolmar::Layer::LayerContent&) {
            // started_ keeps main content that is added again from launching the level a second
            // time.
            if (controller.LayerOrder() != App::UI::LayerTag::Main || started_) return;
            started_ = true;
            Line("starting level " + std::to_string(level_));
            engine::Forget(StartNextFrame());
        });
}

void LevelStart::FramePresented() {
    if (!announcedFrame_ || !startedAt_) return;
    using Ms = std::chrono::duration<double, std::milli>;
    const auto now = std::chrono::steady_clock::now();
    // The frame being presented has not reached the next FrameUpdate, so its share is added here:
    // with updates at 0 and 16 ms and this call at 56 ms, the longest frame is 40 ms, not 16.
    longestFrame_ = std::max(longestFrame_, now - *frameAt_);
    longestFrameCpu_ = std::max(longestFrameCpu_, ThreadSeconds() - frameCpuAt_);
    char text[160];
    std::snprintf(text, sizeof text,
                  "level %d first frame after %.1f ms, longest frame %.1f ms (%.1f ms of main-thread time)", level_,
                  Ms(now - *startedAt_).count(), Ms(longestFrame_).count(), longestFrameCpu_ * 1000);
    Line(text);
    out_.flush();  // a script waits for this line
    startedAt_.reset();
    frameAt_.reset();
}

}  // namespace app
