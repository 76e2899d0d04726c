#pragma once
// ScreenRecorder (--screenshots DIR): a picture of every screen a headless run opens, taken once the screen
// has settled (its opening animation done), so a run's course can be looked at afterwards. The pictures are
// numbered in the order the screens opened: "01-MainLayer+TitleBarLayer.png", "02-GamePlayLayer.png", ...
// Screens that open before the last one's picture is taken share one picture, named after those still open.
//
// Only the frames that are pictured need pixels: DrawFrame tells the headless runner which.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "layers/layer_content.h"

namespace app {

class ScreenRecorder {
public:
    static constexpr int kSettleFrames = 45;

    ScreenRecorder(std::ostream& out, std::filesystem::path folder);
    ~ScreenRecorder();
    ScreenRecorder(const ScreenRecorder&) = delete;

    // Starts watching the screens; call once the start scene exists (the layer manager is on it).
    void Attach();
    // The coming frame is to be drawn with pixels.
    bool DrawFrame() const;

private:
    void EndOfFrame();

    std::ostream& out_;
    std::filesystem::path folder_;
    std::optional<int64_t> dueFrame_;
    std::vector<engine::Ptr<Tolmar::Layer::LayerContent>> opened_;  // the screens the coming picture shows
    int written_ = 0;
    engine::Connection listener_;
    int hook_ = 0;
};

}  // namespace app
