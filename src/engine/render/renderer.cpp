/*
 * Turns quads and meshes into device-space triangles and gathers them into batches, which a
 * backend receives when the frame ends. A draw is transformed, culled against the clip and put in
 * one of a few open batches. Flush closes batches, oldest first, into the frame's list, and the
 * order of that list is the drawing order. EndFrame closes the rest, then either drops the list
 * because the backend still shows the same picture or sends it and keeps it for the next
 * comparison. Vertex and index storage circulates between these lists by swapping, so slots past
 * the counts may hold old data.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/bundle/texture.h"
#include "engine/core/log.h"

namespace engine::render {

namespace {

// Clamping first keeps out-of-range colours from wrapping in the cast; 0.5 gives 127.5, which
// rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.f)); }

constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Rectangles that do not meet give size 0, not a negative one: x 0..10 against 20..25 gives x0 =
// 20, x1 = 10 and width 0. Append then culls what is drawn under such a clip.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

Color32 Color32::From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::ReadPixels(Bitmap& /*out*/) const { return false; }

// Both checks come before any state changes, so a refused call leaves the renderer as it was. The
// backend hears nothing yet: the clear colour is kept until SendFrame.
void Renderer::BeginFrame(int width, int height, Color clear) {
    if (inFrame_) throw std::logic_error("BeginFrame: the renderer is already in a frame");
    if (width <= 0 || height <= 0) throw std::invalid_argument("BeginFrame: the frame size must be positive");
    inFrame_ = true;
    width_ = width;
    height_ = height;
    view_ = Affine2D{};
    clips_.clear();
    stats_ = {};
    clear_ = clear;
}

void Renderer::EndFrame() {
    if (!inFrame_) throw std::logic_error("EndFrame: the renderer is not in a frame");
    // The frame's list must be complete before it is compared or sent.
    Flush();
    if (!clips_.empty()) {
        Debug::LogWarning("Renderer: a frame ended with clip rectangles still pushed");
        clips_.clear();
    }
    inFrame_ = false;
    // redraw_ starts out true, so the first frame is sent without a comparison.
    if (KeepsShownFrame() && !redraw_ && SameAsShown()) {
        stats_.unchanged = true;
        // Only the textures are let go, so that a dropped frame does not keep them alive; the
        // slots keep their storage.
        for (size_t i = 0; i < frameCount_; ++i) frame_[i].texture.reset();
        frameCount_ = 0;
        OnUnchangedFrame();
        return;
    }
    SendFrame();
}

// Batches are compared by position, so the same batches in another order count as a different
// frame. Equal counts also keep the index into shown_ within the batches stored there.
bool Renderer::SameAsShown() const {
    if (width_ != shownWidth_ || height_ != shownHeight_ || !(clear_ == shownClear_) || frameCount_ != shownCount_)
        return false;
    for (size_t i = 0; i < frameCount_; ++i) {
        const OpenBatch& now = frame_[i];
        const ShownBatch& shown = shown_[i];
        // The same address may hold another texture once the shown one is gone.
        if (now.key != shown.key || (now.key && shown.texture.lock() != now.texture) || !(now.clip == shown.clip) ||
            now.vertices.size() != shown.vertices.size() || now.indices != shown.indices)
            return false;
        // The comparison is by bytes: 0.0 and -0.0 differ, which costs no more than sending the
        // frame again.
        if (!now.vertices.empty() &&
            std::memcmp(now.vertices.data(), shown.vertices.data(), now.vertices.size() * sizeof(Vertex)) != 0)
            return false;
    }
    return true;
}

void Renderer::SendFrame() {
    OnBeginFrame(width_, height_, clear_);
    for (size_t i = 0; i < frameCount_; ++i) {
        const OpenBatch& batch = frame_[i];
        SubmitBatch({batch.key, batch.vertices, batch.indices, batch.clip});
    }
    OnEndFrame();
    const bool keep = KeepsShownFrame();
    if (keep && shown_.size() < frameCount_) shown_.resize(frameCount_);
    // This has to follow the submissions, because the batches handed to the backend are views into
    // the vectors swapped away here.
    for (size_t i = 0; i < frameCount_; ++i) {
        OpenBatch& batch = frame_[i];
        if (keep) {
            // Swapped, not copied: each side keeps its storage for the next frame.
            ShownBatch& shown = shown_[i];
            shown.texture = batch.texture;
            shown.key = batch.key;
            shown.clip = batch.clip;
            shown.vertices.swap(batch.vertices);
            shown.indices.swap(batch.indices);
        }
        batch.texture.reset();
    }
    shownCount_ = keep ? frameCount_ : 0;
    shownWidth_ = width_, shownHeight_ = height_, shownClear_ = clear_;
    frameCount_ = 0;
    // Cleared only once a frame has been sent, so a request made between frames is not lost.
    redraw_ = false;
}

