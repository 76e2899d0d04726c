// The world pass and its components: draw order, what is skipped, sprite placement, templates, trails,
// particles, and screenshots through the render system.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"
#include "support/log_capture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Node;
using engine::Vector3;
using engine::render::ParticleEmitter;
using engine::render::SpriteRenderer;
using engine::render::TrailRenderer;

// Remembers the texture of every batch, in the order they were sent.
class RecordingRenderer final : public engine::render::Renderer {
public:
    // Holds the last frame alone, as OnBeginFrame clears it. The pointers are compared for
    // identity and own nothing.
    std::vector<const engine::Texture*> batches;

protected:
    void OnBeginFrame(int, int, Color) override { batches.clear(); }
    void SubmitBatch(const Batch& batch) override { batches.push_back(batch.texture); }
    void OnEndFrame() override {}
};

// Sets up a renderer that records instead of drawing, and a main camera, without which the world
// pass draws no sprites. Tests add sprites, run one frame with Drawn and compare the order of
// textures.
class WorldPassTest : public testing::Test {
protected:
    void SetUp() override {
        engine::platform::Device::SetScreenSize(100, 100);
        auto r = std::make_unique<RecordingRenderer>();
        // The raw pointer is taken before ownership moves to the render system. It stays valid
        // until SetRenderer replaces the renderer in TearDown.
        recorder = r.get();
        engine::render::SetRenderer(std::move(r));
        Node* node = Node::Create("Main Camera");
        node->GetTransform()->SetPosition({0, 0, -10});
        camera = node->AddComponent<engine::render::Camera>();
    }
    void TearDown() override { engine::render::SetRenderer(nullptr); }

    // A sprite of a texture of its own, so the batches tell the sprites apart.
    SpriteRenderer* AddSprite(int order) {
        auto sprite = MakeSprite(SolidTexture(2, 2, {255, 255, 255, 255}), {0, 0, 2, 2}, 2);
        // This vector keeps the sprite alive; the renderer's own reference does not, which the
        // test of skipped renderers uses by resetting an entry.
        sprites.push_back(sprite);
        auto* renderer = Node::Create("sprite " + std::to_string(sprites.size()))->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(order);
        return renderer;
    }
    std::vector<const engine::Texture*> Drawn() {
        engine::Engine::Get().Step(1.f / 60);
        return recorder->batches;
    }
    static const engine::Texture* TextureOf(const SpriteRenderer* r) { return r->GetSprite()->GetTexture().get(); }

