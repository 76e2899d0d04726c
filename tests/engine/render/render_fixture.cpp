#include "render_fixture.h"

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
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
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
        const bool right = x >= side / 2, bottom = y >= side / 2;
        if (!right && !bottom) return Color32{255, 0, 0, 255};
        if (right && !bottom) return Color32{0, 255, 0, 255};
        if (!right && bottom) return Color32{0, 0, 255, 255};
        return Color32{255, 255, 255, 255};
    });
}

std::shared_ptr<engine::Sprite> MakeSprite(std::shared_ptr<engine::Texture> texture, engine::Rect rect,
                                           float pixelsPerUnit, engine::Vector2 pivot) {
    return std::make_shared<engine::Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, std::vector<engine::Polygon>{});
}

void RenderTest::SetUp() {
    engine::platform::Device::SetScreenSize(kSize, kSize);
    engine::render::SetRenderer(std::make_unique<engine::render::SoftwareRenderer>());
    engine::Node* node = engine::Node::Create("Main Camera");
    node->GetTransform()->SetPosition({0, 0, -10});
    camera = node->AddComponent<engine::render::Camera>();
    camera->SetOrthographicSize(1);
    camera->SetBackgroundColor(engine::Color::FromBytes(20, 30, 60));
}

void RenderTest::TearDown() {
    for (int id : passes_) engine::render::RemoveRenderPass(id);
    engine::render::SetRenderer(nullptr);
}

void RenderTest::AddPass(int order, engine::render::RenderPass pass) {
    passes_.push_back(engine::render::AddRenderPass(order, std::move(pass)));
}

engine::render::SoftwareRenderer& RenderTest::Software() {
    return static_cast<engine::render::SoftwareRenderer&>(*engine::render::GetRenderer());
}

const Bitmap& RenderTest::RenderFrame() {
    engine::Engine::Get().Step(1.f / 60);
    return Software().Target();
}

Color32 PixelAt(const Bitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

namespace {

std::filesystem::path ReferencePath(const std::string& name) {
    return std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "tests/engine/render/reference" / (name + ".png");
}

// Next to the test program: <build>/test-output/render, never the source tree.
std::filesystem::path OutputFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path base = ec ? std::filesystem::current_path() : exe.parent_path().parent_path();
    return base / "test-output" / "render";
}

}  // namespace

void ExpectMatchesReference(const Bitmap& actual, const std::string& name, int tolerance) {
    const std::filesystem::path reference = ReferencePath(name);
    const char* update = std::getenv("FINDSCAPE_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        engine::render::WritePng(reference, actual);
        std::cout << "wrote the reference " << reference << "\n";
        return;
    }
    Bitmap expected;
    try {
        expected = engine::render::ReadPng(reference);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "no reference picture: " << e.what()
                      << " (run with FINDSCAPE_UPDATE_REFERENCES=1 to make it, then look at it)";
        return;
    }

    int mismatched = 0, worst = 0;
    Bitmap diff(actual.width, actual.height);
    const bool sameSize = expected.width == actual.width && expected.height == actual.height;
    if (sameSize) {
        for (int y = 0; y < actual.height; ++y) {
            for (int x = 0; x < actual.width; ++x) {
                const uint8_t* a = actual.Pixel(x, y);
                const uint8_t* e = expected.Pixel(x, y);
                int d = 0;
                for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a[c] - e[c]));
                worst = std::max(worst, d);
                uint8_t* out = diff.Pixel(x, y);
                const auto level = static_cast<uint8_t>(std::min(255, d * 8));
                // Mismatches in red, matching pixels as a faint grey of the expected picture.
                if (d > tolerance) {
                    ++mismatched;
                    out[0] = 255, out[1] = 0, out[2] = 0;
                } else {
                    out[0] = out[1] = out[2] = static_cast<uint8_t>((e[0] + e[1] + e[2]) / 12 + level);
                }
                out[3] = 255;
            }
        }
        if (mismatched == 0) return;
    }

    const std::filesystem::path folder = OutputFolder();
    const std::filesystem::path actualPath = folder / (name + ".actual.png");
    const std::filesystem::path diffPath = folder / (name + ".diff.png");
    engine::render::WritePng(actualPath, actual);
    std::ostringstream why;
    if (sameSize) {
        engine::render::WritePng(diffPath, diff);
        why << mismatched << " pixels differ by more than " << tolerance << " (worst " << worst << ")";
    } else {
        why << "the size is " << actual.width << "x" << actual.height << ", the reference's " << expected.width << "x"
            << expected.height;
    }
    ADD_FAILURE() << name << ": " << why.str() << "\n  reference: " << reference << "\n  actual:    " << actualPath
                  << (sameSize ? "\n  diff:      " + diffPath.string() : std::string());
}

}  // namespace render_test
