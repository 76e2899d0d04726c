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

// A texture larger than this is made a tile a drawn frame in a window (making it whole would stall one).
constexpr size_t kStagedBytes = size_t{12} << 20;
// The largest tile core in a window: 16 MiB of pixels, which one frame makes with time to spare.
constexpr int kWindowTileWidth = 4096;
constexpr int kWindowTileHeight = 1024;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!software_) SetLargestTile(kWindowTileWidth, kWindowTileHeight);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, cached] : cache_) {
        for (const Tile& tile : cached.tiles) {
            if (tile.texture) SDL_DestroyTexture(tile.texture);
        }
    }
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

void SdlRenderer::Forget(std::unordered_map<const Texture*, Cached>::iterator it) {
    for (const Tile& tile : it->second.tiles) {
        if (tile.texture) SDL_DestroyTexture(tile.texture);
    }
    std::erase(staged_, it->first);
    cache_.erase(it);
}

void SdlRenderer::InvalidateTexture(const Texture& texture) {
    auto it = cache_.find(&texture);
    if (it == cache_.end()) return;
    Forget(it);
    RedrawNextFrame();  // the same draws now show other pixels
}

void SdlRenderer::UpdateTextureRows(const Texture& texture, int y, int height) {
    auto it = cache_.find(&texture);
    if (it == cache_.end()) return;  // goes up whole at its first draw
    RedrawNextFrame();               // the same draws may now show other pixels
    const Cached& cached = it->second;
    const std::span<const uint8_t> pixels = texture.Pixels();
    y = std::max(0, y);
    height = std::min(height, texture.Height() - y);
    if (height <= 0) return;
    // Tiles, a staged upload or another object at the same address: made again from the pixels instead.
    if (!cached.Complete() || cached.tiles.size() != 1 || pixels.empty() ||
        cached.owner.lock().get() != static_cast<const Object*>(&texture)) {
        Forget(it);
        return;
    }
    const size_t pitch = static_cast<size_t>(texture.Width()) * 4;
    const SDL_Rect rows{0, y, texture.Width(), height};
    if (SDL_UpdateTexture(cached.tiles.front().texture, &rows, pixels.data() + pitch * static_cast<size_t>(y),
                          static_cast<int>(pitch)) != 0)
        Forget(it);
}

SdlRenderer::Cached* SdlRenderer::Find(const Texture& texture) {
    auto it = cache_.find(&texture);
    if (it != cache_.end()) {
        // Same address, another object: the cached one was freed and its memory reused.
        if (it->second.owner.lock().get() == static_cast<const Object*>(&texture)) {
            if (it->second.Complete()) return &it->second;
            FinishUpload(texture);
            it = cache_.find(&texture);  // gone when it could not be made
            return it != cache_.end() && it->second.Complete() ? &it->second : nullptr;
        }
        Forget(it);
    }
    return Upload(texture);
}

void SdlRenderer::Prepare(Texture& texture) {
    if (texture.IsDestroyed() || cache_.contains(&texture)) return;
    if (software_ || texture.Pixels().size() <= kStagedBytes) {
        Upload(texture);
        return;
    }
    Add(texture);
    staged_.push_back(&texture);
}

bool SdlRenderer::Uploading(const Texture& texture) const {
    auto it = cache_.find(&texture);
    return it != cache_.end() && !it->second.Complete();
}

std::vector<SdlRenderer::Tile> SdlRenderer::Layout(int width, int height) const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const int maxWidth = info.max_texture_width > 2 ? info.max_texture_width : INT32_MAX;
    const int maxHeight = info.max_texture_height > 2 ? info.max_texture_height : INT32_MAX;
    const bool fits = width <= maxWidth && height <= maxHeight;
    const bool oneFrame = static_cast<int64_t>(width) * height <= int64_t{tileWidth_} * tileHeight_;
    if (fits && oneFrame) return {Tile{nullptr, 0, 0, width, height, 0, 0, width, height}};
    // Cores with a pixel of their neighbours on every side, within what the renderer allows.
    const int coreWidth = std::max(1, std::min(tileWidth_, maxWidth - 2));
    const int coreHeight = std::max(1, std::min(tileHeight_, maxHeight - 2));
    std::vector<Tile> tiles;
    for (int y = 0; y < height; y += coreHeight) {
        for (int x = 0; x < width; x += coreWidth) {
            Tile tile;
            tile.x = x, tile.y = y;
            tile.width = std::min(coreWidth, width - x), tile.height = std::min(coreHeight, height - y);
            tile.gx = std::max(0, x - 1), tile.gy = std::max(0, y - 1);
            tile.gwidth = std::min(width, x + tile.width + 1) - tile.gx;
            tile.gheight = std::min(height, y + tile.height + 1) - tile.gy;
            tiles.push_back(tile);
        }
    }
    return tiles;
}