    RecordingRenderer* recorder = nullptr;
    engine::render::Camera* camera = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

TEST_F(WorldPassTest, SpritesDrawBySortingOrderThenByCreation) {
    SpriteRenderer* a = AddSprite(3);
    SpriteRenderer* b = AddSprite(1);
    SpriteRenderer* c = AddSprite(1);
    SpriteRenderer* d = AddSprite(-2);
    SpriteRenderer* e = AddSprite(1);
    // The -2 comes first and the 3 last. The three at order 1 keep the order in which they were
    // created: b, c, e.
    EXPECT_EQ(Drawn(), (std::vector{TextureOf(d), TextureOf(b), TextureOf(c), TextureOf(e), TextureOf(a)}));

    b->SetSortingOrder(5);
    c->SetEnabled(false);
    c->SetEnabled(true);  // re-enabling does not make it newer
    // b has moved behind a, since 5 is more than 3, and c is still ahead of e.
    EXPECT_EQ(Drawn(), (std::vector{TextureOf(d), TextureOf(c), TextureOf(e), TextureOf(a), TextureOf(b)}));
}

TEST_F(WorldPassTest, ACopyDrawsAfterItsOriginal) {
    SpriteRenderer* original = AddSprite(0);
    SpriteRenderer* later = AddSprite(0);
    // The copy is made after the second sprite, so at equal order it draws third. That splits one
    // texture into two batches, with the other sprite between them.
    Node* copy = Node::Instantiate(*original->GetNode());
    ASSERT_NE(copy->GetComponent<SpriteRenderer>(), nullptr);
    // The copy shares the original's sprite, so its quad joins the original's batch only if adjacent.
    EXPECT_EQ(Drawn(), (std::vector{TextureOf(original), TextureOf(later), TextureOf(original)}));
}

TEST_F(WorldPassTest, HiddenDisabledUnseenAndSpritelessRenderersAreSkipped) {
    SpriteRenderer* shown = AddSprite(0);
    AddSprite(0)->SetEnabled(false);
    AddSprite(0)->GetNode()->SetActive(false);
    AddSprite(0)->SetColor(Color(1, 1, 1, 0));
    SpriteRenderer* onLayer5 = AddSprite(0);
    onLayer5->GetNode()->SetLayer(5);
    Node::Create("empty")->AddComponent<SpriteRenderer>();
    SpriteRenderer* freed = AddSprite(0);
    // This must directly follow the AddSprite above, as back() is the sprite added last.
    sprites.back().reset();  // its bundle let the sprite go
    (void)freed;
    // Clears bit 5 alone, so the sprite on layer 5 drops out and the one on the default layer
    // stays.
    camera->SetCullingMask(~(1u << 5));
    EXPECT_EQ(Drawn(), std::vector{TextureOf(shown)});
    camera->SetCullingMask(0xFFFFFFFFu);
    // The full mask brings back the layer 5 sprite and no other: the remaining five are skipped
    // for reasons that have nothing to do with the camera.
    EXPECT_EQ(Drawn(), (std::vector{TextureOf(shown), TextureOf(onLayer5)}));
}

TEST_F(WorldPassTest, WithoutAMainCameraTheFrameIsOnlyCleared) {
    AddSprite(0);
    // The frame still begins, which empties the recorded list, but no sprite is sent.
    engine::Object::DestroyImmediate(camera->GetNode());
    EXPECT_TRUE(Drawn().empty());
}

// Throws from Render, to show that the world pass catches errors component by component and not
// around the whole pass.
class Faulty : public engine::render::RenderComponent {
public:
    void Render(engine::render::Renderer&) override { throw std::runtime_error("broken brush"); }
};

TEST_F(WorldPassTest, AFailingComponentIsLoggedAndTheOthersStillDraw) {
    // Must exist before the frame runs, so that it catches the message logged there.
    test::LogCapture log;
    SpriteRenderer* before = AddSprite(0);
    Node::Create("faulty")->AddComponent<Faulty>();
    SpriteRenderer* after = AddSprite(0);
    EXPECT_EQ(Drawn(), (std::vector{TextureOf(before), TextureOf(after)}));
    EXPECT_TRUE(log.Contains("broken brush"));
}

TEST(SpriteRendererTest, TheSpriteSitsOnItsPivotAndFlipsAboutIt) {
    // 40x20 pixels at 10 pixels per unit make 4x2 units. The pivot lies a quarter of the width
    // from the left, so the local rectangle starts at x = -1.
    auto sprite = MakeSprite(SolidTexture(40, 20, {255, 255, 255, 255}), {0, 0, 40, 20}, 10, {0.25f, 0});
    Node* node = Node::Create("s");
    node->GetTransform()->SetPosition({1, 2, 0});
    node->GetTransform()->SetLocalScale({2, 1, 1});
    auto* renderer = node->AddComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->WorldBounds(), (engine::Rect{1, 2, 0, 0})) << "no sprite";
    renderer->SetSprite(sprite);
    EXPECT_EQ(renderer->LocalBounds(), (engine::Rect{-1, 0, 4, 2}));
    // The x scale of 2 stretches -1..3 to -2..6, and the node's position (1, 2) moves the
    // rectangle to -1..7 and up by 2.
    EXPECT_EQ(renderer->WorldBounds(), (engine::Rect{-1, 2, 8, 2}));
    renderer->SetFlipX(true);
    renderer->SetFlipY(true);
    // Flipping mirrors the rectangle about the pivot, not about its middle: -1..3 becomes -3..1,
    // and 0..2 becomes -2..0.
    EXPECT_EQ(renderer->LocalBounds(), (engine::Rect{-3, -2, 4, 2}));
}

