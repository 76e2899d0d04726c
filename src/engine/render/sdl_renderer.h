#pragma once
// SdlRenderer: draws through an SDL_Renderer (the window's, hardware-accelerated where the system offers it).
// Each batch is one SDL_RenderGeometry call. Textures are uploaded when they are loaded (Prepare) or the first
// time they are drawn, and kept until their Texture object goes away (or InvalidateTexture); one larger than
// the renderer allows is halved until it fits. Once uploaded, a texture that is not readable loses its CPU
// copy (unless SetKeepUploadedPixels). Opaque textures under an opaque tint are drawn with blending off;
// everything else, plain shapes too, blends over what is there.
//
// A large texture (a level's background) goes up to a window's GPU in bands of rows, one band per drawn
// frame, so no frame stalls on it; until its last band it is not drawn (Uploading says so), and a read of it
// finishes it at once. SDL's software renderer takes it whole: its frames are counted, not timed.
//
// It does not own the SDL_Renderer: the window runner makes it and destroys it after this object. Headless
// frames go through the same code on SDL's software renderer (SurfaceRenderer).

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/bitmap.h"
#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

    SDL_Renderer* Handle() const { return renderer_; }
    // The output size in pixels (the window's drawable size).
    void OutputSize(int& width, int& height) const;

    // Keeps a copy of every frame, read back before it is shown, so ReadPixels can give it (screenshots).
    void SetKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    // True: an uploaded texture keeps its CPU copy, so another renderer made later can upload it again.
    void SetKeepUploadedPixels(bool keep) { keepUploadedPixels_ = keep; }
    bool ReadPixels(Bitmap& out) const override;
    void InvalidateTexture(const Texture& texture) override;
    // Draws the uploaded texture into a target texture and reads that back.
    bool ReadTexturePixels(const Texture& texture, std::vector<uint8_t>& rgba) override;
    void Prepare(Texture& texture) override;
    bool Uploading(const Texture& texture) const override;

    // Uploaded textures, for tests and diagnostics.
    size_t CachedTextureCount() const { return cache_.size(); }

protected:
    void OnBeginFrame(int width, int height, Color clear) override;
    void SubmitBatch(const Batch& batch) override;
    void OnEndFrame() override;

private:
    struct Cached {
        std::weak_ptr<const Object> owner;
        SDL_Texture* texture = nullptr;
        bool blending = true;  // the blend mode last set on it
        int rowsUploaded = 0;  // all of them unless it goes up in bands
        int height = 0;
        std::vector<uint8_t> halved;  // the pixels a banded upload reads, when halving made them
    };
    void SetBlending(const Texture& texture, std::span<const Vertex> vertices);
    SDL_Texture* Upload(const Texture& texture, bool inBands);
    SDL_Texture* Find(const Texture& texture);
    // Sends up to `budget` bytes of rows of the textures going up in bands; `budget` 0 sends all of one.
    void UploadBands(size_t budget);
    // Sends the rest of a banded texture at once.
    void FinishUpload(const Texture& texture);
    void DropExpired();

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Cached> cache_;
    std::vector<const Texture*> banded_;  // in the order they were prepared
    bool keepLastFrame_ = false;
    bool keepUploadedPixels_ = false;
    bool software_ = false;                // SDL's software renderer: quads are prepared for it
    std::vector<Vertex> softwareVertices_;  // the batch in that order
    std::vector<uint32_t> softwareIndices_;
    Bitmap lastFrame_;
    bool hasLastFrame_ = false;
};

}  // namespace engine::render