SdlRenderer::Cached& SdlRenderer::Add(const Texture& texture) {
    Cached& cached = cache_[&texture];
    cached = Cached{texture.weak_from_this(), Layout(texture.Width(), texture.Height()), 0, true};
    return cached;
}

bool SdlRenderer::MakeTile(const Texture& texture, Cached& cached) {
    const std::span<const uint8_t> pixels = texture.Pixels();
    if (pixels.empty()) {
        // Its CPU copy went with an upload to a renderer that no longer holds it.
        Debug::LogError("SdlRenderer: texture '" + texture.Name() + "' has no pixels left to upload");
        return false;
    }
    Tile& tile = cached.tiles[cached.made];
    tile.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tile.gwidth, tile.gheight);
    if (!tile.texture) {
        Debug::LogError(std::string("SdlRenderer: cannot make a texture: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tile.texture, SDL_ScaleModeLinear);
    const size_t pitch = static_cast<size_t>(texture.Width()) * 4;
    SDL_UpdateTexture(tile.texture, nullptr,
                      pixels.data() + pitch * static_cast<size_t>(tile.gy) + static_cast<size_t>(tile.gx) * 4,
                      static_cast<int>(pitch));
    ++cached.made;
    // Nothing reads this texture's pixels again: the GPU copy is the one that counts. (Textures are never
    // const objects; the renderer only sees them through const pointers.)
    if (cached.Complete() && !texture.IsReadable() && !keepUploadedPixels_)
        const_cast<Texture&>(texture).ReleasePixels();
    return true;
}

SdlRenderer::Cached* SdlRenderer::Upload(const Texture& texture) {
    Cached& cached = Add(texture);
    while (!cached.Complete()) {
        if (!MakeTile(texture, cached)) {
            InvalidateTexture(texture);
            return nullptr;
        }
    }
    return &cached;
}

void SdlRenderer::MakeStagedTiles(bool all) {
    while (!staged_.empty()) {
        auto it = cache_.find(staged_.front());
        auto owner = it == cache_.end() ? nullptr : std::static_pointer_cast<const Texture>(it->second.owner.lock());
        if (!owner || owner.get() != staged_.front() || it->second.Complete()) {
            staged_.erase(staged_.begin());  // gone before it was shown (DropExpired frees it), or done
            continue;
        }
        if (!MakeTile(*owner, it->second)) {
            Forget(it);  // logged; drawn as missing
            return;
        }
        if (it->second.Complete()) staged_.erase(staged_.begin());
        if (!all) return;  // a tile a frame
        if (it->second.Complete()) return;
    }
}

void SdlRenderer::FinishUpload(const Texture& texture) {
    // Put first and made whole.
    std::erase(staged_, &texture);
    staged_.insert(staged_.begin(), &texture);
    MakeStagedTiles(true);
}

void SdlRenderer::DropExpired() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        auto owner = it->second.owner.lock();
        auto next = std::next(it);
        if (!owner || owner->IsDestroyed()) Forget(it);
        it = next;
    }
}

void SdlRenderer::OnBeginFrame(int /*width*/, int /*height*/, Color clear) {
    MakeStagedTiles(false);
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
    for (const Tile& tile : it->second.tiles) {
        if (tile.texture) SDL_SetTextureBlendMode(tile.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    it->second.blending = blend;
}

namespace {

// A vertex of a clipped triangle: position, colour and texture coordinates in the texture's pixels.
struct ClipVertex {
    float x, y, r, g, b, a, u, v;
};

ClipVertex Lerp(const ClipVertex& p, const ClipVertex& q, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(p.x, q.x), mix(p.y, q.y), mix(p.r, q.r), mix(p.g, q.g),
            mix(p.b, q.b), mix(p.a, q.a), mix(p.u, q.u), mix(p.v, q.v)};
}

// Keeps the part of the polygon whose coordinate (u, or v) lies on the side of `limit` that `below` says.
void ClipPolygon(std::vector<ClipVertex>& polygon, std::vector<ClipVertex>& scratch, bool onU, float limit,
                 bool below) {
    scratch.clear();
    auto inside = [&](const ClipVertex& p) {
        const float c = onU ? p.u : p.v;
        return below ? c <= limit : c >= limit;
    };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ClipVertex& p = polygon[i];
        const ClipVertex& q = polygon[(i + 1) % polygon.size()];
        if (inside(p)) scratch.push_back(p);
        if (inside(p) != inside(q)) {
            const float cp = onU ? p.u : p.v, cq = onU ? q.u : q.v;
            scratch.push_back(Lerp(p, q, (limit - cp) / (cq - cp)));
        }
    }
    polygon.swap(scratch);
}

}  // namespace

