/*
 * Builds a repeatable gameplay-like world from generated textures. LevelArt makes the background
 * and the atlas cells, and BuildWorld places them in front of a camera in the current engine. The
 * art is separate from the nodes, so a caller can adjust a texture before the world is built.
 */
#include "support/scenes.h"

#include <cstdint>
#include <string>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"

namespace bench {

std::shared_ptr<engine::Texture> PatternTexture(int width, int height, bool opaque) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p =
                rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>((x ^ y) >> 3);
            // Unless opaque, bands 8 pixels wide every 128 pixels are translucent. In the atlas
            // they fall on the left and top edges of each 128-pixel cell, so every target has some
            // pixels to blend.
            p[3] = !opaque && (x % 128 < 8 || y % 128 < 8) ? 160 : 255;
        }
    }
    return std::make_shared<engine::Texture>(width, height, std::move(rgba));
}

// Cells are numbered row by row, eight to a row: cell 10 at size 128 starts at (256, 128).
std::shared_ptr<engine::Sprite> GridCell(const std::shared_ptr<engine::Texture>& texture, int i, float size) {
    const engine::Rect rect{static_cast<float>(i % 8) * size, static_cast<float>(i / 8) * size, size, size};
    return std::make_shared<engine::Sprite>(texture, rect, engine::Vector2{0.5f, 0.5f}, 100.f,
                                            std::vector<engine::Polygon>{});
}

// The background sprite is made from backgroundTexture, so that member must be declared before it.
// The 64 cells cover the 1024 x 1024 atlas exactly.
LevelArt::LevelArt(bool opaqueBackground)
    : backgroundTexture(PatternTexture(4096, 2048, opaqueBackground)),
      background(std::make_shared<engine::Sprite>(backgroundTexture, engine::Rect{0, 0, 4096, 2048},
                                                  engine::Vector2{0.5f, 0.5f}, 100.f, std::vector<engine::Polygon>{})),
      atlas(PatternTexture(1024, 1024)) {
    for (int i = 0; i < 64; ++i) targets.push_back(GridCell(atlas, i, 128));
}

void BuildWorld(const LevelArt& art) {
    engine::platform::Device::SetScreenSize(1080, 1920);
    engine::Random::InitState(42);
    engine::Node* cameraNode = engine::Node::Create("Main Camera");
    cameraNode->GetTransform()->SetPosition({0, 0, -10});
    // The size is half the view's height: 2048 pixels at 100 per unit are 20.48 units, half of
    // which is 10.24.
    cameraNode->AddComponent<engine::render::Camera>()->SetOrthographicSize(10.24f);  // the background's height

    engine::Node* scene = engine::Node::Create("Scene");
    auto* background = engine::Node::CreateChild("Background", scene)->AddComponent<engine::render::SpriteRenderer>();
    background->SetSprite(art.background);
    background->SetSortingOrder(-100);
    for (int i = 0; i < 60; ++i) {
        engine::Node* node = engine::Node::CreateChild("Target_" + std::to_string(i), scene);
        // With the fixed seed, the order of the random draws decides the layout. Braced lists
        // evaluate left to right, so x is drawn before y; adding or moving a draw shifts all later
        // sprites.
        node->GetTransform()->SetLocalPosition(
            {engine::Random::Range(-5.5f, 5.5f), engine::Random::Range(-10.f, 10.f), 0});
        node->GetTransform()->SetLocalRotation(engine::Random::Range(0.f, 360.f));
        node->GetTransform()->SetLocalScale({engine::Random::Range(0.6f, 1.4f), engine::Random::Range(0.6f, 1.4f), 1});
        auto* sprite = node->AddComponent<engine::render::SpriteRenderer>();
        sprite->SetSprite(art.targets[static_cast<size_t>(i)]);
        sprite->SetSortingOrder(i % 4);
        // Durations of 5 to 14 seconds keep the ten sprites out of step, and the endless
        // back-and-forth loop keeps them moving however many frames are timed.
        if (i < 10) {
            engine::tween::DoLocalMove(node->GetTransform(), {0, 0, 0}, 5.f + static_cast<float>(i))
                .SetLoops(-1, engine::tween::LoopType::Yoyo);
        }
    }
}

}  // namespace bench
