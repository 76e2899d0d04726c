// The SDL backend, drawn through SDL's own software renderer on a memory surface: no window, no display, and
// no SDL_Init.
#include <SDL.h>
#include <gtest/gtest.h>

#include <tuple>

#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Affine2D;
using engine::Color;
using engine::render::Bitmap;
using engine::render::Color32;
using engine::render::Quad;
using engine::render::SdlRenderer;

// Owns a 32 x 32 surface, the SDL renderer that draws into it and the backend under test on top.
// They are made in that order and must go in reverse, since each one uses the one before.
class SdlRendererTest : public testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        handle = SDL_CreateSoftwareRenderer(surface);
        // A failed assertion ends SetUp early but TearDown still runs, which is why it checks both
        // pointers.
        ASSERT_NE(handle, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(handle);
    }
    void TearDown() override {
        renderer.reset();  // before the SDL renderer it draws with
        if (handle) SDL_DestroyRenderer(handle);
        if (surface) SDL_FreeSurface(surface);
    }
    // Draws one frame with the same centred 24 x 24 quad for each texture, so the last one covers
    // the others and the pixel at (16, 16) lies inside it. An empty list still begins and ends a
    // frame, which the cache test relies on.
    void DrawQuads(const std::vector<const engine::Texture*>& textures) {
        renderer->BeginFrame(32, 32, Color::Black());
        for (const engine::Texture* t : textures) {
            Quad q;
            q.texture = t;
            q.local = {4, 4, 24, 24};
            renderer->DrawQuad(q);
        }
        renderer->EndFrame();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* handle = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, DrawsTexturedAndPlainQuads) {
    auto red = SolidTexture(4, 4, {255, 0, 0, 255});
    // Asked for before the frame is drawn, so that ReadPixels has a finished picture to read
    // afterwards.
    renderer->SetKeepLastFrame(true);
    renderer->BeginFrame(32, 32, Color::FromBytes(0, 0, 255));
    Quad q;
    q.texture = red.get();
    q.local = {0, 16, 16, 16};  // the upper-left quarter, in screen space (y up)
    renderer->DrawQuad(q);
    renderer->DrawRect({16, 0, 16, 16}, Affine2D{}, Color(1, 1, 1, 0.5f));  // the lower-right quarter, half white
    renderer->EndFrame();
    Bitmap frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    // PixelAt counts from the top, so the quad at y 16 to 32 fills rows 0 to 15.
    EXPECT_EQ(PixelAt(frame, 4, 4), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame, 28, 4), (Color32{0, 0, 255, 255}));
    const Color32 blended = PixelAt(frame, 28, 28);
    // Half white over blue gives red of about 0.5 * 255 = 128 and leaves blue at 255; the margins
    // allow for rounding in the blend.
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_NEAR(blended.b, 255, 1);
}

TEST_F(SdlRendererTest, OneCallPerBatchOfATexture) {
    auto a = SolidTexture(4, 4, {255, 0, 0, 255});
    auto b = SolidTexture(4, 4, {0, 255, 0, 255});
    DrawQuads({a.get(), a.get(), a.get(), a.get()});
    EXPECT_EQ(renderer->Stats().batches, 1);
    // The same two textures alternate, so each change costs a batch even though both are already
    // uploaded.
    DrawQuads({a.get(), b.get(), a.get(), b.get()});
    EXPECT_EQ(renderer->Stats().batches, 4);
}

