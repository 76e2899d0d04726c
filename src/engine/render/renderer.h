#pragma once
// Renderer: what every drawing backend offers (SdlRenderer, in the window or, as SurfaceRenderer, in memory on
// SDL's software renderer; the null renderer that only counts). Scene components and the UI draw through it.
//
// Spaces:
//   - world space: what transforms give; SetViewProjection maps it to the screen.
//   - screen space: pixels from the lower-left corner of the screen, y up, as the rest of the engine uses them
//     (pointer positions, Camera::WorldToScreenPoint, the safe area). Clip rectangles are given in it.
//   - device space: pixels from the top-left corner, y down, as images and SDL store them. Only the backends
//     see it.
//   - texture coordinates: normalised, (0, 0) at the top-left of the texture, (1, 1) at its bottom-right.
//
// Colours are straight (not premultiplied) alpha; a vertex colour multiplies the texture's colour, and
// everything is blended "over" what was drawn before.
//
// Draws with the same texture and the same clip rectangle go to the backend as one batch (one
// SDL_RenderGeometry call in the window): consecutive ones, and also a draw that can join an earlier batch
// of its texture because it overlaps none of the draws sent between (a HUD's images between its texts), so
// the picture is exactly what drawing in order gives. Draws that fall wholly outside the clip rectangle are
// culled.
//
// A frame's batches go to the backend when it ends. A backend whose shown frame stays on screen (the window,
// the in-memory surface) is not sent a frame that is the same as the one it shows: a still screen costs the
// GPU nothing, however long the player looks at it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Texture;
}

namespace engine::render {

struct Bitmap;

// An 8-bit RGBA colour, as vertices carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
};

// Laid out like SDL_Vertex, so the window backend hands batches to SDL without copying.
struct Vertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

// A rectangle of whole device pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// One textured (or, without texture, plain coloured) quad.
struct Quad {
    const Texture* texture = nullptr;
    // The part of the texture in texture pixels from its top-left corner, y down (as Sprite::TextureRect);
    // an empty rectangle takes the whole texture.
    Rect source{};
    // The quad's corners in local space, y up; the transform takes them to world space.
    Rect local{-0.5f, -0.5f, 1, 1};
    Affine2D transform{};
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
};

struct RenderStats {
    int drawCalls = 0;  // quads and meshes that reached a batch
    int culled = 0;     // quads and meshes outside the clip rectangle, or with a destroyed texture
    int batches = 0;    // submissions to the backend
    int triangles = 0;
    bool unchanged = false;  // the same as the frame shown, so not sent again

    bool operator==(const RenderStats&) const = default;
};

