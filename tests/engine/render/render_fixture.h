#pragma once
// Shared pieces of the render tests: textures and sprites made in code, a fixture with a small software-
// rendered screen, and the comparison of a frame with its reference picture.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/sprite.h"
#include "engine/bundle/texture.h"
#include "engine/core/node.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/surface_renderer.h"

namespace render_test {

using PixelFn = std::function<engine::render::Color32(int x, int y)>;

std::shared_ptr<engine::Texture> MakeTexture(int width, int height, const PixelFn& pixel);
std::shared_ptr<engine::Texture> SolidTexture(int width, int height, engine::render::Color32 color);
// Four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right (as the image is stored).
std::shared_ptr<engine::Texture> QuadrantTexture(int side);
std::shared_ptr<engine::Sprite> MakeSprite(std::shared_ptr<engine::Texture> texture, engine::Rect rect,
                                           float pixelsPerUnit, engine::Vector2 pivot = {0.5f, 0.5f});

// A 64 x 64 screen drawn by the surface renderer, and a main camera showing 2 world units of height (32
// pixels per unit) centred on the origin.
class RenderTest : public testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override;
    void TearDown() override;

    engine::render::SurfaceRenderer& Software();
    // A render pass that lasts until the test ends.
    void AddPass(int order, engine::render::RenderPass pass);
    // Runs one engine frame and gives its picture.
    const engine::render::Bitmap& RenderFrame();

    engine::render::Camera* camera = nullptr;

private:
    std::vector<int> passes_;
};

// Compares `actual` with tests/engine/render/reference/<name>.png, allowing `tolerance` per channel. On a
// mismatch it writes <name>.actual.png and <name>.diff.png into the build's test output folder and fails
// naming them. With FINDSCAPE_UPDATE_REFERENCES=1 it writes the reference instead.
void ExpectMatchesReference(const engine::render::Bitmap& actual, const std::string& name, int tolerance = 3);

// The pixel at (x, y) from the top-left.
engine::render::Color32 PixelAt(const engine::render::Bitmap& bitmap, int x, int y);

}  // namespace render_test
