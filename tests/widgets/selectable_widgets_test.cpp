// The widget kit's press effects and visual effects: the shrink of a held button, the pressed look of an
// animated button, gradient, mirror and flip meshes, grey-scale drawing and its undoing, and the hole in a
// mask.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/bundle/sprite.h"
#include "engine/bundle/texture.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "widgets/animated_button.h"
#include "widgets/ui_gradient.h"
#include "widgets/ui_grayscale.h"
#include "widgets/ui_hit_areas.h"
#include "widgets/ui_mesh_effects.h"
#include "widgets/widget_button.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
using engine::input::Input;

// A 200 x 200 screen drawn by the surface renderer, with an event system and a canvas that takes pointers.
class WidgetKitTest : public test::EngineTest {
protected:
    static constexpr int kSize = 200;

    void SetUp() override {
        engine::platform::Device::SetScreenSize(kSize, kSize);
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
        Node::Create("Main Camera")->AddComponent<engine::render::Camera>()->SetBackgroundColor(Color(0, 0, 0, 1));
        Node::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        canvas_ = Node::CreateUI("Canvas");
        canvas_->AddComponent<engine::ui::Canvas>();
        canvas_->AddComponent<engine::ui::GraphicRaycaster>();
    }
    void TearDown() override { engine::render::SetRenderer(nullptr); }

    Node* Make(const std::string& json) { return engine::Template(json, "test/Widget").Instantiate(canvas_); }
    const engine::render::Bitmap& Frame() {
        Step();
        return static_cast<engine::render::SurfaceRenderer*>(engine::render::GetRenderer())->Target();
    }
    struct Color32 {
        int r, g, b;
        bool operator==(const Color32&) const = default;
    };
    // The colour at screen point (x, y) from the lower-left corner.
    Color32 At(int x, int y) {
        const uint8_t* p = Frame().Pixel(x, kSize - 1 - y);
        return {p[0], p[1], p[2]};
    }
    static Vector3 Scale(Node* node) { return node->GetTransform()->LocalScale(); }
    // A 100 x 100 button at the centre with an image, its fields and children from the arguments.
    Node* MakeButton(const std::string& type, const std::string& fields, const std::string& children = "[]") {
        return Make(R"({"name": "Button", "size": [100, 100], "components": [{"type": "Image"},
                       {"type": ")" +
                    type + R"(")" + fields + R"(}], "children": )" + children + "}");
    }

    Node* canvas_ = nullptr;
};

void ExpectScale(const Vector3& actual, float expected) {
    EXPECT_NEAR(actual.x, expected, 1e-3);
    EXPECT_NEAR(actual.y, expected, 1e-3);
    EXPECT_NEAR(actual.z, expected, 1e-3);
}

TEST_F(WidgetKitTest, AHeldButtonShrinksItsZoomChildAndReleasingRestoresIt) {
    Node* button =
        MakeButton("Veltrin.UI.Widgets.Button", "",
                   R"([{"name": "Face", "size": [100, 100], "components": [{"type": "SelectableZoomTween"}]}])");
    Node* face = button->FindChild("Face");
    Step();
    Input::FeedPointerDown(1, {100, 100});
    Step(6);  // 0.08 s and a frame
    ExpectScale(Scale(face), 0.8f);
    ExpectScale(Scale(button), 1.f);
    Input::FeedPointerUp(1, {100, 100});
    Step(4);  // 0.04 s and a frame
    ExpectScale(Scale(face), 1.f);

    button->GetComponent<engine::ui::Selectable>()->SetInteractable(false);
    Input::FeedPointerDown(1, {100, 100});
    Step(6);
    ExpectScale(Scale(face), 1.f);  // a button that cannot be pressed does not shrink
}

TEST_F(WidgetKitTest, AnAnimatedButtonZoomsWhilePressedOnlyWhenItsZoomIsNotOne) {
    Node* still = MakeButton("AnimatedButton", "");
    Step();
    Input::FeedPointerDown(1, {100, 100});
    Step();
    ExpectScale(Scale(still), 1.f);
    Input::FeedPointerUp(1, {100, 100});
    Step();
    engine::Object::DestroyImmediate(still);

    Node* zooming = MakeButton("AnimatedButton", R"(, "_selectedZoom": [1.2, 1.2, 1])");
    Step();
    Input::FeedPointerDown(1, {100, 100});
    Step();
    EXPECT_NEAR(Scale(zooming).x, 1.2f, 1e-4);
    Input::FeedPointerUp(1, {100, 100});
    Step();
    ExpectScale(Scale(zooming), 1.f);
}

