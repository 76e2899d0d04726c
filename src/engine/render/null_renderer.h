#pragma once
// NullRenderer: draws nothing; headless runs use it when no picture is wanted. Its statistics count the
// draws and batches exactly as the other backends would send them.

#include "engine/render/renderer.h"

namespace engine::render {

class NullRenderer final : public Renderer {
public:
    // Frames finished since it was made.
    int FrameCount() const { return frames_; }

protected:
    void OnBeginFrame(int, int, Color) override {}
    void SubmitBatch(const Batch&) override {}
    void OnEndFrame() override { ++frames_; }

private:
    int frames_ = 0;
};

}  // namespace engine::render
