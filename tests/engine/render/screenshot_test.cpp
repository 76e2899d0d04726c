// Small scenes drawn by the surface renderer and compared with their reference pictures.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Node;
using engine::Rect;
using engine::render::Color32;
using engine::render::SpriteRenderer;

// Adds scene building to the fixture. A test places its nodes, runs a fixed number of frames of
// fixed length and compares one picture, so anything that changes the timing or the random
// sequence changes the result.
class ScreenshotTest : public RenderTest {
protected:
    SpriteRenderer* AddSprite(const std::string& name, const std::shared_ptr<engine::Sprite>& sprite,
                              engine::Vector3 position, int order = 0) {
        // Callers pass temporaries, so this list keeps each sprite alive for as long as the
        // fixture exists.
        sprites_.push_back(sprite);
        Node* node = Node::Create(name);
        node->GetTransform()->SetPosition(position);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(order);
        return renderer;
    }
    // A 64 x 64 picture from a small gradient texture, stretched over the whole view.
    void AddBackground() {
        // The largest values are 40 + 3 * 50 = 190 and 60 + 3 * 40 = 180, so neither channel
        // overflows its byte.
        auto texture = MakeTexture(4, 4, [](int x, int y) {
            return Color32{static_cast<uint8_t>(40 + x * 50), static_cast<uint8_t>(60 + y * 40), 90, 255};
        });
        // 4 pixels at 2 pixels per unit make 2 units, the full height of the view. Order -10 puts
        // it beneath sprites of the default order.
        AddSprite("Background", MakeSprite(texture, {0, 0, 4, 4}, 2), {0, 0, 0}, -10);
    }

    std::vector<std::shared_ptr<engine::Sprite>> sprites_;  // the scenes' sprites, as a bundle would hold them
};

TEST_F(ScreenshotTest, RotatedTintedSpriteOverBackground) {
    AddBackground();
    // 16 pixels at 16 per unit make 1 unit, or 32 screen pixels, before the scale turns that into
    // 38.4 x 25.6.
    SpriteRenderer* sprite =
        AddSprite("Quadrants", MakeSprite(QuadrantTexture(16), {0, 0, 16, 16}, 16), {0.1f, -0.1f, 0});
    sprite->GetTransform()->SetRotation(30);
    sprite->GetTransform()->SetLocalScale({1.2f, 0.8f, 1});
    sprite->SetColor(Color(1, 0.8f, 0.5f, 0.9f));
    ExpectMatchesReference(RenderFrame(), "rotated_tinted_sprite");
}

// The expected drawing order is floor, green, blue, red, flipped. Each square is 0.5 units wide,
// so red and blue both overlap green but not each other, and the overlaps with green show both
// rules.
TEST_F(ScreenshotTest, SortingOrderThenCreationOrder) {
    auto solid = [&](Color32 c) { return MakeSprite(SolidTexture(8, 8, c), {0, 0, 8, 8}, 16); };
    AddSprite("Red", solid({230, 40, 40, 255}), {-0.3f, 0, 0}, 2);  // made first, drawn last
    AddSprite("Green", solid({40, 200, 60, 255}), {0, 0.25f, 0}, 0);
    AddSprite("Blue", solid({40, 80, 240, 128}), {0.3f, 0, 0}, 0);  // same order as green, made later: on top
    SpriteRenderer* floor = AddSprite("Floor", solid({230, 210, 60, 255}), {0, -0.4f, 0}, -1);
    floor->GetTransform()->SetLocalScale({3, 0.8f, 1});
    // The pivot sits in a corner, so flipping about the pivot and flipping about the middle would
    // land in different places; a centred pivot could not tell them apart.
    SpriteRenderer* flipped =
        AddSprite("Flipped", MakeSprite(QuadrantTexture(8), {0, 0, 8, 8}, 16, {0, 0}), {0.35f, 0.4f, 0}, 5);
    flipped->SetFlipX(true);
    ExpectMatchesReference(RenderFrame(), "sorting_order");
}

