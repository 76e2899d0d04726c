/*
 * Gives each font, pixel size, style and character one stored glyph, made on its first lookup. A
 * miss goes through Rasterise, which renders with SDL_ttf, crops to the ink, asks Allocate for a
 * place and copies the coverage into the page's pixels. Writing only widens the page's range of
 * dirty rows; Flush hands those rows to the renderer, so FlushToRenderer has to run after the
 * lookups and before the draws that sample them. Growing a page swaps its texture, repoints the
 * stored glyphs and raises the generation.
 */
#include "engine/ui/glyph_cache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/bundle/texture.h"
#include "engine/render/render_system.h"
#include "engine/ui/font.h"

namespace engine::ui {

namespace {

// Pixels for a page `height` rows high: `rows` on top, transparent below.
PixelBuffer PageRows(int height, std::span<const uint8_t> rows) {
    PixelBuffer pixels(static_cast<size_t>(GlyphCache::kPageSize) * static_cast<size_t>(height) * 4);
    std::copy(rows.begin(), rows.end(), pixels.Data());
    std::fill(pixels.Data() + rows.size(), pixels.Data() + pixels.Size(), uint8_t{0});
    return pixels;
}

}  // namespace

GlyphCache& GlyphCache::Get() {
    static auto* cache = new GlyphCache();  // pages stay for the process, like the fonts
    return *cache;
}

const Glyph& GlyphCache::Lookup(const Font& font, int pixelSize, int style, char32_t character) {
    const auto key = std::make_tuple(font.InstanceId(), pixelSize, style, character);
    auto it = glyphs_.find(key);
    // A failed glyph is stored too, empty, and is not tried again. Map entries stay put, so the
    // returned reference survives later lookups, though Grow may change its page.
    if (it == glyphs_.end()) it = glyphs_.emplace(key, Rasterise(font, pixelSize, style, character)).first;
    return it->second;
}

LineMetrics GlyphCache::Metrics(const Font& font, int pixelSize, int style) {
    TTF_Font* face = font.Face(pixelSize, style);
    // Without a face the pixel size stands in for ascent and line skip, so lines still advance.
    if (!face) return {static_cast<float>(pixelSize), 0, static_cast<float>(pixelSize)};
    return {static_cast<float>(TTF_FontAscent(face)), static_cast<float>(-TTF_FontDescent(face)),
            static_cast<float>(TTF_FontLineSkip(face))};
}

// Packs glyphs left to right on shelves as tall as their tallest glyph; only the last page is
// tried. A 20 x 30 glyph takes 21 x 31, so the next one starts 21 pixels further right.
GlyphCache::Page& GlyphCache::Allocate(int w, int h, int& x, int& y) {
    const int pw = w + 1, ph = h + 1;
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    if (page && page->cursorX + pw > kPageSize) {  // the shelf is full: start the next one
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
        page->cursorX = 0;
    }
    // Tested against the full page size, not the present height: a page that is merely still short
    // grows below instead.
    if (!page || page->shelfY + ph > kPageSize) {
        Page opened;
        opened.texture = std::make_shared<Texture>(kPageSize, kFirstPageHeight, PageRows(kFirstPageHeight, {}));
        opened.texture->SetName("glyph page " + std::to_string(pages_.size()));
        pages_.push_back(std::move(opened));
        page = &pages_.back();
    }
    // With shelfY 60 and ph 31 the need is 91 rows, so 64 doubles to 128. Doubling from 64 meets
    // 1024 exactly, so the height stays within kPageSize.
    int height = page->texture->Height();
    while (page->shelfY + ph > height) height *= 2;
    if (height != page->texture->Height()) Grow(*page, height);
    x = page->cursorX;
    y = page->shelfY;
    page->cursorX += pw;
    page->shelfHeight = std::max(page->shelfHeight, ph);
    return *page;
}

void GlyphCache::Grow(Page& page, int height) {
    // What the old texture gained goes up first: meshes of this frame still draw from it.
    Flush(page);
    const std::shared_ptr<Texture> old = page.texture;
    page.texture = std::make_shared<Texture>(kPageSize, height, PageRows(height, old->Pixels()));
    page.texture->SetName(old->Name());
    // Stored glyphs move to the new texture; their source rectangles still hold, as width and rows
    // are unchanged.
    for (auto& [key, glyph] : glyphs_) {
        if (glyph.page == old) glyph.page = page.texture;
    }
    ++generation_;
}

Glyph GlyphCache::Rasterise(const Font& font, int pixelSize, int style, char32_t character) {
    Glyph glyph;
    TTF_Font* face = font.Face(pixelSize, style);
    if (!face) return glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, static_cast<Uint32>(character), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return glyph;
    // Set before rendering, so a space or a failed render still moves the pen.
    glyph.advance = static_cast<float>(advance);
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(character), SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;
    // RGBA32 puts alpha in byte 3 on either byte order, which the reads below rely on.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return glyph;

    // Crop to the inked pixels. The surface's first row is the ascent line; its first column lies at the pen
    // position, or at the glyph's left bearing when that is negative.
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    // The bounds start inside out: with no inked pixel x1 stays -1 and no page space is taken.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (pixels[y * surface->pitch + x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        // Strictly less, to leave room for the padding pixel: 1023 + 1 just fits. A larger glyph
        // keeps its advance but gets no page.
        if (w < kPageSize && h < kPageSize) {
            int px = 0, py = 0;
            Page& page = Allocate(w, h, px, py);
            // Fetched after Allocate, which may have replaced the page's texture.
            std::span<uint8_t> out = page.texture->MutablePixels();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    uint8_t* p =
                        out.data() + (static_cast<size_t>(py + y) * kPageSize + static_cast<size_t>(px + x)) * 4;
                    p[0] = p[1] = p[2] = 255;
                    p[3] = pixels[(y0 + y) * surface->pitch + (x0 + x) * 4 + 3];
                }
            }
            // A clean page has 0 for both ends, so taking the minimum with them would drag row 0
            // into the range.
            const bool clean = page.dirtyBottom <= page.dirtyTop;
            page.dirtyTop = clean ? py : std::min(page.dirtyTop, py);
            page.dirtyBottom = clean ? py + h : std::max(page.dirtyBottom, py + h);
            glyph.page = page.texture;
            glyph.source = {static_cast<float>(px), static_cast<float>(py), static_cast<float>(w),
                            static_cast<float>(h)};
            // With minx -2 and ink from column 0, left is -2; with minx 3 the ink starts at column
            // 3 and left is 3.
            glyph.left = static_cast<float>(x0 + std::min(0, minx));
            glyph.top = static_cast<float>(TTF_FontAscent(face) - y0);
        }
    }
    SDL_FreeSurface(surface);
    return glyph;
}

void GlyphCache::Flush(Page& page) {
    if (page.dirtyBottom <= page.dirtyTop) return;
    if (render::Renderer* renderer = render::GetRenderer())
        renderer->UpdateTextureRows(*page.texture, page.dirtyTop, page.dirtyBottom - page.dirtyTop);
    page.dirtyTop = page.dirtyBottom = 0;
}

void GlyphCache::FlushToRenderer() {
    // Earlier pages may hold unsent rows too, when a new page opened since the last flush.
    for (Page& page : pages_) Flush(page);
}

}  // namespace engine::ui
