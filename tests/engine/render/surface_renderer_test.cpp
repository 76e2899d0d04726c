// The headless backend (the window's SDL code on SDL's software renderer), pixel by pixel: coverage, shared
// edges, blending, texture orientation, sampling, and frames that change size.
#include <gtest/gtest.h>

#include <map>

#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Affine2D;
using engine::Color;
using engine::Rect;
using engine::render::Bitmap;
using engine::render::Color32;
using engine::render::Quad;
using engine::render::SurfaceRenderer;

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Counts the pixels of each colour.
std::map<std::tuple<int, int, int, int>, int> Histogram(const Bitmap& bitmap) {
    std::map<std::tuple<int, int, int, int>, int> counts;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const Color32 c = PixelAt(bitmap, x, y);
            ++counts[{c.r, c.g, c.b, c.a}];
        }
    }
    return counts;
}

void ExpectNear(Color32 actual, Color32 expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

class SurfaceRendererTest : public testing::Test {
protected:
    SurfaceRenderer renderer;
    // Red, green, blue and white quarters (as QuadrantTexture), large enough that filtering leaves the middle of
    // each quarter its own colour.
    std::shared_ptr<engine::Texture> checker = QuadrantTexture(16);

    // Draws the 16 x 16 texture over the square (left, bottom, side) of screen space, turned `degrees` about its
    // centre.
    const Bitmap& DrawChecker(float degrees, bool flipX = false, bool flipY = false) {
        renderer.BeginFrame(16, 16, Color::Black());
        Quad q;
        q.texture = checker.get();
        q.local = {-4, -4, 8, 8};
        q.transform = Affine2D::TRS({8, 8, 0}, degrees, {1, 1, 1});
        q.flipX = flipX;
        q.flipY = flipY;
        renderer.DrawQuad(q);
        renderer.EndFrame();
        return renderer.Target();
    }
};

TEST_F(SurfaceRendererTest, AnAlignedRectangleCoversExactlyItsPixels) {
    renderer.BeginFrame(20, 10, Color::Black());
    renderer.DrawRect({2, 3, 5, 4}, Affine2D{}, Color::White());  // x 2..7, y 3..7 from the bottom
    renderer.EndFrame();
    const Bitmap& out = renderer.Target();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 10 - 7 && y < 10 - 3;  // device rows are counted from the top
            EXPECT_EQ(PixelAt(out, x, y), inside ? kWhite : (Color32{0, 0, 0, 255})) << x << "," << y;
        }
    }
}

TEST_F(SurfaceRendererTest, SharedEdgesAreDrawnOnce) {
    // Half-transparent white over black: a pixel drawn twice would come out brighter than 128.
    for (float degrees : {0.f, 17.f, 45.f, 90.f, 133.f}) {
        renderer.BeginFrame(32, 32, Color::Black());
        for (float x : {10.f, 18.f}) {  // two quads side by side share an edge too
            renderer.DrawRect(
                {-4, -6, 8, 12},
                Affine2D::TRS({16, 16, 0}, degrees, {1, 1, 1}) * Affine2D::TRS({x - 14, 0, 0}, 0, {1, 1, 1}),
                Color(1, 1, 1, 0.5f));
        }
        renderer.EndFrame();
        for (const auto& [color, count] : Histogram(renderer.Target())) {
            const int r = std::get<0>(color);
            EXPECT_TRUE(r == 0 || r == 127 || r == 128)
                << "a pixel of " << r << " at " << degrees << " degrees (" << count << " of them)";
        }
        // About the area: SDL's rasteriser rounds the edges of a turned quad its own way.
        auto counts = Histogram(renderer.Target());
        const bool aligned = degrees == 0;
        int half = 0;
        for (const auto& [color, count] : counts) half += std::get<0>(color) != 0 ? count : 0;
        EXPECT_NEAR(half, 16 * 12, aligned ? 0 : 8) << degrees << " degrees";
    }
}