// With a height of 100, a rectangle from y 10 to 30.5 gets top = floor(69.5) = 69 and bottom =
// ceil(90) = 90, so 21 rows.
void Renderer::PushClipRect(const Rect& screenRect) {
    // Screen space is y up from the bottom; device pixels are y down from the top. Partly covered pixels
    // count as inside, the way a scissor rectangle rounds outward.
    const int x0 = static_cast<int>(std::floor(screenRect.xMin()));
    const int x1 = static_cast<int>(std::ceil(screenRect.xMax()));
    const int top = static_cast<int>(std::floor(static_cast<float>(height_) - screenRect.yMax()));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(height_) - screenRect.yMin()));
    PixelRect device{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    // Intersecting with the current clip means a nested clip can shrink the area but not widen it.
    clips_.push_back(Intersect(ClipRect(), device));
}

void Renderer::PopClipRect() {
    if (clips_.empty()) {
        Debug::LogWarning("Renderer: PopClipRect without a pushed clip rectangle");
        return;
    }
    clips_.pop_back();
}

// Applied from right to left: local to world, world to screen, then the flip y' = height - y,
// which takes y 30 to 70 on a screen 100 high.
Affine2D Renderer::ToDevice(const Affine2D& transform) const {
    const Affine2D flip{1, 0, 0, -1, 0, static_cast<float>(height_), 0};
    return flip * view_ * transform;
}

void Renderer::DrawQuad(const Quad& quad) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // An empty source keeps the full 0..1 range. A texture without size also skips the division,
    // and Append culls it. Otherwise a source at x 16, 32 wide, in a 64 pixel wide texture gives u
    // 0.25 to 0.75.
    if (quad.texture && quad.texture->Width() > 0 && quad.texture->Height() > 0 && quad.source.width > 0 &&
        quad.source.height > 0) {
        const float w = static_cast<float>(quad.texture->Width());
        const float h = static_cast<float>(quad.texture->Height());
        u0 = quad.source.xMin() / w;
        u1 = quad.source.xMax() / w;
        v0 = quad.source.yMin() / h;
        v1 = quad.source.yMax() / h;
    }
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad covers the same
    // pixels.
    if (quad.flipX) std::swap(u0, u1);
    if (quad.flipY) std::swap(v0, v1);
    const Color32 c = Color32::From(quad.color);
    const Rect& r = quad.local;
    // Local space is y up, so the rectangle's top edge (yMax) takes the texture's top row (v0).
    const Vertex corners[4] = {
        {{r.xMin(), r.yMax()}, c, {u0, v0}},
        {{r.xMax(), r.yMax()}, c, {u1, v0}},
        {{r.xMax(), r.yMin()}, c, {u1, v1}},
        {{r.xMin(), r.yMin()}, c, {u0, v1}},
    };
    Append(quad.texture, corners, kQuadIndices, ToDevice(quad.transform));
}

void Renderer::DrawRect(const Rect& local, const Affine2D& transform, Color color) {
    Quad quad;
    quad.local = local;
    quad.transform = transform;
    quad.color = color;
    DrawQuad(quad);
}

void Renderer::DrawMesh(const Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                        const Affine2D& transform) {
    // All indices are checked before Append, which does not check them itself, so a bad mesh
    // throws without leaving part of itself in a batch.
    if (indices.size() % 3 != 0) throw std::invalid_argument("DrawMesh: the indices do not make whole triangles");
    for (uint32_t index : indices) {
        if (index >= vertices.size()) throw std::out_of_range("DrawMesh: an index lies outside the vertices");
    }
    Append(texture, vertices, indices, ToDevice(transform));
}

void Renderer::Bounds::Add(const Bounds& o) {
    minX = std::min(minX, o.minX);
    minY = std::min(minY, o.minY);
    maxX = std::max(maxX, o.maxX);
    maxY = std::max(maxY, o.maxY);
}

