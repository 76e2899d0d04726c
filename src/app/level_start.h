#pragma once
// --level N: once the main screen has shown, the level starts (a frame later, outside the screen's own
// opening), without the first-run guide, and the run says when the level is announced or why it could not be
// loaded. In a window it also says how long the level took from its start to its first presented frame, and
// the longest frame on the way (by the clock and in the main thread's processor time).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "engine/core/signal.h"
#include "engine/task/task.h"
#include "events/event_subscriber.h"

namespace app {

class LevelStart {
public:
    // A level of 0 starts nothing and only reports failed loads.
    LevelStart(std::ostream& out, int32_t level) : out_(out), level_(level) {}
    LevelStart(const LevelStart&) = delete;

    // Starts listening; call once the start scene exists.
    void Attach();
    // A frame was shown: the first one after the announcement ends the level's start.
    void FramePresented();

    // The frame in which the level was announced, once it has been.
    std::optional<int64_t> AnnouncedFrame() const { return announcedFrame_; }
    // The load ended without the level.
    bool Failed() const { return failed_; }

private:
    void Line(const std::string& text);
    engine::Task<> StartNextFrame();

    std::ostream& out_;
    int32_t level_;
    bool started_ = false;
    bool failed_ = false;
    std::optional<int64_t> announcedFrame_;
    // The level's start, while it is measured: when it began, the last frame's start and the longest frame.
    std::optional<std::chrono::steady_clock::time_point> startedAt_, frameAt_;
    std::chrono::steady_clock::duration longestFrame_{};
    // The same in the main thread's processor time, which a loaded machine's waits do not stretch.
    double frameCpuAt_ = 0, longestFrameCpu_ = 0;
    std::unique_ptr<Tolmar::EventCenter::EventSubscriber> subscriber_;
    engine::Connection loadFailed_;
    engine::Connection mainShown_;
};

}  // namespace app