TEST(SpriteRendererTest, TemplatesSetItsFields) {
    auto sprite = MakeSprite(SolidTexture(2, 2, {255, 255, 255, 255}), {0, 0, 2, 2}, 2);
    // The resolver is global and captures the local sprite by reference, so the previous one has
    // to be put back before this test ends.
    auto previous = engine::ComponentRegistry::SetAssetResolver(
        [&](std::type_index, const std::string& path) -> std::shared_ptr<engine::Object> {
            if (path == "art/star") return sprite;
            throw std::runtime_error("no asset " + path);
        });
    engine::Template t(R"({"name": "Star", "components": [
        {"type": "SpriteRenderer", "sprite": "@art/star", "color": "#FF000080", "flipX": true, "sortingOrder": 4},
        {"type": "TrailRenderer", "time": 0.3, "startWidth": 0.5, "endColor": "#00FF00"},
        {"type": "ParticleEmitter", "burstCount": 3, "gravity": [0, -9.8], "playOnEnable": false}]})",
                       "test/Star");
    Node* node = t.Instantiate();
    engine::ComponentRegistry::SetAssetResolver(std::move(previous));

    auto* r = node->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSprite().Get(), sprite.get());
    // The last two hex digits are the alpha, 0x80 = 128. A colour written without them is opaque,
    // as the trail's end colour shows below.
    EXPECT_EQ(r->GetColor(), Color(1, 0, 0, 128 / 255.f));
    EXPECT_TRUE(r->FlipX());
    EXPECT_FALSE(r->FlipY());
    EXPECT_EQ(r->SortingOrder(), 4);
    auto* trail = node->GetComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->Time(), 0.3f);
    EXPECT_FLOAT_EQ(trail->StartWidth(), 0.5f);
    EXPECT_EQ(trail->EndColor(), Color(0, 1, 0, 1));
    auto* emitter = node->GetComponent<ParticleEmitter>();
    EXPECT_EQ(emitter->burstCount, 3);
    EXPECT_EQ(emitter->gravity, engine::Vector2(0, -9.8f));
    EXPECT_FALSE(emitter->IsAlive()) << "no burst without playOnEnable";
    // The message reaches the emitter's Play by its name, and the emitter counts as alive from
    // then on, before a frame has run.
    EXPECT_TRUE(engine::SendMessage(*node, "Play"));
    EXPECT_TRUE(emitter->IsAlive());
}

TEST(TrailRendererTest, PointsJoinAsTheNodeMovesAndDropOffWithAge) {
    Node* node = Node::Create("comet");
    auto* trail = node->AddComponent<TrailRenderer>();
    // 0.1 seconds are 6 frames of 1/60, which the frame counts below rely on.
    trail->SetTime(0.1f);
    trail->SetMinVertexDistance(0.5f);
    engine::Engine& e = engine::Engine::Get();
    e.Step(1.f / 60);
    EXPECT_EQ(trail->PositionCount(), 1);
    node->GetTransform()->SetPosition({0.2f, 0, 0});
    e.Step(1.f / 60);
    EXPECT_EQ(trail->PositionCount(), 1) << "moved less than the minimum distance";
    node->GetTransform()->SetPosition({0.6f, 0, 0});
    e.Step(1.f / 60);
    // The distance is measured from the last point, still at 0, and not from the previous frame:
    // 0.6 passes the minimum of 0.5, though the last move was just 0.4.
    ASSERT_EQ(trail->PositionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), (Vector3{0.6f, 0, 0}));

    trail->SetEmitting(false);
    node->GetTransform()->SetPosition({5, 0, 0});
    // After these 3 frames the older point is 5 frames old, about 0.083 seconds, and still counts.
    // After 6 more the two are 11 and 9 frames old, past the limit.
    e.RunFrames(3, 1.f / 60);
    EXPECT_EQ(trail->PositionCount(), 2) << "not emitting adds nothing";
    e.RunFrames(6, 1.f / 60);
    EXPECT_EQ(trail->PositionCount(), 0) << "older than the trail's time";

    trail->SetEmitting(true);
    e.Step(1.f / 60);
    node->SetActive(false);
    node->SetActive(true);
    // No frame runs after the node is activated again, so it is the switching itself that drops
    // the point added before.
    EXPECT_EQ(trail->PositionCount(), 0) << "enabling starts an empty trail";
}

TEST(ParticleEmitterTest, ABurstLivesItsLifetimeThenTheEmitterIsDone) {
    Node* node = Node::Create("burst");
    auto* emitter = node->AddComponent<ParticleEmitter>();
    emitter->burstCount = 5;
    // 0.09 seconds are 5.4 frames. The particles live through the 5 frames after the one that made
    // them and are gone in the sixth, so the frame of their birth adds no age.
    emitter->lifetime = 0.09f;
    EXPECT_TRUE(emitter->IsAlive()) << "the burst waits for the first update";
    EXPECT_EQ(emitter->ParticleCount(), 0);
    engine::Engine& e = engine::Engine::Get();
    e.Step(1.f / 60);
    EXPECT_EQ(emitter->ParticleCount(), 5);
    e.RunFrames(5, 1.f / 60);
    EXPECT_TRUE(emitter->IsAlive());
    e.Step(1.f / 60);
    EXPECT_FALSE(emitter->IsAlive());

    emitter->Play();
    e.Step(1.f / 60);
    EXPECT_EQ(emitter->ParticleCount(), 5);
    node->SetActive(false);
    EXPECT_FALSE(emitter->IsAlive()) << "disabling clears the particles";
    node->SetActive(true);
    e.Step(1.f / 60);
    EXPECT_EQ(emitter->ParticleCount(), 5) << "enabling bursts again";

    // Empties the emitter first, so that a count of 0 after Emit shows that no particles were
    // made.
    emitter->Clear();
    emitter->lifetime = 0;
    emitter->Emit(10);
    EXPECT_EQ(emitter->ParticleCount(), 0) << "particles without lifetime are not made";
}