TEST_F(SdlRendererTest, TexturesUploadOnceAndGoWithTheirObjects) {
    auto a = SolidTexture(4, 4, {255, 0, 0, 255});
    auto b = SolidTexture(4, 4, {0, 255, 0, 255});
    // Six draws over three frames must leave two copies, one for each texture.
    for (int frame = 0; frame < 3; ++frame) DrawQuads({a.get(), b.get()});
    EXPECT_EQ(renderer->CachedTextureCount(), 2u);
    renderer->InvalidateTexture(*a);
    EXPECT_EQ(renderer->CachedTextureCount(), 1u);
    // Only b's object is destroyed here; its copy is let go in the course of the next frame, which
    // also uploads a again after the invalidation.
    engine::Object::DestroyImmediate(b.get());
    DrawQuads({a.get()});
    EXPECT_EQ(renderer->CachedTextureCount(), 1u) << "the destroyed texture's copy is let go, the other made again";
    // Drops the last reference without telling the renderer, and a frame with no draws is enough
    // to release the copy.
    a.reset();
    DrawQuads({});
    EXPECT_EQ(renderer->CachedTextureCount(), 0u);
}

TEST_F(SdlRendererTest, EditedPixelsShowAfterInvalidating) {
    auto texture = SolidTexture(4, 4, {255, 0, 0, 255});
    renderer->SetKeepLastFrame(true);
    DrawQuads({texture.get()});
    // Steps four bytes at a time, so only the red channel is cleared and alpha stays 255.
    for (size_t i = 0; i < texture->Pixels().size(); i += 4) texture->MutablePixels()[i] = 0;
    // Makes only the first pixel green. The check at (16, 16) samples another texel, so black is
    // expected there.
    texture->MutablePixels()[1] = 255;
    // The first frame already uploaded the texture; without this call the second could go on using
    // the old red copy.
    renderer->InvalidateTexture(*texture);
    DrawQuads({texture.get()});
    Bitmap frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    EXPECT_EQ(PixelAt(frame, 16, 16), (Color32{0, 0, 0, 255})) << "the texture's red is gone";
}

// Changed rows go up on their own into the texture's single copy; a texture in tiles is made again instead.
TEST_F(SdlRendererTest, ChangedRowsShowAfterUpdatingThem) {
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "in tiles" : "whole");
        // A new backend on the same SDL renderer starts with an empty cache, so the tiled round
        // does not inherit the whole one's copy.
        renderer = std::make_unique<SdlRenderer>(handle);
        // Tiles of at most 2 x 2 force the 4 x 4 texture to be split.
        if (tiled) renderer->SetLargestTile(2, 2);
        renderer->SetKeepLastFrame(true);
        auto texture = SolidTexture(4, 4, {255, 0, 0, 255});
        DrawQuads({texture.get()});
        // Each row is 4 * 4 = 16 bytes, so row 2 starts at byte 32.
        for (size_t i = 4 * 4 * 2; i < texture->Pixels().size(); i += 4) {  // rows 2 and 3 turn green
            texture->MutablePixels()[i] = 0;
            texture->MutablePixels()[i + 1] = 255;
        }
        renderer->UpdateTextureRows(*texture, 2, 2);
        // A whole texture keeps its copy and is changed in place; a tiled one loses its tiles and
        // is uploaded again by the next draw.
        EXPECT_EQ(renderer->CachedTextureCount(), tiled ? 0u : 1u);
        DrawQuads({texture.get()});
        Bitmap frame;
        ASSERT_TRUE(renderer->ReadPixels(frame));
        // The quad starts at pixel 4 and shows each texel 6 pixels high: pixel row 7 falls in
        // texture row 0, and 24 in row 3.
        EXPECT_EQ(PixelAt(frame, 16, 7), (Color32{255, 0, 0, 255})) << "the upper rows stay";
        EXPECT_EQ(PixelAt(frame, 16, 24), (Color32{0, 255, 0, 255})) << "the changed rows show";
    }
}

