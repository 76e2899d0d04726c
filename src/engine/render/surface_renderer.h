#pragma once
// SurfaceRenderer: the window's backend (SdlRenderer) drawing into memory through SDL's software renderer,
// for headless screenshots and tests: what they picture is drawn by the code a player's window runs. It needs
// no display and no SDL_Init.
//
// Each frame is drawn into a target texture of the frame's size (made again when the size changes, so the
// uploaded textures stay) and read back when it ends. Uploaded textures keep their CPU copy: headless runs
// change renderers between frames, and the next one must be able to upload them again.

#include "engine/render/bitmap.h"
#include "engine/render/sdl_renderer.h"

struct SDL_Surface;

namespace engine::render {

namespace detail {
// The SDL software renderer and the surface it is made on; a base of SurfaceRenderer so it outlives the
// textures SdlRenderer lets go in its destructor.
struct SoftwareTarget {
    SoftwareTarget();
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};
}  // namespace detail

class SurfaceRenderer final : private detail::SoftwareTarget, public SdlRenderer {
public:
    SurfaceRenderer();
    ~SurfaceRenderer() override;

    // The last finished frame (empty before the first).
    const Bitmap& Target() const { return frame_; }
    bool ReadPixels(Bitmap& out) const override;

protected:
    void OnBeginFrame(int width, int height, Color clear) override;
    void OnEndFrame() override;

private:
    SDL_Texture* target_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    Bitmap frame_;
    bool hasFrame_ = false;
};

}  // namespace engine::render
