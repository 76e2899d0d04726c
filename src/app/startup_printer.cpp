/*
 * Turns start-up events into lines on one output stream, each led by the current frame number.
 * Attach registers callbacks with the event subscriber, the application loader, the task library's
 * failure handler and the layer manager; they all end in Line, failures by way of Fail. The first
 * screen on the main layer sets mainScreenFrame_, which FramePresented waits for and Fail reads to
 * tell a start-up failure from a later one.
 */
#include "app/startup_printer.h"

#include <cstdio>
#include <string>

#include "data/data_block.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/culture.h"
#include "engine/task/task.h"
#include "events/event_center.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "loading/loading_events.h"
#include "startup/application_loader.h"

namespace app {

using App::Loading::ApplicationLoader;
using App::Loading::LoadingInfoUpdated;
using App::Loading::LoadingProgressUpdated;
using Tolmar::EventCenter::EventHandler;
using Tolmar::Layer::LayerManager;

// The listeners set in Attach capture this and are held outside the object, so they are cleared
// before its members go.
StartupPrinter::~StartupPrinter() {
    ApplicationLoader::SetStepTimingListener(nullptr);
    ApplicationLoader::SetFailureListener(nullptr);
    engine::SetUnobservedFailureHandler(nullptr);
}

void StartupPrinter::Line(const std::string& text) {
    char frame[32];
    // Frame 7 gives "frame    7  "; even the longest 64-bit number needs 29 bytes with the
    // terminator, so it fits.
    std::snprintf(frame, sizeof frame, "frame %4lld  ", static_cast<long long>(engine::Time::FrameCount()));
    out_ << frame << text << '\n';
}

void StartupPrinter::Attach() {
    // The milliseconds to the main screen count from here, not from the process's start.
    started_ = std::chrono::steady_clock::now();
    subscriber_ = std::make_unique<Tolmar::EventCenter::EventSubscriber>();
    subscriber_->Subscribe(EventHandler<LoadingProgressUpdated>([this](LoadingProgressUpdated& e) {
        Line("progress " + engine::platform::Culture::Get("en-US").FormatPercent(e.Progress(), 2));
    }));
    subscriber_->Subscribe(EventHandler<LoadingInfoUpdated>([this](LoadingInfoUpdated& e) { Line(e.Info()); }));
    subscriber_->Subscribe(EventHandler<App::Data::DataSaveFailedEvent>([this](App::Data::DataSaveFailedEvent& e) {
        const std::string failure = e.Block() + ": " + e.Reason();
        // Kept apart from Fail, so a failed save alone leaves Failed() false.
        if (firstSaveFailure_.empty()) firstSaveFailure_ = failure;
        Line("save failed: " + failure);
    }));
    ApplicationLoader::SetStepTimingListener([this](const std::string& step, int64_t past, int64_t ms) {
        Line("step " + step + ": " + std::to_string(ms) + " ms (" + std::to_string(past) + " ms since the start)");
    });
    // Any failure of the start-up fails the run, so a headless run never reports success over one.
    ApplicationLoader::SetFailureListener(
        [this](const std::string& what, const std::string& cause) { Fail(what + " failed: " + cause); });
    engine::SetUnobservedFailureHandler(
        [this](std::exception_ptr error) { Fail("failed: " + engine::DescribeException(error)); });

    LayerManager* layers = LayerManager::Instance();
    screenShown_ = layers->ContentAddedEvent().Connect(
        [this](Tolmar::Layer::LayerControllerBase& controller, Tolmar::Layer::LayerContent& content) {
            Line("screen " + content.GetNode()->Name() + " shown on layer " + std::to_string(controller.LayerOrder()));
            // Later main-layer screens still get the line above, but only the first fixes the
            // frame and the time.
            if (controller.LayerOrder() != App::UI::LayerTag::Main || mainScreenFrame_) return;
            mainScreenFrame_ = engine::Time::FrameCount();
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
            Line("main screen after " + std::to_string(*mainScreenFrame_) + " frames, " + std::to_string(ms.count()) +
                 " ms");
        });
}

void StartupPrinter::FramePresented() {
    if (!mainScreenFrame_ || mainScreenPresented_) return;
    mainScreenPresented_ = true;
    // Wall-clock time, since a steady clock's reading means nothing to a script comparing it with
    // its own.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    char clock[48];
    // The fraction is padded to six digits: 12000345 microseconds print as 12.000345, not 12.345.
    std::snprintf(clock, sizeof clock, "%lld.%06lld", static_cast<long long>(micros / 1000000),
                  static_cast<long long>(micros % 1000000));
    Line(std::string("main screen presented at wall clock ") + clock + " s");
    out_.flush();  // a script waits for this line
}

void StartupPrinter::Fail(const std::string& problem) {
    // An empty firstFailure_ means that nothing failed, so an empty problem is stored as a fixed
    // text. Later failures are printed but change neither the text nor the start-up flag.
    if (firstFailure_.empty()) {
        firstFailure_ = problem.empty() ? "unknown failure" : problem;
        failedDuringStartUp_ = !mainScreenFrame_;
    }
    Line(problem);
}

}  // namespace app