TEST_F(SdlRendererTest, ALoadedTextureUploadsAtOnceAndLosesItsCpuCopy) {
    auto loaded = SolidTexture(4, 4, {255, 0, 0, 255});
    // Must be set before Prepare, which is where the renderer decides whether the pixels may be
    // dropped.
    loaded->SetReadable(false);  // as a bundle's textures are
    auto made = SolidTexture(4, 4, {0, 255, 0, 255});
    renderer->Prepare(*loaded);
    renderer->Prepare(*made);
    EXPECT_EQ(renderer->CachedTextureCount(), 2u) << "uploaded before any draw";
    EXPECT_TRUE(loaded->Pixels().empty()) << "nothing reads the loaded texture back";
    EXPECT_EQ(loaded->Width(), 4);
    EXPECT_EQ(made->Pixels().size(), 4u * 4 * 4) << "a readable texture keeps its pixels";

    renderer->SetKeepLastFrame(true);
    DrawQuads({loaded.get()});
    Bitmap frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    // The pixels are gone by now, so red here can only come from the copy made by Prepare.
    EXPECT_EQ(PixelAt(frame, 16, 16), (Color32{255, 0, 0, 255})) << "drawn from the uploaded copy";
}

TEST_F(SdlRendererTest, AnUploadedTextureReadsBackWhenItsCpuCopyIsGone) {
    // Four different channel values reveal swapped channels, and the half alpha reveals colours
    // that come back multiplied by it.
    auto texture = SolidTexture(4, 4, {200, 40, 10, 128});
    texture->SetReadable(false);
    renderer->Prepare(*texture);
    ASSERT_TRUE(texture->Pixels().empty());
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(renderer->ReadTexturePixels(*texture, rgba));
    ASSERT_EQ(rgba.size(), 4u * 4 * 4);
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4)), (std::vector<uint8_t>{200, 40, 10, 128}))
        << "colour and alpha as uploaded";
    // There is no uploaded copy to read, so the call reports failure even though this texture
    // still has its own pixels.
    auto never = SolidTexture(2, 2, {0, 0, 0, 255});
    EXPECT_FALSE(renderer->ReadTexturePixels(*never, rgba)) << "a texture it never uploaded";
}

TEST_F(SdlRendererTest, TheRenderSystemUploadsTexturesAsTheyAreLoaded) {
    // Taken before the move empties the fixture's pointer; TearDown then has no backend left to
    // reset.
    SdlRenderer* sdl = renderer.get();
    engine::render::SetRenderer(std::move(renderer));
    auto texture = SolidTexture(4, 4, {255, 0, 0, 255});
    engine::NotifyTextureLoaded(*texture);  // what a bundle does with each texture it makes
    EXPECT_EQ(sdl->CachedTextureCount(), 1u);
    // The render system owns the backend now and must let it go here, before TearDown destroys the
    // SDL renderer it draws with.
    engine::render::SetRenderer(nullptr);
}

TEST_F(SdlRendererTest, OpaqueArtBlendsOnlyUnderATranslucentTint) {
    auto texture = SolidTexture(4, 4, {255, 0, 0, 255});
    // Marks the texture as having no transparency, so only the tint decides whether blending is
    // needed.
    texture->SetOpaque(true);
    renderer->SetKeepLastFrame(true);
    Bitmap frame;
    // A full tint must hide the blue background completely; half alpha must mix to about 128 of
    // each, which fails if the opaque mark alone turned blending off. The full tint goes first, so
    // the second round also shows that blending comes back on.
    for (const auto& [alpha, expectedRed, expectedBlue] : {std::tuple{1.f, 255, 0}, std::tuple{0.5f, 128, 128}}) {
        renderer->BeginFrame(32, 32, Color::FromBytes(0, 0, 255));
        Quad q;
        q.texture = texture.get();
        q.local = {0, 0, 32, 32};
        q.color = Color(1, 1, 1, alpha);
        renderer->DrawQuad(q);
        renderer->EndFrame();
        ASSERT_TRUE(renderer->ReadPixels(frame));
        const Color32 pixel = PixelAt(frame, 16, 16);
        EXPECT_NEAR(pixel.r, expectedRed, 2) << "tint alpha " << alpha;
        EXPECT_NEAR(pixel.b, expectedBlue, 2) << "tint alpha " << alpha;
    }
}

}  // namespace
}  // namespace render_test