void SdlRenderer::SubmitTiled(const Batch& batch, const Cached& cached) {
    const auto* texture = batch.texture;
    const float width = static_cast<float>(texture->Width()), height = static_cast<float>(texture->Height());
    std::vector<ClipVertex> polygon, scratch;
    for (const Tile& tile : cached.tiles) {
        tileVertices_.clear();
        tileIndices_.clear();
        for (size_t i = 0; i + 3 <= batch.indices.size(); i += 3) {
            polygon.clear();
            for (size_t k = 0; k < 3; ++k) {
                const Vertex& v = batch.vertices[batch.indices[i + k]];
                polygon.push_back({v.position.x, v.position.y, static_cast<float>(v.color.r),
                                   static_cast<float>(v.color.g), static_cast<float>(v.color.b),
                                   static_cast<float>(v.color.a), v.uv.x * width, v.uv.y * height});
            }
            ClipPolygon(polygon, scratch, true, static_cast<float>(tile.x), false);
            ClipPolygon(polygon, scratch, true, static_cast<float>(tile.x + tile.width), true);
            ClipPolygon(polygon, scratch, false, static_cast<float>(tile.y), false);
            ClipPolygon(polygon, scratch, false, static_cast<float>(tile.y + tile.height), true);
            if (polygon.size() < 3) continue;
            const auto first = static_cast<uint32_t>(tileVertices_.size());
            for (const ClipVertex& p : polygon) {
                auto byte = [](float c) { return static_cast<uint8_t>(std::clamp(std::lround(c), 0L, 255L)); };
                tileVertices_.push_back({{p.x, p.y},
                                         {byte(p.r), byte(p.g), byte(p.b), byte(p.a)},
                                         {(p.u - static_cast<float>(tile.gx)) / static_cast<float>(tile.gwidth),
                                          (p.v - static_cast<float>(tile.gy)) / static_cast<float>(tile.gheight)}});
            }
            for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                const auto next = static_cast<uint32_t>(k);
                tileIndices_.insert(tileIndices_.end(), {first, first + next, first + next + 1});
            }
        }
        if (tileIndices_.empty()) continue;
        if (SDL_RenderGeometry(renderer_, tile.texture, reinterpret_cast<const SDL_Vertex*>(tileVertices_.data()),
                               static_cast<int>(tileVertices_.size()),
                               reinterpret_cast<const int*>(tileIndices_.data()),
                               static_cast<int>(tileIndices_.size())) != 0) {
            Debug::LogError(std::string("SdlRenderer: SDL_RenderGeometry failed: ") + SDL_GetError());
        }
    }
}

void SdlRenderer::SubmitBatch(const Batch& batch) {
    // Not shown half uploaded: what shows it waits for the last tile.
    if (batch.texture && Uploading(*batch.texture)) return;
    const Cached* cached = batch.texture ? Find(*batch.texture) : nullptr;
    if (batch.texture && !cached) return;
    SDL_Texture* texture = cached ? cached->tiles.front().texture : nullptr;
    if (batch.texture) SetBlending(*batch.texture, batch.vertices);
    if (batch.clip == PixelRect{0, 0, Width(), Height()}) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        const SDL_Rect clip{batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    if (cached && cached->tiles.size() > 1) {
        SubmitTiled(batch, *cached);
        return;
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
        hasLastFrame_ =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.rgba.data(), Width() * 4) == 0;
        if (!hasLastFrame_) Debug::LogError(std::string("SdlRenderer: cannot read the frame back: ") + SDL_GetError());
    }
    SDL_RenderPresent(renderer_);
    DropExpired();
}

void SdlRenderer::OnUnchangedFrame() {
    MakeStagedTiles(false);
    DropExpired();
}

bool SdlRenderer::ReadTexturePixels(const Texture& texture, std::vector<uint8_t>& rgba) {
    auto it = cache_.find(&texture);
    if (it == cache_.end()) return false;
    if (!it->second.Complete()) FinishUpload(texture);
    it = cache_.find(&texture);
    if (it == cache_.end() || it->second.tiles.size() != 1) return false;  // not made, or in tiles
    SDL_Texture* source = it->second.tiles.front().texture;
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
