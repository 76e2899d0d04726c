#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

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
    Upload(texture, !software_ && texture.Pixels().size() > kBandBytes);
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
        if (!owner->IsReadable() && !keepUploadedPixels_) const_cast<Texture&>(*owner).ReleasePixels();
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
    if (!texture.IsReadable() && !keepUploadedPixels_) const_cast<Texture&>(texture).ReleasePixels();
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
    // Plain shapes (no texture) draw with the renderer's blend mode: a translucent panel must not overwrite.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {

// SDL's software renderer draws two triangles that make a rectangle along the axes as one copy of the part
// of the texture between two opposite corners' texture coordinates. With the corners in some orders (a UI
// mesh's lower-left first, or a quad turned half round) SDL 2.26 copies from outside the texture and reads
// past its pixels, and a picture turned a quarter round comes out upright. So a quad whose texture is upright
// is given from its top-left corner, clockwise, as triangles (0 1 2) (0 2 3), which SDL reads right; any other
// has its second triangle on copies of its vertices, which SDL draws as triangles. Either looks the same. SDL
// cuts a copied rectangle's corner and size down to whole pixels each on its own, which opens one-pixel gaps
// between the slices of a sliced image, so the upright quad's corners are rounded to whole pixels first. A
// copy from less than a texel across (a sliced image's stretched middle) comes out white: such a quad is
// drawn as triangles too.
void PrepareQuadsForSoftware(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, int textureWidth,
                             int textureHeight) {
    for (size_t i = 0; i + 6 <= indices.size(); i += 6) {
        const uint32_t b = *std::min_element(indices.begin() + i, indices.begin() + i + 6);
        if (b + 4 > vertices.size()) continue;
        bool quadIndices = true;
        bool used[4] = {false, false, false, false};
        for (size_t k = i; k < i + 6; ++k) {
            quadIndices = quadIndices && indices[k] < b + 4;
            if (quadIndices) used[indices[k] - b] = true;
        }
        if (!quadIndices || !(used[0] && used[1] && used[2] && used[3])) continue;
        const Vertex* quad = vertices.data() + b;
        float x0 = quad[0].position.x, x1 = x0, y0 = quad[0].position.y, y1 = y0;
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, quad[k].position.x), x1 = std::max(x1, quad[k].position.x);
            y0 = std::min(y0, quad[k].position.y), y1 = std::max(y1, quad[k].position.y);
        }
        Vertex ordered[4];
        bool placed[4] = {false, false, false, false};
        bool alongAxes = x0 < x1 && y0 < y1;  // each vertex on its own corner of the bounding box
        for (int k = 0; k < 4 && alongAxes; ++k) {
            const Vector2 p = quad[k].position;
            alongAxes = (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
            const int corner = p.y == y0 ? (p.x == x0 ? 0 : 1) : (p.x == x0 ? 3 : 2);
            alongAxes = alongAxes && !placed[corner];
            placed[corner] = true;
            ordered[corner] = quad[k];
        }
        if (!alongAxes) continue;  // SDL draws it as triangles anyway
        const bool upright = ordered[0].uv.y == ordered[1].uv.y && ordered[3].uv.y == ordered[2].uv.y &&
                             ordered[0].uv.x == ordered[3].uv.x && ordered[1].uv.x == ordered[2].uv.x &&
                             std::fabs(ordered[1].uv.x - ordered[0].uv.x) * static_cast<float>(textureWidth) >= 1 &&
                             std::fabs(ordered[3].uv.y - ordered[0].uv.y) * static_cast<float>(textureHeight) >= 1;
        if (upright) {
            const float left = std::round(x0), right = std::round(x1), top = std::round(y0), bottom = std::round(y1);
            ordered[0].position = {left, top};
            ordered[1].position = {right, top};
            ordered[2].position = {right, bottom};
            ordered[3].position = {left, bottom};
            std::copy(ordered, ordered + 4, vertices.begin() + b);
            const uint32_t corners[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(corners, corners + 6, indices.begin() + i);
        } else {
            for (size_t k = i + 3; k < i + 6; ++k) {
                vertices.push_back(vertices[indices[k]]);
                indices[k] = static_cast<uint32_t>(vertices.size() - 1);
            }
        }
    }
}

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
    std::span<const Vertex> vertices = batch.vertices;
    std::span<const uint32_t> indices = batch.indices;
    if (texture && software_) {
        softwareVertices_.assign(vertices.begin(), vertices.end());
        softwareIndices_.assign(indices.begin(), indices.end());
        int width = 0, height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        PrepareQuadsForSoftware(softwareVertices_, softwareIndices_, width, height);
        vertices = softwareVertices_;
        indices = softwareIndices_;
    }
    if (SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), reinterpret_cast<const int*>(indices.data()),
                           static_cast<int>(indices.size())) != 0) {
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
