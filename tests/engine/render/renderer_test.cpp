// The renderer's shared part: batching by texture and clip, culling, statistics, misuse.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::Affine2D;
using engine::Color;
using engine::Rect;
using engine::render::NullRenderer;
using engine::render::Quad;
using engine::render::Vertex;

// An 8 x 8 quad centred on (x, y), so it covers x - 4 to x + 4 and y - 4 to y + 4. A null texture
// makes it a plain colour quad.
Quad QuadOf(const engine::Texture* texture, float x, float y) {
    Quad q;
    q.texture = texture;
    q.local = {-4, -4, 8, 8};
    q.transform = Affine2D::TRS({x, y, 0}, 0, {1, 1, 1});
    return q;
}

// Drives a renderer directly, without the engine, and judges it by its statistics alone. The two
// textures differ in identity, which is what batching looks at here; their colours are never
// checked.
class RendererTest : public testing::Test {
protected:
    NullRenderer renderer;
    std::shared_ptr<engine::Texture> a = SolidTexture(4, 4, {255, 0, 0, 255});
    std::shared_ptr<engine::Texture> b = SolidTexture(4, 4, {0, 255, 0, 255});
};

TEST_F(RendererTest, ConsecutiveQuadsOfOneTextureMakeOneBatch) {
    renderer.BeginFrame(100, 100, Color::Black());
    for (int i = 0; i < 50; ++i) renderer.DrawQuad(QuadOf(a.get(), 10 + i, 50));
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().drawCalls, 50);
    EXPECT_EQ(renderer.Stats().batches, 1);
    // Two triangles for each of the 50 quads.
    EXPECT_EQ(renderer.Stats().triangles, 100);
}

TEST_F(RendererTest, BatchesBreakWhereTheTextureOrClipChanges) {
    struct Case {
        const char* name;
        std::vector<int> textures;  // 0 = a, 1 = b, 2 = none (plain colour)
        int batches;
    };
    // The expected count is the number of runs, since draws keep their order: a a a b b a makes
    // three batches, not two, because the last a cannot join the first run across b. No texture
    // counts as a texture of its own.
    const std::vector<Case> cases = {
        {"interleaved", {0, 1, 0, 1, 0, 1}, 6},
        {"runs", {0, 0, 0, 1, 1, 0}, 3},
        {"plain colour runs", {2, 2, 0, 2, 2}, 3},
        {"single", {1}, 1},
    };
    for (const Case& c : cases) {
        renderer.BeginFrame(100, 100, Color::Black());
        for (int t : c.textures) renderer.DrawQuad(QuadOf(t == 0 ? a.get() : t == 1 ? b.get() : nullptr, 50, 50));
        renderer.EndFrame();
        EXPECT_EQ(renderer.Stats().batches, c.batches) << c.name;
        EXPECT_EQ(renderer.Stats().drawCalls, static_cast<int>(c.textures.size())) << c.name;
    }

    renderer.BeginFrame(100, 100, Color::Black());
    renderer.DrawQuad(QuadOf(a.get(), 50, 50));
    renderer.PushClipRect({0, 0, 80, 80});
    renderer.DrawQuad(QuadOf(a.get(), 50, 50));
    renderer.PopClipRect();
    // The clip is back to the whole screen and the texture is the same as in the first draw, yet
    // this quad cannot rejoin that batch, as the clipped one lies between them.
    renderer.DrawQuad(QuadOf(a.get(), 50, 50));
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().batches, 3) << "a clip rectangle starts a batch of its own";
}

