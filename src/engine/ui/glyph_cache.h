#pragma once
// GlyphCache: glyphs rasterised by SDL_ttf once per font, pixel size and style, packed into shared atlas
// pages (white, the coverage in alpha, so the vertex colour tints them). The rows that gained glyphs are
// handed to the renderer before the next draw (FlushToRenderer).
//
// A page starts kFirstPageHeight rows high, as wide as it will be, and doubles its height when the next
// shelf does not fit, up to kPageSize; only then a new page opens. A page that grows becomes a new, taller
// texture with the same pixels at the same places: a mesh built before keeps drawing from the texture it
// knows, with texture coordinates that match it (also for the draws already batched in the frame), and
// Generation() tells it to build again so the smaller texture goes.

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class Font;

struct Glyph {
    std::shared_ptr<const Texture> page;  // the page as it is now; null for glyphs that draw nothing (spaces)
    Rect source{};                        // in the page, pixels from its top-left (they stay when it grows)
    float left = 0;                       // from the pen position to the bitmap's left edge, pixels
    float top = 0;                        // from the baseline up to the bitmap's top edge, pixels
    float advance = 0;                    // pixels
};

struct LineMetrics {
    float ascent = 0;    // above the baseline, pixels
    float descent = 0;   // below it, positive
    float lineSkip = 0;  // baseline to baseline
};

class GlyphCache {
public:
    static constexpr int kPageSize = 1024;  // a page's width, and the height it grows to
    static constexpr int kFirstPageHeight = 64;

    // The game's cache, shared by every label; tests may make their own.
    static GlyphCache& Get();

    // The glyph of `font` (not a fallback: the caller chose the font) at a pixel size and style.
    const Glyph& Lookup(const Font& font, int pixelSize, int style, char32_t character);
    LineMetrics Metrics(const Font& font, int pixelSize, int style);

    // Tells the current renderer about the rows of pages that changed since the last call.
    void FlushToRenderer();
    size_t PageCount() const { return pages_.size(); }
    // How many times a page grew: a mesh built at another generation may hold a page's smaller texture.
    uint64_t Generation() const { return generation_; }

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        int dirtyTop = 0, dirtyBottom = 0;  // the rows written since the last flush
    };
    Glyph Rasterise(const Font& font, int pixelSize, int style, char32_t character);
    // A free spot of w x h pixels (with a pixel of padding): the last page grows, or a new one opens, when
    // the spot does not fit.
    Page& Allocate(int w, int h, int& x, int& y);
    // Makes the page `height` rows high, its glyphs where they were.
    void Grow(Page& page, int height);
    void Flush(Page& page);

    std::map<std::tuple<uint64_t, int, int, char32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
    uint64_t generation_ = 0;
};

}  // namespace engine::ui