TEST_F(SurfaceRendererTest, BlendsOverWhatIsThere) {
    struct Case {
        Color under, over;
        Color32 expected;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {1, 0, 0, 0.5f}, {128, 0, 128, 255}},
        {{1, 1, 1, 1}, {0, 0, 0, 0.25f}, {191, 191, 191, 255}},
        {{0, 0, 0, 0}, {1, 1, 1, 0.5f}, {128, 128, 128, 128}},  // alpha = a + dst alpha (1 - a)
        {{0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 0}, {51, 102, 153, 255}},
    };
    for (const Case& c : cases) {
        renderer.BeginFrame(4, 4, c.under);
        renderer.DrawRect({0, 0, 4, 4}, Affine2D{}, c.over);
        renderer.EndFrame();
        ExpectNear(PixelAt(renderer.Target(), 1, 1), c.expected, 1, "blend");
    }
}

TEST_F(SurfaceRendererTest, TextureRowsRunFromTheTopAndFlipsMirror) {
    struct Case {
        float degrees;
        bool flipX, flipY;
        Color32 topLeft, topRight, bottomLeft, bottomRight;  // of the drawn square, as seen on screen
    };
    const Case cases[] = {
        {0, false, false, kRed, kGreen, kBlue, kWhite},
        {0, true, false, kGreen, kRed, kWhite, kBlue},
        {0, false, true, kBlue, kWhite, kRed, kGreen},
        {90, false, false, kGreen, kWhite, kRed, kBlue},  // a quarter turn counter-clockwise
        {180, false, false, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        const Bitmap& out = DrawChecker(c.degrees, c.flipX, c.flipY);
        const std::string where = std::to_string(c.degrees) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : "");
        EXPECT_EQ(PixelAt(out, 6, 6), c.topLeft) << where;
        EXPECT_EQ(PixelAt(out, 9, 6), c.topRight) << where;
        EXPECT_EQ(PixelAt(out, 6, 9), c.bottomLeft) << where;
        EXPECT_EQ(PixelAt(out, 9, 9), c.bottomRight) << where;
        EXPECT_EQ(PixelAt(out, 3, 8), (Color32{0, 0, 0, 255})) << where << ": outside the square";
    }
}

TEST_F(SurfaceRendererTest, ASubRectangleAndATintSelectAndColour) {
    renderer.BeginFrame(8, 8, Color::Black());
    Quad q;
    q.texture = checker.get();
    q.source = {10, 2, 4, 4};  // inside the green quarter, from the top-left, y down
    q.local = {0, 0, 8, 8};
    q.color = Color(1, 0.5f, 1, 1);
    renderer.DrawQuad(q);
    renderer.EndFrame();
    EXPECT_EQ(Histogram(renderer.Target()), (std::map<std::tuple<int, int, int, int>, int>{{{0, 128, 0, 255}, 64}}));
}

TEST_F(SurfaceRendererTest, ClipRectanglesArePixelExact) {
    renderer.BeginFrame(20, 20, Color::Black());
    renderer.PushClipRect({5.5f, 4, 6, 3});  // a partly covered column counts as inside
    renderer.DrawRect({0, 0, 20, 20}, Affine2D{}, Color::White());
    renderer.PopClipRect();
    renderer.EndFrame();
    const Bitmap& out = renderer.Target();
    int white = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (PixelAt(out, x, y) != kWhite) continue;
            ++white;
            EXPECT_TRUE(x >= 5 && x < 12 && y >= 20 - 7 && y < 20 - 4) << x << "," << y;
        }
    }
    EXPECT_EQ(white, 7 * 3);
}