// Each quad reaches 4 either way from its centre. At x = -20 it ends at -16 and at y = 130 it
// starts at 126, both off the 100 x 100 screen, while x = -2 still covers 0 to 2. Against the clip
// from 60 to 70, the quad at 50 ends at 54 and is culled, and the one at 58 reaches 62 and is
// drawn.
TEST_F(RendererTest, DrawsOutsideTheClipAreCulled) {
    renderer.BeginFrame(100, 100, Color::Black());
    renderer.DrawQuad(QuadOf(a.get(), -20, 50));  // wholly left of the screen
    renderer.DrawQuad(QuadOf(a.get(), 50, 130));  // above it
    renderer.DrawQuad(QuadOf(a.get(), -2, 50));   // partly on screen
    renderer.PushClipRect({60, 60, 10, 10});
    renderer.DrawQuad(QuadOf(a.get(), 50, 50));  // outside the clip
    renderer.DrawQuad(QuadOf(a.get(), 58, 58));  // overlapping it
    renderer.PushClipRect({0, 0, 20, 20});       // no overlap with the first: nothing draws
    // This quad lies inside the inner clip, so it is culled only because nested clips intersect;
    // if the inner one replaced the outer, drawCalls would be 3.
    renderer.DrawQuad(QuadOf(a.get(), 10, 10));
    renderer.PopClipRect();
    renderer.PopClipRect();
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_EQ(renderer.Stats().culled, 4);
}

TEST_F(RendererTest, ADestroyedTextureDrawsNothing) {
    renderer.BeginFrame(100, 100, Color::Black());
    // The shared pointer still holds the object, so a.get() stays a valid address of a destroyed
    // texture. The draw must be counted as culled and not fall back to a plain colour quad, as a
    // null texture would.
    engine::Object::DestroyImmediate(a.get());
    renderer.DrawQuad(QuadOf(a.get(), 50, 50));
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    EXPECT_EQ(renderer.Stats().culled, 1);
}

TEST_F(RendererTest, StatsStartAfreshEachFrame) {
    renderer.BeginFrame(100, 100, Color::Black());
    renderer.DrawQuad(QuadOf(a.get(), 50, 50));
    renderer.EndFrame();
    renderer.BeginFrame(100, 100, Color::Black());
    renderer.EndFrame();
    // The second frame draws nothing, so any figure carried over from the first would show here.
    // The frame count is kept apart from the statistics and runs on.
    EXPECT_EQ(renderer.Stats(), engine::render::RenderStats{});
    EXPECT_EQ(renderer.FrameCount(), 2);
}

// A backend whose shown frame stays on screen, counting the frames it is sent.
class KeepingRenderer final : public engine::render::Renderer {
public:
    // Each finished frame should raise exactly one of these two counters.
    int sent = 0, unchanged = 0;

protected:
    void OnBeginFrame(int, int, Color) override {}
    void SubmitBatch(const Batch&) override {}
    void OnEndFrame() override { ++sent; }
    // Returning true is what permits the shared part to skip sending a frame equal to the last
    // one.
    bool KeepsShownFrame() const override { return true; }
    void OnUnchangedFrame() override { ++unchanged; }
};

