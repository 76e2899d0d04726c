/*
 * Takes one numbered picture of the layer contents that have opened, once no new one has come for
 * 45 frames. The content listener collects them and sets dueFrame_, DrawFrame asks for pixels as
 * that frame nears, and EndOfFrame writes the file. A set dueFrame_ means a picture is pending.
 */
#include "app/screen_recorder.h"

#include <cstdio>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "layers/layer_manager.h"

namespace app {

ScreenRecorder::ScreenRecorder(std::ostream& out, std::filesystem::path folder)
    : out_(out), folder_(std::move(folder)) {}

ScreenRecorder::~ScreenRecorder() {
    // The hook calls into this object, so it must not outlive it; 0 means Attach has not added
    // one.
    if (hook_) engine::Engine::Get().RemoveHook(hook_);
}

void ScreenRecorder::Attach() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) out_ << "screenshots: cannot make " << folder_.string() << ": " << ec.message() << "\n";
    listener_ = Tolmar::Layer::LayerManager::Instance()->ContentAddedEvent().Connect(
        [this](Tolmar::Layer::LayerControllerBase&, Tolmar::Layer::LayerContent& content) {
            if (!dueFrame_) opened_.clear();
            opened_.emplace_back(&content);
            // Each opening puts the picture off: with screens opened at frames 100 and 120 it is
            // due at 165, not 145.
            dueFrame_ = engine::Time::FrameCount() + kSettleFrames;
        });
    hook_ = engine::Engine::Get().AddHook(engine::FramePhase::EndOfFrame, [this] { EndOfFrame(); });
}

// The question is about the coming frame, hence the 1: with a picture due at 145, the answer is
// true from count 144 until dueFrame_ is cleared.
bool ScreenRecorder::DrawFrame() const { return dueFrame_ && engine::Time::FrameCount() + 1 >= *dueFrame_; }

void ScreenRecorder::EndOfFrame() {
    if (!dueFrame_ || engine::Time::FrameCount() < *dueFrame_) return;
    // The runner draws the frames asked for; until one is drawn, the picture waits.
    if (!dynamic_cast<engine::render::SurfaceRenderer*>(engine::render::GetRenderer())) return;
    dueFrame_.reset();
    std::string name;
    for (const auto& screen : opened_) {
        if (const auto* open = screen.TryGet()) name += (name.empty() ? "" : "+") + open->GetNode()->Name();
    }
    if (name.empty()) return;  // closed again before it settled
    char number[16];           // room for any int, so the compiler sees no truncation
    // written_ grows only after a successful write, so a failed picture leaves no gap in the
    // numbers.
    std::snprintf(number, sizeof number, "%02d-", written_ + 1);
    const std::filesystem::path path = folder_ / (number + name + ".png");
    if (!engine::render::Screenshot(path)) {
        out_ << "screenshots: cannot write " << path.string() << "\n";
        return;
    }
    ++written_;
    out_ << "screenshot " << path.string() << "\n";
}

}  // namespace app