TEST_F(SurfaceRendererTest, VertexColoursAreInterpolated) {
    renderer.BeginFrame(9, 1, Color::Black());
    const engine::render::Vertex v[4] = {{{0, 1}, {0, 0, 0, 255}, {}},
                                         {{9, 1}, {255, 0, 0, 255}, {}},
                                         {{9, 0}, {255, 0, 0, 255}, {}},
                                         {{0, 0}, {0, 0, 0, 255}, {}}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawMesh(nullptr, v, indices);
    renderer.EndFrame();
    for (int x = 0; x < 9; ++x) {
        EXPECT_NEAR(PixelAt(renderer.Target(), x, 0).r, (x + 0.5f) / 9 * 255, 1) << x;
    }
}

TEST_F(SurfaceRendererTest, VertexColoursTintATextureAcrossTheMesh) {
    // A green texture under colours running from white on the left to half-transparent red on the right.
    auto green = SolidTexture(2, 2, {0, 255, 0, 255});
    renderer.BeginFrame(8, 1, Color::Black());
    const Color32 white{255, 255, 255, 255}, red{255, 0, 0, 128};
    const engine::render::Vertex v[4] = {
        {{0, 1}, white, {0, 0}}, {{8, 1}, red, {1, 0}}, {{8, 0}, red, {1, 1}}, {{0, 0}, white, {0, 1}}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawMesh(green.get(), v, indices);
    renderer.EndFrame();
    int previous = 256;
    for (int x = 0; x < 8; ++x) {
        const Color32 c = PixelAt(renderer.Target(), x, 0);
        EXPECT_EQ(c.r, 0) << x;
        EXPECT_EQ(c.b, 0) << x;
        EXPECT_LT(c.g, previous) << "the green dims towards the right, at " << x;
        previous = c.g;
    }
    EXPECT_GT(PixelAt(renderer.Target(), 0, 0).g, 220);
    EXPECT_LT(PixelAt(renderer.Target(), 7, 0).g, 20);
}

TEST_F(SurfaceRendererTest, AFrameOfAnotherSizeKeepsTheUploadedTextures) {
    // A window resized between frames: the frame is made again at the new size, the textures stay uploaded.
    auto loaded = SolidTexture(2, 2, kGreen);
    loaded->SetReadable(false);  // as a bundle's textures are
    for (auto [width, height] : {std::pair{8, 4}, std::pair{3, 12}, std::pair{8, 4}}) {
        renderer.BeginFrame(width, height, Color::Black());
        Quad q;
        q.texture = loaded.get();
        q.local = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        renderer.DrawQuad(q);
        renderer.EndFrame();
        const Bitmap& out = renderer.Target();
        ASSERT_EQ(out.width, width);
        ASSERT_EQ(out.height, height);
        EXPECT_EQ(Histogram(out), (std::map<std::tuple<int, int, int, int>, int>{{{0, 255, 0, 255}, width * height}}))
            << width << "x" << height;
    }
    EXPECT_EQ(renderer.CachedTextureCount(), 1u);
    EXPECT_FALSE(loaded->Pixels().empty()) << "kept for the next headless renderer";
}

TEST_F(SurfaceRendererTest, AnUnchangedFrameKeepsItsPictureAndChangedPixelsAreDrawnAgain) {
    auto texture = SolidTexture(2, 2, kGreen);
    auto frame = [&] {
        renderer.BeginFrame(4, 4, Color::Black());
        Quad q;
        q.texture = texture.get();
        q.local = {0, 0, 4, 4};
        renderer.DrawQuad(q);
        renderer.EndFrame();
        return PixelAt(renderer.Target(), 1, 1);
    };
    EXPECT_EQ(frame(), kGreen);
    EXPECT_EQ(frame(), kGreen) << "the shown picture stays";
    EXPECT_TRUE(renderer.Stats().unchanged);
    Bitmap read;
    ASSERT_TRUE(renderer.ReadPixels(read));
    EXPECT_EQ(PixelAt(read, 1, 1), kGreen);

    // Edited in place, as the glyph cache edits its pages: the same draws must show the new pixels.
    std::span<uint8_t> pixels = texture->MutablePixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 1] = pixels[i + 2] = 0;
    }
    renderer.InvalidateTexture(*texture);
    EXPECT_EQ(frame(), kRed);
    EXPECT_FALSE(renderer.Stats().unchanged);
}

TEST_F(SurfaceRendererTest, AQuadInAnyCornerOrderDrawsFromInsideItsTexture) {
    // SDL's software renderer copies an upright quad as a rectangle taken from two corners; given lower-left
    // first (as UI meshes are), or turned half round, it read outside a large texture (and crashed).
    constexpr int kSide = 1080;
    constexpr float kEdge = kSide;
    auto big = SolidTexture(kSide, kSide, kGreen);
    const engine::render::Vertex corners[4] = {{{0, kEdge}, kWhite, {0, 1}},
                                               {{0, 0}, kWhite, {0, 0}},
                                               {{kEdge, 0}, kWhite, {1, 0}},
                                               {{kEdge, kEdge}, kWhite, {1, 1}}};
    const uint32_t orders[][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 2, 2, 3, 0}, {2, 3, 0, 2, 0, 1}, {1, 2, 3, 1, 3, 0}};
    for (const auto& indices : orders) {
        renderer.BeginFrame(kSide, kSide, Color::Black());
        renderer.DrawMesh(big.get(), corners, indices);
        renderer.EndFrame();
        EXPECT_EQ(Histogram(renderer.Target()),
                  (std::map<std::tuple<int, int, int, int>, int>{{{0, 255, 0, 255}, kSide * kSide}}))
            << "triangles from corner " << indices[0];
    }
}