TEST_F(WidgetKitTest, AGradientWithOneInnerKeyHasThreeBandsOfVertices) {
    Node* node = Make(R"({"size": [100, 20], "components": [{"type": "UIGradient", "_gradient": {
        "colorKeys": [{"color": "#FF0000FF", "time": 0}, {"color": "#00FF00FF", "time": 0.5},
                      {"color": "#0000FFFF", "time": 1}],
        "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}]}}]})");
    const auto& mesh = node->GetComponent<App::UI::Utility::UIGradient>()->GetMesh();
    EXPECT_EQ(mesh.VertexCount(), 6);
    EXPECT_EQ(mesh.IndexCount(), 12) << "two quads";
    EXPECT_FLOAT_EQ(mesh.GetVertex(2).position.x, 0) << "the middle band at the rectangle's centre";
    EXPECT_EQ(mesh.GetVertex(2).color, Color(0, 1, 0, 1));
}

TEST_F(WidgetKitTest, AFixedGradientDrawsBandsOfOneColourEach) {
    Node* node = Make(R"({"size": [100, 20], "components": [{"type": "UIGradient", "_gradient": {"mode": "Fixed",
        "colorKeys": [{"color": "#FF0000FF", "time": 0.5}, {"color": "#0000FFFF", "time": 1}]}}]})");
    const auto& mesh = node->GetComponent<App::UI::Utility::UIGradient>()->GetMesh();
    EXPECT_EQ(mesh.VertexCount(), 8);
    EXPECT_EQ(mesh.GetVertex(0).color, mesh.GetVertex(2).color) << "the first band is red from end to end";
    EXPECT_EQ(mesh.GetVertex(4).color, mesh.GetVertex(6).color) << "the second is blue";
}

TEST_F(WidgetKitTest, FlipAndMirrorMoveVerticesAboutTheCentre) {
    Node* flipped = Make(R"({"size": [100, 40], "components": [{"type": "Image"}, {"type": "UIFlip"}]})");
    auto* flip = flipped->GetComponent<App::UI::Utility::UIFlip>();
    auto* image = flipped->GetComponent<engine::ui::Image>();
    const Vector3 before = image->GetMesh().GetVertex(0).position;
    flip->SetHorizontal(true);
    flip->SetVertical(true);
    EXPECT_EQ(image->GetMesh().GetVertex(0).position, (Vector3{-before.x, -before.y, 0})) << "through the centre point";

    Node* mirrored =
        Make(R"({"size": [100, 40], "components": [{"type": "Image"}, {"type": "UIMirror", "_horizontal": true}]})");
    const auto& mesh = mirrored->GetComponent<engine::ui::Image>()->GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 8) << "the source squeezed into the left half and its mirror image";
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(mesh.GetVertex(i).position.x, 0);
        EXPECT_FLOAT_EQ(mesh.GetVertex(i + 4).position.x, -mesh.GetVertex(i).position.x);
    }
}

