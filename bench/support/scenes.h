#pragma once
// The scenes the frame benchmarks share: a world shaped like the gameplay screen's, from art made in memory.

#include <memory>
#include <vector>

#include "engine/bundle/sprite.h"
#include "engine/bundle/texture.h"

namespace bench {

inline constexpr float kFrame = 1.f / 60;

// A texture with gradients, a pattern and some see-through texels, as art has (none when `opaque`).
std::shared_ptr<engine::Texture> PatternTexture(int width, int height, bool opaque = false);
// Sprite `i` of a texture cut into an 8-wide grid of `size` x `size` cells.
std::shared_ptr<engine::Sprite> GridCell(const std::shared_ptr<engine::Texture>& texture, int i, float size);

// The assets a level's bundles would hold: a 4096 x 2048 background and 64 target sprites of one atlas.
struct LevelArt {
    explicit LevelArt(bool opaqueBackground = false);
    std::shared_ptr<engine::Texture> backgroundTexture;
    std::shared_ptr<engine::Sprite> background;
    std::shared_ptr<engine::Texture> atlas;
    std::vector<std::shared_ptr<engine::Sprite>> targets;
};

// A 1080 x 1920 screen, a main camera the height of the background, the background and 60 targets placed,
// turned and scaled at random (seed 42), 10 of them moved by looping tweens.
void BuildWorld(const LevelArt& art);

}  // namespace bench
