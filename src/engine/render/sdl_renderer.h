#pragma once
// SdlRenderer: draws through an SDL_Renderer (the window's, hardware-accelerated where the system offers it).
// Each batch is one SDL_RenderGeometry call. Textures are uploaded when they are loaded (Prepare) or the first
// time they are drawn, and kept until their Texture object goes away (or InvalidateTexture; UpdateTextureRows
// sends only the rows that changed); one larger than the renderer allows goes up in tiles. Once uploaded, a texture
// that is not readable loses its CPU copy (unless SetKeepUploadedPixels). Opaque textures under an opaque tint are
// drawn with blending off; everything else, plain shapes too, blends over what is there.
//
// A large texture (a level's background) goes up to a window's GPU over a few drawn frames, a tile of at most
// 4096 x 1024 a frame (making a texture costs a GL driver time by its size: 70 ms for 8192 x 4096 in software
// GL), so no frame stalls on it. Until its last tile it is not drawn (Uploading says so), and a draw or a read
// of it finishes it at once. SDL's software renderer takes it whole: its frames are counted, not timed.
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
    void UpdateTextureRows(const Texture& texture, int y, int height) override;
    // Draws the uploaded texture into a target texture and reads that back.
    bool ReadTexturePixels(const Texture& texture, std::vector<uint8_t>& rgba) override;
    void Prepare(Texture& texture) override;
    bool Uploading(const Texture& texture) const override;

    // Textures of more pixels than this, or larger than the renderer allows, go up in tiles of at most this
    // size (in a window 4096 x 1024, what a frame makes with time to spare; in software only what the renderer allows).
    void SetLargestTile(int width, int height) {
        tileWidth_ = width;
        tileHeight_ = height;
    }

    // Uploaded textures, for tests and diagnostics.
    size_t CachedTextureCount() const { return cache_.size(); }

protected:
    void OnBeginFrame(int width, int height, Color clear) override;
    void SubmitBatch(const Batch& batch) override;
    void OnEndFrame() override;
    // A shown frame stays in the window (and in the copy ReadPixels gives) until the next is presented.
    bool KeepsShownFrame() const override { return true; }
    // Uploads go on, and textures that are gone are freed, while nothing is drawn.
    void OnUnchangedFrame() override;

private:
    // A part of a texture on the GPU: its core rectangle of the texture's pixels, and the SDL texture that
    // holds it with a pixel of its neighbours around it, so filtering at the core's edge reads what a single
    // texture would.
    struct Tile {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;      // the core
        int gx = 0, gy = 0, gwidth = 0, gheight = 0;  // the SDL texture's part of the texture
    };
    struct Cached {
        std::weak_ptr<const Object> owner;
        std::vector<Tile> tiles;  // one for most textures
        size_t made = 0;          // the tiles made and filled so far
        bool blending = true;     // the blend mode last set on them
        bool Complete() const { return made == tiles.size(); }
    };
    void SetBlending(const Texture& texture, std::span<const Vertex> vertices);
    // The tiles of a texture of that size; one unless it is larger than the renderer allows or, in a window,
    // than one frame can make.
    std::vector<Tile> Layout(int width, int height) const;
    // Makes and fills the next tile of `cached`; false (logged) when it cannot.
    bool MakeTile(const Texture& texture, Cached& cached);
    // The cache entry of a texture seen for the first time, tiles laid out, none made.
    Cached& Add(const Texture& texture);
    // Made and filled whole; null when it cannot be.
    Cached* Upload(const Texture& texture);
    Cached* Find(const Texture& texture);
    // Makes the next tile of the first texture waiting; `all` makes every tile of it.
    void MakeStagedTiles(bool all);
    // Makes the rest of a staged texture at once.
    void FinishUpload(const Texture& texture);
    // Draws a batch of a texture in several tiles: each triangle clipped to each tile's core.
    void SubmitTiled(const Batch& batch, const Cached& cached);
    void Forget(std::unordered_map<const Texture*, Cached>::iterator it);
    void DropExpired();

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Cached> cache_;
    int tileWidth_ = 1 << 30, tileHeight_ = 1 << 30;
    std::vector<const Texture*> staged_;  // textures made a tile a drawn frame, in the order they were prepared
    bool keepLastFrame_ = false;
    bool keepUploadedPixels_ = false;
    bool software_ = false;                 // SDL's software renderer: quads are prepared for it
    std::vector<Vertex> softwareVertices_;  // the batch in that order
    std::vector<uint32_t> softwareIndices_;
    std::vector<Vertex> tileVertices_;  // one tile's share of a batch
    std::vector<uint32_t> tileIndices_;
    Bitmap lastFrame_;
    bool hasLastFrame_ = false;
};

}  // namespace engine::render
