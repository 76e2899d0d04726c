#pragma once
// GlyphCache: glyphs rasterised by SDL_ttf once per font, pixel size and style, packed into shared atlas
// pages (white, the coverage in alpha, so the vertex colour tints them). Pages that gained glyphs are handed
// to the renderer again before the next draw (FlushToRenderer).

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
    std::shared_ptr<const Texture> page;  // null for glyphs that draw nothing (spaces)
    Rect source{};                        // in the page, pixels from its top-left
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
    static constexpr int kPageSize = 1024;

    static GlyphCache& Get();

    // The glyph of `font` (not a fallback: the caller chose the font) at a pixel size and style.
    const Glyph& Lookup(const Font& font, int pixelSize, int style, char32_t character);
    LineMetrics Metrics(const Font& font, int pixelSize, int style);

    // Tells the current renderer about pages that changed since the last call.
    void FlushToRenderer();
    size_t PageCount() const { return pages_.size(); }

private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool dirty = false;
    };
    Glyph Rasterise(const Font& font, int pixelSize, int style, char32_t character);
    // A free spot of w x h pixels (with a pixel of padding), opening a page when the last one is full.
    Page& Allocate(int w, int h, int& x, int& y);

    std::map<std::tuple<uint64_t, int, int, char32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
};

}  // namespace engine::ui