TEST_F(WidgetKitTest, AGreyImageDrawsGreyAndGivesBackItsMaterial) {
    Node* node = Make(R"({"size": [200, 200], "components": [{"type": "UIGrayscaleImage", "color": "#FF0000FF"}]})");
    auto* image = node->GetComponent<App::UI::Utility::UIGrayscaleImage>();
    auto own = std::make_shared<engine::ui::Material>("UI/Default");
    image->SetMaterial(own);
    EXPECT_EQ(At(100, 100), (Color32{255, 0, 0}));

    image->SetGrayscale(true);
    EXPECT_EQ(At(100, 100), (Color32{76, 76, 76})) << "the red's luminance";
    image->SetAmount(0.5f);
    const Color32 half = At(100, 100);
    EXPECT_NEAR(half.r, (255 + 76) / 2, 2);
    EXPECT_NEAR(half.g, 76 / 2, 2);

    image->SetGrayscale(false);
    EXPECT_EQ(image->GetMaterial(), own) << "the material it had before";
    EXPECT_EQ(At(100, 100), (Color32{255, 0, 0}));
}

TEST_F(WidgetKitTest, GreyingASubtreeGreysItsTexturesToo) {
    std::vector<uint8_t> blue(4 * 4 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    auto texture = std::make_shared<engine::Texture>(4, 4, std::move(blue));
    auto sprite = std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f}, 100.f,
                                                   std::vector<engine::Polygon>{});
    Node* parent = Make(R"({"size": [200, 200], "children": [{"name": "Picture", "size": [200, 200],
                            "components": [{"type": "Image"}]}]})");
    parent->FindChild("Picture")->GetComponent<engine::ui::Image>()->SetSprite(sprite);
    EXPECT_EQ(At(100, 100), (Color32{0, 0, 255}));
    GrayscaleSetter::SetGrayRecursively(parent->GetTransform(), true);
    EXPECT_EQ(At(100, 100), (Color32{29, 29, 29}));

    // Edited in place, as a glyph page gains glyphs: the grey copy is made again from the new pixels.
    std::span<uint8_t> pixels = texture->MutablePixels();
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = 255;  // cyan
    engine::render::GetRenderer()->InvalidateTexture(*texture);
    EXPECT_EQ(At(100, 100), (Color32{179, 179, 179})) << "the cyan's luminance";

    GrayscaleSetter::SetGrayRecursively(parent->GetTransform(), false);
    EXPECT_EQ(At(100, 100), (Color32{0, 255, 255}));
}

TEST_F(WidgetKitTest, AHoleImageShowsAndTakesPointersOnlyOutsideTheMask) {
    Make(R"({"name": "Window", "size": [80, 80], "components": [{"type": "RectMask"}], "children": [
        {"name": "Dim", "size": [200, 200], "components": [{"type": "HoleImage", "color": "#000000FF"}]}]})");
    Make(R"({"name": "Under", "size": [200, 200], "components": [{"type": "Image", "color": "#FFFFFFFF"}]})")
        ->SetSiblingIndex(0);
    EXPECT_EQ(At(100, 100), (Color32{255, 255, 255})) << "the hole";
    EXPECT_EQ(At(10, 10), (Color32{0, 0, 0})) << "the dimming around it";

    const auto hits = engine::ui::RaycastAll({100, 100});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().node->Name(), "Under") << "pointers pass through the hole";
    EXPECT_EQ(engine::ui::RaycastAll({10, 10}).front().node->Name(), "Dim");
}

// A hole image with an enabled mask of its own is masked as any image is: inside its own mask, not around it.
// With that mask off it cuts the hole in the masks above it again.
TEST_F(WidgetKitTest, AHoleImageWithAnEnabledMaskOfItsOwnIsMaskedNotInverted) {
    Node* window = Make(R"({"name": "Window", "size": [120, 120], "components": [{"type": "RectMask"}], "children": [
        {"name": "Dim", "size": [80, 80], "components": [{"type": "RectMask"}, {"type": "HoleImage", "color": "#000000FF"}]}]})");
    Make(R"({"name": "Under", "size": [200, 200], "components": [{"type": "Image", "color": "#FFFFFFFF"}]})")
        ->SetSiblingIndex(0);
    Node* dim = window->FindChild("Dim");
    auto* hole = dim->GetComponent<App::UI::Utility::HoleImage>();
    auto* ownMask = dim->GetComponent<engine::ui::RectMask>();
    EXPECT_FALSE(hole->InvertsMask());
    EXPECT_EQ(At(100, 100), (Color32{0, 0, 0})) << "inside its own mask it shows";
    EXPECT_EQ(At(10, 10), (Color32{255, 255, 255})) << "outside it, it does not";

    ownMask->SetEnabled(false);
    EXPECT_TRUE(hole->InvertsMask());
    EXPECT_EQ(At(100, 100), (Color32{255, 255, 255})) << "the window's hole";
    hole->SetMaskable(false);
    EXPECT_FALSE(hole->InvertsMask()) << "an image that is not maskable inverts nothing";
}

TEST_F(WidgetKitTest, ARaycastTargetDrawsNothingButTakesPointers) {
    Make(R"({"name": "Hit", "size": [200, 200], "components": [{"type": "UIRaycastTarget", "color": "#FF0000FF"}]})");
    EXPECT_EQ(At(100, 100), (Color32{0, 0, 0}));
    ASSERT_FALSE(engine::ui::RaycastAll({100, 100}).empty());
    EXPECT_EQ(engine::ui::RaycastAll({100, 100}).front().node->Name(), "Hit");
}

}  // namespace
