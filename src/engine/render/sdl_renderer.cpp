#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/bundle/texture.h"
#include "engine/core/log.h"

namespace engine::render {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex) && offsetof(Vertex, position) == offsetof(SDL_Vertex, position) &&
                  offsetof(Vertex, color) == offsetof(SDL_Vertex, color) &&
                  offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord),
              "Vertex must match SDL_Vertex, so batches go to SDL as they are");

namespace {

// Halves an RGBA image (averaging 2 x 2 blocks, an odd last row or column kept as it is).
std::vector<uint8_t> Halve(std::span<const uint8_t> src, int& width, int& height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                int sum = 0, n = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const int sx = std::min(width - 1, x * 2 + dx), sy = std::min(height - 1, y * 2 + dy);
                        sum += src[(static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4 + ch];
                        ++n;
                    }
                }
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + ch] =
                    static_cast<uint8_t>((sum + n / 2) / n);
            }
        }
    }
    width = w;
    height = h;
    return out;
}

// A texture larger than this goes up in bands of about this size, one band per drawn frame.
constexpr size_t kBandBytes = size_t{12} << 20;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, cached] : cache_) SDL_DestroyTexture(cached.texture);
}

void SdlRenderer::OutputSize(int& width, int& height) const {
    width = height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

bool SdlRenderer::ReadPixels(Bitmap& out) const {
    if (!hasLastFrame_) return false;
    out = lastFrame_;
    return true;
}

void SdlRenderer::InvalidateTexture(const Texture& texture) {
    auto it = cache_.find(&texture);
    if (it == cache_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    cache_.erase(it);
    std::erase(banded_, &texture);
}

SDL_Texture* SdlRenderer::Find(const Texture& texture) {
    auto it = cache_.find(&texture);
    if (it != cache_.end()) {
        // Same address, another object: the cached one was freed and its memory reused.
        if (it->second.owner.lock().get() == static_cast<const Object*>(&texture)) {
            if (it->second.rowsUploaded < it->second.height) FinishUpload(texture);
            return it->second.texture;
        }
        SDL_DestroyTexture(it->second.texture);
        cache_.erase(it);
    }
    return Upload(texture, false);
}

void SdlRenderer::Prepare(Texture& texture) {
    if (texture.IsDestroyed() || cache_.contains(&texture)) return;
    Upload(texture, texture.Pixels().size() > kBandBytes);
}

bool SdlRenderer::Uploading(const Texture& texture) const {
    auto it = cache_.find(&texture);
    return it != cache_.end() && it->second.rowsUploaded < it->second.height;
}

void SdlRenderer::UploadBands(size_t budget) {
    while (!banded_.empty()) {
        auto it = cache_.find(banded_.front());
        if (it == cache_.end() || it->second.rowsUploaded >= it->second.height) {
            banded_.erase(banded_.begin());
            continue;
        }
        Cached& cached = it->second;
        auto owner = std::static_pointer_cast<const Texture>(cached.owner.lock());
        if (!owner || owner.get() != banded_.front()) {
            banded_.erase(banded_.begin());
            continue;  // gone before it was shown; DropExpired frees it
        }
        int width = 0;
        SDL_QueryTexture(cached.texture, nullptr, nullptr, &width, nullptr);
        const std::span<const uint8_t> pixels = cached.halved.empty() ? owner->Pixels() : std::span<const uint8_t>(cached.halved);
        const size_t pitch = static_cast<size_t>(width) * 4;
        const int rest = cached.height - cached.rowsUploaded;
        const int rows = budget == 0 ? rest : std::clamp(static_cast<int>(budget / pitch), 1, rest);
        const SDL_Rect band{0, cached.rowsUploaded, width, rows};
        SDL_UpdateTexture(cached.texture, &band, pixels.data() + pitch * static_cast<size_t>(cached.rowsUploaded),
                          static_cast<int>(pitch));
        cached.rowsUploaded += rows;
        if (cached.rowsUploaded < cached.height) return;
        cached.halved = {};
        banded_.erase(banded_.begin());
        if (!owner->IsReadable()) const_cast<Texture&>(*owner).ReleasePixels();
        return;  // one band a frame, or the one texture asked for
    }
}

void SdlRenderer::FinishUpload(const Texture& texture) {
    // Put first and sent whole.
    auto at = std::find(banded_.begin(), banded_.end(), &texture);
    if (at != banded_.end()) banded_.erase(at);
    banded_.insert(banded_.begin(), &texture);
    UploadBands(0);
}

SDL_Texture* SdlRenderer::Upload(const Texture& texture, bool inBands) {
    int width = texture.Width(), height = texture.Height();
    std::span<const uint8_t> pixels = texture.Pixels();
    if (pixels.empty()) {
        // Its CPU copy went with an upload to a renderer that no longer holds it.
        Debug::LogError("SdlRenderer: texture '" + texture.Name() + "' has no pixels left to upload");
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    std::vector<uint8_t> smaller;
    while ((info.max_texture_width > 0 && width > info.max_texture_width) ||
           (info.max_texture_height > 0 && height > info.max_texture_height)) {
        smaller = Halve(pixels, width, height);
        pixels = smaller;
    }
    if (width != texture.Width()) {
        Debug::LogWarning("SdlRenderer: texture '" + texture.Name() + "' is larger than the renderer allows (" +
                          std::to_string(info.max_texture_width) + "x" + std::to_string(info.max_texture_height) +
                          "); drawing it at " + std::to_string(width) + "x" + std::to_string(height));
    }
    SDL_Texture* uploaded = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!uploaded) {
        Debug::LogError(std::string("SdlRenderer: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    if (inBands) {
        cache_[&texture] = {texture.weak_from_this(), uploaded, true, 0, height, std::move(smaller)};
        banded_.push_back(&texture);
        return uploaded;
    }
    SDL_UpdateTexture(uploaded, nullptr, pixels.data(), width * 4);
    cache_[&texture] = {texture.weak_from_this(), uploaded, true, height, height, {}};
    // Nothing reads this texture's pixels again: the GPU copy is the one that counts. (Textures are never
    // const objects; the renderer only sees them through const pointers.)
    if (!texture.IsReadable()) const_cast<Texture&>(texture).ReleasePixels();
    return uploaded;
}

void SdlRenderer::DropExpired() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        auto owner = it->second.owner.lock();
        if (!owner || owner->IsDestroyed()) {
            SDL_DestroyTexture(it->second.texture);
            std::erase(banded_, it->first);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::OnBeginFrame(int /*width*/, int /*height*/, Color clear) {
    UploadBands(kBandBytes);
    const Color32 c = Color32::From(clear);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

namespace {

bool OpaqueTint(std::span<const Vertex> vertices) {
    for (const Vertex& v : vertices) {
        if (v.color.a != 255) return false;
    }
    return true;
}

}  // namespace

void SdlRenderer::SetBlending(const Texture& texture, std::span<const Vertex> vertices) {
    auto it = cache_.find(&texture);
    if (it == cache_.end()) return;
    // Opaque art under an opaque tint looks the same drawn as a copy, and a copy costs the GPU less.
    const bool blend = !texture.IsOpaque() || !OpaqueTint(vertices);
    if (blend == it->second.blending) return;
    SDL_SetTextureBlendMode(it->second.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    it->second.blending = blend;
}

void SdlRenderer::SubmitBatch(const Batch& batch) {
    // Not shown half uploaded: what shows it waits for the last band.
    if (batch.texture && Uploading(*batch.texture)) return;
    SDL_Texture* texture = batch.texture ? Find(*batch.texture) : nullptr;
    if (batch.texture && !texture) return;
    if (batch.texture) SetBlending(*batch.texture, batch.vertices);
    if (batch.clip == PixelRect{0, 0, Width(), Height()}) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        const SDL_Rect clip{batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    if (SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(batch.vertices.data()),
                           static_cast<int>(batch.vertices.size()), reinterpret_cast<const int*>(batch.indices.data()),
                           static_cast<int>(batch.indices.size())) != 0) {
        Debug::LogError(std::string("SdlRenderer: SDL_RenderGeometry failed: ") + SDL_GetError());
    }
}

void SdlRenderer::OnEndFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (keepLastFrame_) {
        // The back buffer is undefined once shown, so the copy is taken before.
        if (lastFrame_.width != Width() || lastFrame_.height != Height()) lastFrame_ = Bitmap(Width(), Height());
        hasLastFrame_ = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.rgba.data(),
                                             Width() * 4) == 0;
        if (!hasLastFrame_) Debug::LogError(std::string("SdlRenderer: cannot read the frame back: ") + SDL_GetError());
    }
    SDL_RenderPresent(renderer_);
    DropExpired();
}

bool SdlRenderer::ReadTexturePixels(const Texture& texture, std::vector<uint8_t>& rgba) {
    auto it = cache_.find(&texture);
    if (it == cache_.end()) return false;
    if (it->second.rowsUploaded < it->second.height) FinishUpload(texture);
    SDL_Texture* source = it->second.texture;
    int width = 0, height = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &width, &height) != 0) return false;
    if (width != texture.Width() || height != texture.Height()) return false;  // drawn smaller than it is
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    bool read = SDL_SetRenderTarget(renderer_, target) == 0;
    if (read) {
        // Copied as it is: no blending, so the alpha comes back unchanged.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        read = SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
        SDL_SetTextureBlendMode(source, blend);
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(target);
    return read;
}

}  // namespace engine::render
