/*
 * Runs SdlRenderer on SDL's software renderer and keeps the pixels of the finished frame in
 * memory. OnBeginFrame makes or reuses the target texture before the base class begins; OnEndFrame
 * copies the pixels into frame_, which ReadPixels gives out. The SDL objects depend on one
 * another, so the target texture is destroyed first, the renderer next and the surface last.
 */
#include "engine/render/surface_renderer.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace engine::render {

namespace detail {

SoftwareTarget::SoftwareTarget() {
    // The frames go to a target texture; this surface only gives SDL's software renderer something to stand on.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        const std::string error = SDL_GetError();
        // The destructor does not run when the constructor throws, so the surface is freed here,
        // once the error text is copied.
        if (surface) SDL_FreeSurface(surface);
        throw std::runtime_error("SurfaceRenderer: cannot make SDL's software renderer: " + error);
    }
}

SoftwareTarget::~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace detail

SurfaceRenderer::SurfaceRenderer() : SdlRenderer(detail::SoftwareTarget::renderer) { SetKeepUploadedPixels(true); }

SurfaceRenderer::~SurfaceRenderer() {
    if (target_) SDL_DestroyTexture(target_);
}

bool SurfaceRenderer::ReadPixels(Bitmap& out) const {
    if (!hasFrame_) return false;
    out = frame_;
    return true;
}

void SurfaceRenderer::OnBeginFrame(int width, int height, Color clear) {
    if (!target_ || width != targetWidth_ || height != targetHeight_) {
        SDL_SetRenderTarget(Handle(), nullptr);
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(Handle(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target_)
            throw std::runtime_error(std::string("SurfaceRenderer: cannot make the frame: ") + SDL_GetError());
        targetWidth_ = width;
        targetHeight_ = height;
        SDL_SetRenderTarget(Handle(), target_);
    }
    SdlRenderer::OnBeginFrame(width, height, clear);
}

void SurfaceRenderer::OnEndFrame() {
    if (frame_.width != Width() || frame_.height != Height()) frame_ = Bitmap(Width(), Height());
    // The pitch is in bytes, four per RGBA32 pixel: a frame 100 wide has rows of 400. After a
    // failed read ReadPixels returns false, even if earlier frames succeeded.
    hasFrame_ = SDL_RenderReadPixels(Handle(), nullptr, SDL_PIXELFORMAT_RGBA32, frame_.rgba.data(), Width() * 4) == 0;
    if (!hasFrame_) Debug::LogError(std::string("SurfaceRenderer: cannot read the frame back: ") + SDL_GetError());
    SdlRenderer::OnEndFrame();
}

}  // namespace engine::render