TEST_F(SurfaceRendererTest, AStretchedSliverOfATextureKeepsItsColour) {
    // A sliced image's middle can come from less than a texel across; SDL's rectangle copy made it white.
    auto stripes = MakeTexture(16, 16, [](int x, int) { return x == 8 ? kRed : kGreen; });
    renderer.BeginFrame(32, 8, Color::Black());
    Quad q;
    q.texture = stripes.get();
    q.source = {8.25f, 4, 0.5f, 8};  // half a texel of the red column
    q.local = {0, 0, 32, 8};
    renderer.DrawQuad(q);
    renderer.EndFrame();
    EXPECT_EQ(PixelAt(renderer.Target(), 16, 4), kRed);
}

TEST_F(SurfaceRendererTest, TranslucentPlainShapesBlendAfterTheClear) {
    // A plain shape goes through the renderer's own blend mode; clearing the frame must not leave it off,
    // or a see-through panel (or an invisible hit area) would be a solid slab.
    renderer.BeginFrame(4, 4, Color::FromBytes(0, 0, 255));
    renderer.DrawRect({0, 0, 4, 4}, Affine2D{}, Color(1, 1, 1, 0));
    renderer.DrawRect({0, 0, 2, 4}, Affine2D{}, Color(1, 1, 1, 0.5f));
    renderer.EndFrame();
    ExpectNear(PixelAt(renderer.Target(), 3, 1), {0, 0, 255, 255}, 0, "under an invisible shape");
    ExpectNear(PixelAt(renderer.Target(), 0, 1), {128, 128, 255, 255}, 1, "under a half-white shape");
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// A texture drawn in tiles looks as it does drawn whole: turned, scaled, tinted and partly off its source, no
// seam left open and no tile out of place. (Pixels along the outline may be covered or not either way, and
// SDL's software renderer samples a triangle's texture a little differently by its texture's size, so a pixel
// may differ by a few shades; a gap or a misplaced tile differs by far more.)
TEST(SurfaceRendererTiles, ATiledTextureLooksAsItDoesWhole) {
    auto gradient = MakeTexture(37, 23, [](int x, int y) {
        return engine::render::Color32{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 10), 128, 255};
    });
    auto draw = [&](SurfaceRenderer& renderer) -> const Bitmap& {
        renderer.BeginFrame(64, 48, Color::Black());
        Quad q;
        q.texture = gradient.get();
        q.source = {1, 0, 35, 23};
        q.local = {-18, -11, 36, 22};
        q.transform = Affine2D::TRS({32, 24, 0}, 17, {1.4f, 1.6f, 1});
        q.color = Color(1, 0.8f, 1, 1);
        renderer.DrawQuad(q);
        renderer.EndFrame();
        return renderer.Target();
    };
    SurfaceRenderer whole, tiled;
    tiled.SetLargestTile(8, 5);
    const Bitmap& expected = draw(whole);
    const Bitmap& actual = draw(tiled);
    auto outline = [&expected](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (x + dx < 0 || y + dy < 0 || x + dx >= 64 || y + dy >= 48) return true;
                if (PixelAt(expected, x + dx, y + dy) == Color32{0, 0, 0, 255}) return true;
            }
        }
        return false;
    };
    int inside = 0, total = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (outline(x, y)) continue;
            ++inside;
            const Color32 a = PixelAt(actual, x, y), e = PixelAt(expected, x, y);
            const int d =
                std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            ASSERT_LE(d, 24) << "at " << x << "," << y;
            total += d;
        }
    }
    EXPECT_GT(inside, 64 * 48 / 3);
    EXPECT_LT(static_cast<double>(total) / inside, 6.0) << "the mean difference";
}

}  // namespace
}  // namespace render_test
