#pragma once
// What a run prints on standard output while the game starts (the engine log is off by then): the loading
// texts, the announced progress, each start-up step's timing, the screens that open and close, failures
// nobody awaited, saves that could not be written, and how long the way to the main screen took.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/signal.h"
#include "events/event_subscriber.h"

namespace app {

class StartupPrinter {
public:
    explicit StartupPrinter(std::ostream& out) : out_(out) {}
    ~StartupPrinter();
    StartupPrinter(const StartupPrinter&) = delete;

    // Starts listening; call once the start scene exists (the layer manager is on it).
    void Attach();
    // Says what went wrong: the start-up could not begin, a step of it failed, a failure nobody awaited.
    void Fail(const std::string& problem);
    // A windowed frame was shown: the first one of the main screen is said with the wall-clock time, so a
    // script that noted when it started the process can tell how long the way to it took
    // (scripts/window-startup-time).
    void FramePresented();

    // The frame in which the main screen was shown, once it has been.
    std::optional<int64_t> MainScreenFrame() const { return mainScreenFrame_; }
    // Fail was called.
    bool Failed() const { return !firstFailure_.empty(); }
    // What Fail was first given, and whether that was before the main screen opened.
    const std::string& FirstFailure() const { return firstFailure_; }
    bool FailedDuringStartUp() const { return failedDuringStartUp_; }
    // A save could not be written (the game went on with the data in memory): the first block and reason.
    const std::string& FirstSaveFailure() const { return firstSaveFailure_; }

private:
    void Line(const std::string& text);

    std::ostream& out_;
    std::unique_ptr<Tolmar::EventCenter::EventSubscriber> subscriber_;
    engine::Connection screenShown_;
    std::chrono::steady_clock::time_point started_;
    std::optional<int64_t> mainScreenFrame_;
    bool mainScreenPresented_ = false;
    std::string firstFailure_;
    bool failedDuringStartUp_ = false;
    std::string firstSaveFailure_;
};

}  // namespace app
