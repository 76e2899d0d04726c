/*
 * Builds test textures from a per-pixel function and gives each render test a 64 x 64
 * software-drawn screen with one camera. A test adds nodes or passes, then steps the engine once
 * and reads the picture from the installed renderer. That renderer and the passes are registered
 * with the engine's render system rather than held by the fixture, so setup and teardown must stay
 * paired. Picture comparison is handed on to the shared support code with this folder's paths.
 */
#include "render_fixture.h"

#include "support/reference_image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/render/render_system.h"

namespace render_test {

using engine::render::Bitmap;
using engine::render::Color32;

std::shared_ptr<engine::Texture> MakeTexture(int width, int height, const PixelFn& pixel) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color32 c = pixel(x, y);
            // Rows are packed without padding: in a texture 4 wide, pixel (1, 2) starts at byte (2
            // * 4 + 1) * 4 = 36.
            uint8_t* p =
                rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return std::make_shared<engine::Texture>(width, height, std::move(rgba));
}

std::shared_ptr<engine::Texture> SolidTexture(int width, int height, Color32 color) {
    return MakeTexture(width, height, [color](int, int) { return color; });
}

std::shared_ptr<engine::Texture> QuadrantTexture(int side) {
    return MakeTexture(side, side, [side](int x, int y) {
        // With side 16, columns and rows 8 to 15 count as right and bottom; an odd side gives
        // those halves the extra pixel.
        const bool right = x >= side / 2, bottom = y >= side / 2;
        if (!right && !bottom) return Color32{255, 0, 0, 255};
        if (right && !bottom) return Color32{0, 255, 0, 255};
        if (!right && bottom) return Color32{0, 0, 255, 255};
        return Color32{255, 255, 255, 255};
    });
}

std::shared_ptr<engine::Sprite> MakeSprite(std::shared_ptr<engine::Texture> texture, engine::Rect rect,
                                           float pixelsPerUnit, engine::Vector2 pivot) {
    // The constructor takes the pivot before pixelsPerUnit, the reverse of this function's own
    // parameters.
    return std::make_shared<engine::Sprite>(std::move(texture), rect, pivot, pixelsPerUnit,
                                            std::vector<engine::Polygon>{});
}

void RenderTest::SetUp() {
    engine::platform::Device::SetScreenSize(kSize, kSize);
    engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
    engine::Node* node = engine::Node::Create("Main Camera");
    node->GetTransform()->SetPosition({0, 0, -10});
    camera = node->AddComponent<engine::render::Camera>();
    camera->SetOrthographicSize(1);
    camera->SetBackgroundColor(engine::Color::FromBytes(20, 30, 60));
}

void RenderTest::TearDown() {
    // The ids kept by AddPass are the only handle on these passes; one left behind could run in a
    // later test with dead captures.
    for (int id : passes_) engine::render::RemoveRenderPass(id);
    engine::render::SetRenderer(nullptr);
}

void RenderTest::AddPass(int order, engine::render::RenderPass pass) {
    passes_.push_back(engine::render::AddRenderPass(order, std::move(pass)));
}

engine::render::SurfaceRenderer& RenderTest::Software() {
    // The cast is unchecked, so it holds only while the renderer installed by SetUp is still the
    // current one.
    return static_cast<engine::render::SurfaceRenderer&>(*engine::render::GetRenderer());
}

const Bitmap& RenderTest::RenderFrame() {
    engine::Engine::Get().Step(1.f / 60);
    return Software().Target();
}

Color32 PixelAt(const Bitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void ExpectMatchesReference(const Bitmap& actual, const std::string& name, int tolerance) {
    test::ExpectMatchesReference(
        actual, std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/engine/render/reference" / (name + ".png"),
        test::TestOutputFolder("render"), name, tolerance);
}

}  // namespace render_test