namespace {
// How many batches a draw may look back over; more are sent.
constexpr size_t kOpenBatches = 8;
}  // namespace

// Transforms and culls one draw, then finds it a batch without changing the picture that drawing
// in order would give.
void Renderer::Append(const Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                      const Affine2D& toDevice) {
    if (!inFrame_) throw std::logic_error("Renderer: drawing outside BeginFrame/EndFrame");
    if (indices.size() < 3) return;
    const PixelRect clip = ClipRect();
    if (clip.Empty() || (texture && (texture->IsDestroyed() || texture->Width() == 0 || texture->Height() == 0))) {
        ++stats_.culled;
        return;
    }

    scratch_.clear();
    // Starts inside out, so the first vertex added sets all four sides.
    Bounds bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Vertex& v : vertices) {
        Vertex d = v;
        d.position = Vector2(toDevice.MultiplyPoint(v.position));
        bounds.Add({d.position.x, d.position.y, d.position.x, d.position.y});
        scratch_.push_back(d);
    }
    // Tests the box around all vertices, so a draw that merely touches the clip's edge is culled,
    // while one whose box reaches inside is kept even if its triangles miss.
    const bool outside =
        !(bounds.maxX > static_cast<float>(clip.x) && bounds.minX < static_cast<float>(clip.x + clip.width) &&
          bounds.maxY > static_cast<float>(clip.y) && bounds.minY < static_cast<float>(clip.y + clip.height));
    if (outside) {
        ++stats_.culled;
        return;
    }
    // A pixel's worth of margin: what a backend's rasteriser rounds outward stays inside.
    bounds = {bounds.minX - 1, bounds.minY - 1, bounds.maxX + 1, bounds.maxY + 1};

    OpenBatch* batch = nullptr;
    // Searches from the newest batch back. With open batches A then B, a draw matching A joins it
    // only if it is clear of B's bounds; otherwise it would end up beneath B. The match is tested
    // before the overlap because a draw may overlap its own batch: its triangles are appended last
    // and still land on top.
    for (size_t i = openCount_; i-- > 0;) {
        OpenBatch& candidate = open_[i];
        if (candidate.key == texture && candidate.clip == clip) {
            batch = &candidate;
            break;
        }
        if (candidate.bounds.Overlaps(bounds)) break;  // drawn before this one, where this one lands
    }
    if (!batch) {
        // Closing the oldest batch keeps the order, since it is drawn before those still open.
        if (openCount_ == kOpenBatches) Flush(1);
        if (open_.size() == openCount_) open_.emplace_back();
        batch = &open_[openCount_++];
        batch->key = texture;
        batch->clip = clip;
        batch->bounds = bounds;
        // Holding the texture keeps its pixels until the batch is sent, whatever happens to its owner.
        batch->texture = texture ? std::static_pointer_cast<const Texture>(texture->weak_from_this().lock()) : nullptr;
    } else {
        batch->bounds.Add(bounds);
    }
    // Indices count from the draw's own first vertex, so they are shifted: a second quad in a
    // batch of 4 vertices becomes 4 5 6 4 6 7.
    const auto base = static_cast<uint32_t>(batch->vertices.size());
    batch->vertices.insert(batch->vertices.end(), scratch_.begin(), scratch_.end());
    for (uint32_t index : indices) batch->indices.push_back(base + index);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(indices.size() / 3);
}

void Renderer::Flush(size_t count) {
    count = std::min(count, openCount_);
    for (size_t i = 0; i < count; ++i) {
        OpenBatch& batch = open_[i];
        ++stats_.batches;
        if (frame_.size() == frameCount_) frame_.emplace_back();
        OpenBatch& closed = frame_[frameCount_++];
        closed.texture = std::move(batch.texture);
        closed.key = batch.key;
        closed.clip = batch.clip;
        // Swapped: the open batch takes the closed one's storage, emptied, for its next draws.
        closed.vertices.swap(batch.vertices);
        closed.indices.swap(batch.indices);
        // The swap brought in whatever the closed slot held from an earlier frame, which must not
        // mix with new draws.
        batch.vertices.clear();
        batch.indices.clear();
        batch.texture.reset();
        batch.key = nullptr;
    }
    // The rest move up, keeping the storage of the sent ones for reuse.
    std::rotate(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(count),
                open_.begin() + static_cast<std::ptrdiff_t>(openCount_));
    openCount_ -= count;
}

}  // namespace engine::render