class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    // Starts a frame of `width` x `height` pixels cleared to `clear`. The view projection becomes the
    // identity (world = screen pixels) and the clip rectangle the whole screen.
    void BeginFrame(int width, int height, Color clear);
    // Sends what is still batched and finishes the frame (the window shows it).
    void EndFrame();
    bool InFrame() const { return inFrame_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // World to screen space (see the top of this file). Draws after the call use it.
    void SetViewProjection(const Affine2D& worldToScreen) { view_ = worldToScreen; }
    const Affine2D& ViewProjection() const { return view_; }

    // Limits drawing to `screenRect` (screen space) within the current clip; PopClipRect goes back.
    void PushClipRect(const Rect& screenRect);
    void PopClipRect();
    // The current clip in device pixels.
    PixelRect ClipRect() const { return clips_.empty() ? PixelRect{0, 0, width_, height_} : clips_.back(); }

    void DrawQuad(const Quad& quad);
    // A plain coloured rectangle.
    void DrawRect(const Rect& local, const Affine2D& transform, Color color);
    // Triangles: `indices` index `vertices`, three per triangle. Positions are local; `transform` takes them
    // to world space. A null texture draws with the vertex colours alone.
    void DrawMesh(const Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                  const Affine2D& transform = {});

    // The counts of the frame being drawn, or of the last one once it has ended.
    const RenderStats& Stats() const { return stats_; }

    // The last finished frame, rows from the top; false when the backend cannot give it.
    virtual bool ReadPixels(Bitmap& out) const;
    // A texture whose pixels changed: backends that keep a copy of it make a new one.
    virtual void InvalidateTexture(const Texture& /*texture*/) {}
    // Only rows y .. y + height - 1 of the texture changed: a backend with a copy need send only those.
    virtual void UpdateTextureRows(const Texture& texture, int /*y*/, int /*height*/) { InvalidateTexture(texture); }
    // A texture just loaded: backends that keep a copy of their own make it now, not at its first draw.
    virtual void Prepare(Texture& /*texture*/) {}
    // The texture is still on its way to the GPU (it is not drawn meanwhile); what shows it waits for false.
    virtual bool Uploading(const Texture& /*texture*/) const { return false; }
    // The backend's shown picture was lost or spoiled (the window was exposed, resized or its GPU reset): the
    // next frame is sent even if it is unchanged.
    void RedrawNextFrame() { redraw_ = true; }
    // The pixels of an uploaded texture whose CPU copy is gone (RGBA rows from the top); false when the
    // backend cannot read them back.
    virtual bool ReadTexturePixels(const Texture& /*texture*/, std::vector<uint8_t>& /*rgba*/) { return false; }

protected:
    // One batch in device space: `texture` (or null) with `indices` into `vertices`.
    struct Batch {
        const Texture* texture;
        std::span<const Vertex> vertices;
        std::span<const uint32_t> indices;
        PixelRect clip;
    };
    // A frame is sent at its end: OnBeginFrame, each batch, OnEndFrame.
    virtual void OnBeginFrame(int width, int height, Color clear) = 0;
    virtual void SubmitBatch(const Batch& batch) = 0;
    virtual void OnEndFrame() = 0;
    // True when the last frame sent stays shown (and read back) until the next: unchanged frames are then
    // not sent, and OnUnchangedFrame is called instead.
    virtual bool KeepsShownFrame() const { return false; }
    virtual void OnUnchangedFrame() {}

private:
    // The bounds of device pixels a batch's draws may touch.
    struct Bounds {
        float minX, minY, maxX, maxY;
        bool Overlaps(const Bounds& o) const {
            return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
        }
        void Add(const Bounds& o);
    };
    // A batch being gathered, or closed and waiting for the frame's end; it keeps its texture alive until it is
    // sent.
    struct OpenBatch {
        std::shared_ptr<const Texture> texture;
        const Texture* key = nullptr;
        PixelRect clip{};
        Bounds bounds{};
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    // Appends one draw to the latest open batch of its texture and clip that no later batch's draws overlap,
    // or to a new batch.
    void Append(const Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                const Affine2D& toDevice);
    // A batch of the frame shown; it does not keep its texture.
    struct ShownBatch {
        std::weak_ptr<const Texture> texture;
        const Texture* key = nullptr;
        PixelRect clip{};
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    // Closes the oldest `count` open batches, in order.
    void Flush(size_t count);
    void Flush() { Flush(openCount_); }
    bool SameAsShown() const;
    void SendFrame();
    Affine2D ToDevice(const Affine2D& transform) const;

    bool inFrame_ = false;
    int width_ = 0, height_ = 0;
    Affine2D view_{};
    std::vector<PixelRect> clips_;
    RenderStats stats_{};

    // The open batches, oldest first: the first openCount_ are in use; the rest keep their storage.
    std::vector<OpenBatch> open_;
    size_t openCount_ = 0;
    std::vector<Vertex> scratch_;  // one draw's vertices in device space
    // This frame's closed batches (the first frameCount_), and the last frame sent, when the backend keeps it.
    std::vector<OpenBatch> frame_;
    size_t frameCount_ = 0;
    std::vector<ShownBatch> shown_;
    size_t shownCount_ = 0;
    Color clear_{};
    int shownWidth_ = 0, shownHeight_ = 0;
    Color shownClear_{};
    bool redraw_ = true;
};

}  // namespace engine::render
