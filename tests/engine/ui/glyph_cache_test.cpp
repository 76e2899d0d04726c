// Glyph pages that grow: a page starts a few rows high and doubles, its glyphs where they were, until it is
// full size; only then a new page opens.
#include "engine/ui/glyph_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/bundle/texture.h"
#include "engine/ui/font.h"

namespace ui_test {
namespace {

using engine::Texture;
using engine::ui::Font;
using engine::ui::Glyph;
using engine::ui::GlyphCache;

constexpr char32_t kFirstHan = 0x4E00;  // 一, the first of many glyphs the Chinese font has

std::shared_ptr<Font> Dejavu() { return Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }
std::shared_ptr<Font> MicroHei() { return Font::FromFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"); }

// The pixels of a glyph's rectangle in its page, rows from the top.
std::vector<uint8_t> GlyphPixels(const Glyph& glyph) {
    std::vector<uint8_t> out;
    const std::span<const uint8_t> pixels = glyph.page->Pixels();
    for (int y = 0; y < static_cast<int>(glyph.source.height); ++y) {
        const size_t row = static_cast<size_t>(glyph.source.y) + static_cast<size_t>(y);
        const size_t at = (row * static_cast<size_t>(glyph.page->Width()) + static_cast<size_t>(glyph.source.x)) * 4;
        out.insert(out.end(), pixels.begin() + static_cast<ptrdiff_t>(at),
                   pixels.begin() + static_cast<ptrdiff_t>(at + static_cast<size_t>(glyph.source.width) * 4));
    }
    return out;
}

TEST(GlyphCacheTest, APageDoublesKeepingItsGlyphsAndANewOneOpensOnlyWhenItIsFull) {
    GlyphCache cache;
    auto latin = Dejavu();
    auto han = MicroHei();
    const Glyph& first = cache.Lookup(*latin, 20, 0, U'G');
    ASSERT_TRUE(first.page);
    EXPECT_EQ(first.page->Width(), GlyphCache::kPageSize);
    EXPECT_EQ(first.page->Height(), GlyphCache::kFirstPageHeight);
    const engine::Rect place = first.source;
    const std::vector<uint8_t> pixels = GlyphPixels(first);
    const uint64_t generation = cache.Generation();

    // Large glyphs until a second page opens; every growth keeps 'G' where it was, in the page it is in now.
    std::vector<int> heights{first.page->Height()};
    std::shared_ptr<const Texture> before = first.page;
    char32_t c = kFirstHan;
    while (cache.PageCount() == 1 && c < kFirstHan + 2000) {
        const Glyph& g = cache.Lookup(*han, 60, 0, c++);
        ASSERT_TRUE(g.page);
        const Glyph& again = cache.Lookup(*latin, 20, 0, U'G');
        if (cache.PageCount() == 1) {
            EXPECT_EQ(again.page, g.page);
        }
        if (again.page->Height() == heights.back()) continue;
        heights.push_back(again.page->Height());
        EXPECT_EQ(again.source, place);
        EXPECT_EQ(GlyphPixels(again), pixels);
        EXPECT_EQ(cache.Generation(), generation + heights.size() - 1);
        // What meshes built before still draw from: unchanged, as high as it was.
        EXPECT_EQ(before->Height(), heights[heights.size() - 2]);
        EXPECT_EQ(GlyphPixels({before, place}), pixels);
        before = again.page;
    }
    EXPECT_EQ(heights, (std::vector<int>{64, 128, 256, 512, 1024}));
    ASSERT_EQ(cache.PageCount(), 2u);
    const Glyph& last = cache.Lookup(*han, 60, 0, c - 1);
    EXPECT_NE(last.page, before);
    EXPECT_EQ(last.page->Height(), GlyphCache::kFirstPageHeight);
    EXPECT_EQ(last.source.y, 0);
}

// A glyph taller than the page's rows makes it as high as it needs at once.
TEST(GlyphCacheTest, AGlyphTallerThanThePageGrowsItAtOnce) {
    GlyphCache cache;
    auto han = MicroHei();
    const Glyph& small = cache.Lookup(*han, 12, 0, kFirstHan);
    const Glyph& large = cache.Lookup(*han, 200, 0, 0x4E2D);
    ASSERT_TRUE(large.page);
    EXPECT_GT(large.source.height, 128);
    EXPECT_EQ(large.page->Height(), 256);
    EXPECT_EQ(small.page, large.page);
    EXPECT_EQ(cache.PageCount(), 1u);
}

}  // namespace
}  // namespace ui_test
