#pragma once
// SoftwareRenderer: draws into an RGBA bitmap in memory, for screenshots and tests. Triangles are filled at
// pixel centres (top-left rule, so shared edges are drawn once), textures sampled bilinearly (or nearest) with
// their edges clamped, colours blended like SDL's blend mode: rgb = src * a + dst * (1 - a),
// alpha = a + dst alpha * (1 - a). A triangle of one colour (quads, sprites, text) is drawn in 8-bit integer
// arithmetic; one whose vertex colours differ (gradients, trails) in floating point.

#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"

namespace engine::render {

enum class TextureFilter { Bilinear, Nearest };

class SoftwareRenderer final : public Renderer {
public:
    explicit SoftwareRenderer(TextureFilter filter = TextureFilter::Bilinear) : filter_(filter) {}

    void SetFilter(TextureFilter filter) { filter_ = filter; }
    TextureFilter Filter() const { return filter_; }

    // The pixels drawn so far (the finished frame after EndFrame).
    const Bitmap& Target() const { return target_; }
    bool ReadPixels(Bitmap& out) const override;
    bool HasFrame() const { return framesDone_ > 0; }

protected:
    void OnBeginFrame(int width, int height, Color clear) override;
    void SubmitBatch(const Batch& batch) override;
    void OnEndFrame() override { ++framesDone_; }

private:
    void FillTriangle(const Texture* texture, const Vertex& a, const Vertex& b, const Vertex& c, const PixelRect& clip);

    TextureFilter filter_;
    Bitmap target_;
    int framesDone_ = 0;
};

}  // namespace engine::render