TEST_F(RendererTest, AFrameLikeTheOneShownIsNotSentAgain) {
    // The defaults describe the first frame, so a case spells out only what its second frame
    // changes.
    struct Case {
        const char* name;
        bool sent;  // whether the second frame goes to the backend
        float x = 50;
        const engine::Texture* second = nullptr;  // null: the first frame's texture
        Color tint = Color::White();
        Color clear = Color::Black();
        int width = 100;
        bool redraw = false;
    };
    const std::vector<Case> cases = {
        {"the same draws", false},
        {"a quad moved", true, 51},
        {"another texture", true, 50, b.get()},
        {"another tint", true, 50, nullptr, Color(1, 1, 1, 0.5f)},
        {"another clear colour", true, 50, nullptr, Color::White(), Color::White()},
        {"another frame size", true, 50, nullptr, Color::White(), Color::Black(), 120},
        {"the picture lost", true, 50, nullptr, Color::White(), Color::Black(), 100, true},
    };
    for (const Case& c : cases) {
        KeepingRenderer keeping;
        auto frame = [&](float x, const engine::Texture* texture, Color tint, Color clear, int width) {
            keeping.BeginFrame(width, 100, clear);
            Quad q = QuadOf(texture, x, 50);
            q.color = tint;
            keeping.DrawQuad(q);
            keeping.DrawQuad(QuadOf(nullptr, 20, 20));  // a plain rectangle: a batch of its own
            keeping.EndFrame();
        };
        frame(50, a.get(), Color::White(), Color::Black(), 100);
        // Has to come between the two frames: the draws stay equal, and only this request makes
        // the second one go out.
        if (c.redraw) keeping.RedrawNextFrame();
        frame(c.x, c.second ? c.second : a.get(), c.tint, c.clear, c.width);
        EXPECT_EQ(keeping.sent, c.sent ? 2 : 1) << c.name;
        EXPECT_EQ(keeping.Stats().unchanged, !c.sent) << c.name;
        // Both quads are still batched when nothing is sent, as the comparison with the shown
        // frame needs their batches.
        EXPECT_EQ(keeping.Stats().batches, 2) << c.name << ": counted all the same";
        // The first frame's draws again. After a moved quad this differs from what is shown and is
        // sent, the third time; after "the same draws" it is skipped, leaving one sent and two
        // unchanged. The sum is 3 either way.
        frame(50, a.get(), Color::White(), Color::Black(), 100);
        EXPECT_EQ(keeping.sent + keeping.unchanged, 3) << c.name;
    }

    for (int i = 0; i < 3; ++i) {
        renderer.BeginFrame(100, 100, Color::Black());
        renderer.DrawQuad(QuadOf(a.get(), 50, 50));
        renderer.EndFrame();
    }
    EXPECT_EQ(renderer.FrameCount(), 3) << "a backend that does not keep its frame is sent every one";
}

TEST_F(RendererTest, MisuseIsRefused) {
    // No frame is open yet, so both drawing and ending are refused.
    EXPECT_THROW(renderer.DrawQuad(QuadOf(a.get(), 0, 0)), std::logic_error);
    EXPECT_THROW(renderer.EndFrame(), std::logic_error);
    // The refused size must not leave a frame open, or the valid BeginFrame below would throw.
    EXPECT_THROW(renderer.BeginFrame(0, 10, Color::Black()), std::invalid_argument);
    renderer.BeginFrame(10, 10, Color::Black());
    // The refusal leaves the first frame open; the mesh checks and the final EndFrame still run
    // inside it.
    EXPECT_THROW(renderer.BeginFrame(10, 10, Color::Black()), std::logic_error);
    const Vertex v[3] = {};
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    const uint32_t outOfRange[3] = {0, 1, 3};
    // Two indices do not make up a whole triangle.
    const uint32_t partial[2] = {0, 1};
    EXPECT_THROW(renderer.DrawMesh(nullptr, v, outOfRange), std::out_of_range);
    EXPECT_THROW(renderer.DrawMesh(nullptr, v, partial), std::invalid_argument);
    renderer.EndFrame();
}

TEST(RenderSystem, FramesRunWithoutDrawingWhileDrawingIsOff) {
    auto owned = std::make_unique<NullRenderer>();
    // Ownership moves to the render system on the next line, so this pointer may be used only
    // until the renderer is replaced at the end.
    NullRenderer* renderer = owned.get();
    engine::render::SetRenderer(std::move(owned));
    engine::Engine::Get().Step(1.f / 60);
    engine::render::SetDrawing(false);
    engine::Engine::Get().Step(1.f / 60);
    engine::Engine::Get().Step(1.f / 60);
    // Read before drawing is turned on again, so the check below covers just the two undrawn
    // steps.
    const int whileOff = renderer->FrameCount();
    // The switch is global, not part of the renderer; left off, it would keep later tests from
    // drawing.
    engine::render::SetDrawing(true);
    engine::Engine::Get().Step(1.f / 60);
    EXPECT_EQ(whileOff, 1) << "only the frame before drawing went off was drawn";
    EXPECT_EQ(renderer->FrameCount(), 2);
    engine::render::SetRenderer(nullptr);
}
}  // namespace
}  // namespace render_test