TEST_F(ScreenshotTest, ClippedQuads) {
    // The pass captures this local by reference, so the frame must be drawn before the test body
    // ends.
    auto texture = QuadrantTexture(16);
    // One past the world pass, so these shapes land on top of what the camera draws.
    AddPass(engine::frame_slot::kWorldPass.order + 1, [&](engine::render::Renderer& r) {
        r.PushClipRect({16, 16, 32, 24});  // screen space: y up from the bottom
        r.DrawRect({-40, -40, 80, 80}, engine::Affine2D::TRS({32, 32, 0}, 20, {1, 1, 1}), Color(0.9f, 0.5f, 0.1f, 1));
        // The first clip covers x 16 to 48 and y 16 to 40, this one x 8 to 38 and y 30 to 60,
        // which leaves 16 to 38 by 30 to 40 for the textured quad.
        r.PushClipRect({8, 30, 30, 30});  // within the first: only their overlap draws
        engine::render::Quad quad;
        quad.texture = texture.get();
        quad.local = {-20, -20, 40, 40};
        quad.transform = engine::Affine2D::TRS({30, 34, 0}, -15, {1, 1, 1});
        r.DrawQuad(quad);
        r.PopClipRect();
        r.PopClipRect();
        // Covers x 4 to 12 and y 52 to 60, outside both clips, so it appears only if the two pops
        // restored the whole screen.
        r.DrawRect({0, 0, 8, 8}, engine::Affine2D::TRS({4, 52, 0}, 0, {1, 1, 1}), Color(1, 1, 1, 0.5f));
    });
    ExpectMatchesReference(RenderFrame(), "clipped_quads");
}

TEST_F(ScreenshotTest, ParticleBurstAtAFixedTime) {
    // Seeded before the emitter exists, so its random draws are the same on every run.
    engine::Random::InitState(1234);
    Node* node = Node::Create("Sparks");
    node->GetTransform()->SetPosition({0, -0.5f, 0});
    auto* sparks = node->AddComponent<engine::render::ParticleEmitter>();
    sparks->burstCount = 24;
    sparks->lifetime = 1;
    sparks->startSpeedMin = 0.6f;
    sparks->startSpeedMax = 1.6f;
    sparks->direction = 90;
    sparks->spread = 120;
    sparks->gravity = {0, -1.5f};
    sparks->size = 0.12f;
    sparks->startScale = 1;
    sparks->endScale = 0.3f;
    sparks->startColor = Color(1, 0.6f, 0.1f, 1);
    sparks->endColor = Color(1, 1, 0.3f, 0);
    // These 19 frames and the one in RenderFrame make 20, a third of a second into the one-second
    // lifetime, when the sparks are partly faded and shrunk.
    engine::Engine::Get().RunFrames(19, 1.f / 60);
    ExpectMatchesReference(RenderFrame(), "particle_burst");
}

TEST_F(ScreenshotTest, TrailBehindACircle) {
    Node* node = Node::Create("Comet");
    auto* trail = node->AddComponent<engine::render::TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetStartWidth(0.25f);
    trail->SetEndWidth(0);
    trail->SetStartColor(Color(0.4f, 1, 0.9f, 1));
    trail->SetEndColor(Color(0.2f, 0.3f, 1, 0));
    // The node moves before each step, so every frame sees a new position. The 0.5 second trail
    // spans about 30 of the 40 frames, some 3.6 radians of arc, so its oldest part has already
    // expired.
    for (int frame = 0; frame < 40; ++frame) {
        const float angle = static_cast<float>(frame) * 0.12f;
        node->GetTransform()->SetPosition({0.6f * std::cos(angle), 0.6f * std::sin(angle), 0});
        engine::Engine::Get().Step(1.f / 60);
    }
    // Reads the last picture directly; RenderFrame would step once more with the node standing
    // still and age the trail.
    ExpectMatchesReference(Software().Target(), "trail");
}

}  // namespace
}  // namespace render_test