TEST(ParticleEmitterTest, TheSameSeedGivesTheSamePicture) {
    engine::platform::Device::SetScreenSize(32, 32);
    auto run = [](uint64_t seed) {
        // The seed is set before the emitter exists, so its random values start from the same
        // state in both runs with the same seed.
        engine::Random::InitState(seed);
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
        Node* cameraNode = Node::Create("Main Camera");
        cameraNode->GetTransform()->SetPosition({0, 0, -10});
        cameraNode->AddComponent<engine::render::Camera>()->SetOrthographicSize(1);
        auto* emitter = Node::Create("burst")->AddComponent<ParticleEmitter>();
        emitter->gravity = {0, -3};
        engine::Engine::Get().RunFrames(10, 1.f / 60);
        engine::render::Bitmap picture;
        // Reads the pixels while the renderer still exists; the next line drops it.
        engine::render::GetRenderer()->ReadPixels(picture);
        engine::render::SetRenderer(nullptr);
        // Starts the engine over for the next run. Nodes or timing carried over from this one
        // would spoil the comparison.
        engine::Engine::Reset();
        return picture.rgba;
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    // A different seed must change the picture, or the equality above would also hold for an
    // emitter that uses no random values.
    EXPECT_NE(run(8), first);
}

TEST(ScreenshotApiTest, WritesTheLastFrameOrSaysWhyNot) {
    test::LogCapture log;
    const std::filesystem::path path = engine::platform::Paths::WritableFolder() / "shots" / "frame.png";
    EXPECT_FALSE(engine::render::Screenshot(path));
    EXPECT_TRUE(log.Contains("there is no renderer"));

    engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    // A frame is drawn first, so that the refusal below is due to the missing pixels and not to a
    // missing frame.
    engine::Engine::Get().Step(1.f / 60);
    EXPECT_FALSE(engine::render::Screenshot(path)) << "the null renderer has no pixels";

    engine::platform::Device::SetScreenSize(8, 4);
    engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
    EXPECT_FALSE(engine::render::Screenshot(path)) << "no frame drawn yet";
    // None of the refused screenshots may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    engine::Engine::Get().Step(1.f / 60);
    // The test never makes the "shots" folder, so Screenshot has to create it.
    ASSERT_TRUE(engine::render::Screenshot(path));
    const engine::render::Bitmap written = engine::render::ReadPng(path);
    EXPECT_EQ(written.width, 8);
    EXPECT_EQ(written.height, 4);
    EXPECT_EQ(PixelAt(written, 3, 2), (engine::render::Color32{0, 0, 0, 255})) << "black without a main camera";
    // Folders can't be created under /proc, so this write must fail, and it has to be reported by
    // the return value and not by an exception.
    EXPECT_FALSE(engine::render::Screenshot("/proc/no/such/folder/x.png"));
    engine::render::SetRenderer(nullptr);
}

TEST(RenderPassTest, PassesRunInOrderInsideTheFrameOnlyWithARenderer) {
    std::vector<std::string> calls;
    // Added first but due to run second: the order number decides, not the order of adding.
    const int late = engine::render::AddRenderPass(
        engine::frame_slot::kCanvasPass.order,
        [&](engine::render::Renderer& r) { calls.push_back("canvas " + std::to_string(r.Width())); });
    const int early =
        engine::render::AddRenderPass(engine::frame_slot::kWorldPass.order + 1, [&](engine::render::Renderer& r) {
            EXPECT_TRUE(r.InFrame());
            calls.push_back("after world");
        });
    engine::Engine::Get().Step(1.f / 60);
    EXPECT_TRUE(calls.empty()) << "no renderer, no passes";
    engine::platform::Device::SetScreenSize(30, 20);
    engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
    engine::Engine::Get().Step(1.f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"after world", "canvas 30"}));
    // Both callbacks refer to the local list of calls, so they must be removed before the test
    // returns and that list is gone.
    engine::render::RemoveRenderPass(late);
    engine::render::RemoveRenderPass(early);
    engine::render::SetRenderer(nullptr);
    // A pass at the order of the frame's end is refused when it is added, not when the next frame
    // runs.
    EXPECT_THROW(engine::render::AddRenderPass(engine::frame_slot::kEndFrame.order, [](engine::render::Renderer&) {}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace render_test
