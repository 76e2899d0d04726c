// The foundation's UI shortcuts: alpha and colours of graphics, shadow colours, label counters, fades from a
// start alpha, and raising a node above its screen.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "foundation/game_utils.h"
#include "foundation/node_extend.h"
#include "foundation/tween_extend.h"

namespace {

using engine::Color;
using engine::Node;
using engine::ui::Image;
using engine::ui::Text;

// Cuts to whole frames and adds one, so a tween of the same length has surely ended. Seconds(0)
// still runs one frame, which the highlight test relies on.
void Seconds(float s) { engine::Engine::Get().RunFrames(static_cast<int>(s * 60) + 1); }

// Gives each test a 200 by 200 screen and a canvas with a raycaster, so that graphics placed under
// it can be drawn and hit.
class UiHelpersTest : public testing::Test {
protected:
    void SetUp() override {
        engine::platform::Device::SetScreenSize(200, 200);
        canvasNode = Node::CreateUI("Canvas");
        canvasNode->AddComponent<engine::ui::Canvas>();
        canvasNode->AddComponent<engine::ui::GraphicRaycaster>();
    }
    Node* Ui(const std::string& name, Node* parent) {
        Node* n = Node::CreateUI(name, parent);
        n->GetRectTransform()->SetSizeDelta({100, 100});
        return n;
    }
    Node* canvasNode = nullptr;
};

TEST_F(UiHelpersTest, SetAlphaKeepsTheColourAndTakesBytesToo) {
    auto* image = Ui("Image", canvasNode)->AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    NodeExtend::SetAlpha(*image, 0.25f);
    EXPECT_EQ(image->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    // The integer literal picks the byte form: 51 / 255 = 0.2. Written as 51.f it would be taken
    // as an alpha of 51.
    NodeExtend::SetAlpha(*image, 51);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.2f);
}

TEST_F(UiHelpersTest, SetColorsReachesTheActiveGraphicsOfTheSubtree) {
    Node* panel = Ui("Panel", canvasNode);
    auto* own = panel->AddComponent<Image>();
    auto* child = Ui("Child", panel)->AddComponent<Image>();
    // Two levels down, to show that the walk does not stop at direct children.
    auto* label = Ui("Label", Ui("Deep", panel))->AddComponent<Text>();
    Node* hidden = Ui("Hidden", panel);
    auto* hiddenImage = hidden->AddComponent<Image>();
    // An inactive node and a disabled component are separate reasons to be skipped, so both are
    // tried, and both graphics must keep their white.
    hidden->SetActive(false);
    auto* disabled = Ui("Disabled", panel)->AddComponent<Image>();
    disabled->SetEnabled(false);
    auto* outside = Ui("Outside", canvasNode)->AddComponent<Image>();
    const Color red{1, 0, 0, 1};
    NodeExtend::SetColors(*panel->GetTransform(), red);
    EXPECT_EQ(own->GetColor(), red);
    EXPECT_EQ(child->GetColor(), red);
    EXPECT_EQ(label->GetColor(), red);
    EXPECT_EQ(hiddenImage->GetColor(), Color::White());
    EXPECT_EQ(disabled->GetColor(), Color::White());
    EXPECT_EQ(outside->GetColor(), Color::White());
}

TEST_F(UiHelpersTest, SetShadowColorsSetsTheShadowsUnderALabel) {
    Node* labelNode = Ui("Label", canvasNode);
    auto* label = labelNode->AddComponent<Text>();
    auto* shadow = labelNode->AddComponent<engine::ui::Shadow>();
    // An Outline counts as a shadow here, and effects on child nodes are reached as well as those
    // on the label itself.
    auto* outline = Ui("Inner", labelNode)->AddComponent<engine::ui::Outline>();
    auto* off = Ui("Off", labelNode)->AddComponent<engine::ui::Shadow>();
    off->SetEnabled(false);
    const Color blue{0, 0, 1, 0.5f};
    NodeExtend::SetShadowColors(*label, blue);
    EXPECT_EQ(shadow->EffectColor(), blue);
    EXPECT_EQ(outline->EffectColor(), blue);
    EXPECT_NE(off->EffectColor(), blue);
}

TEST_F(UiHelpersTest, CountersShowTheirValuesInTheLabel) {
    auto* label = Ui("Label", canvasNode)->AddComponent<Text>();
    TweenExtend::DOCounter(label, 0, 250, 1.f);
    Seconds(0.5f);
    // Only the open range between the ends is checked, so the test does not depend on the easing
    // curve.
    const int middle = std::stoi(label->GetText());
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 250);
    Seconds(0.6f);
    EXPECT_EQ(label->GetText(), "250");

    TweenExtend::DOCounter(label, 0.f, 1.5f, 0.5f);
    Seconds(0.6f);
    EXPECT_EQ(label->GetText(), "1.5");
    // The last argument replaces the default number formatting, and its result becomes the label
    // text.
    TweenExtend::DOCounter(label, 1, 3, 0.2f, [](int v) { return "x" + std::to_string(v); });
    Seconds(0.3f);
    EXPECT_EQ(label->GetText(), "x3");
}

TEST_F(UiHelpersTest, ACounterEndsWithItsLabel) {
    Node* n = Ui("Label", canvasNode);
    auto* label = n->AddComponent<Text>();
    TweenExtend::DOCounter(label, 0, 100, 1.f);
    EXPECT_EQ(engine::tween::Kill(label), 1);  // bound to the label
    TweenExtend::DOCounter(label, 0, 100, 1.f);
    // Only about 0.2 s of the 1 s counter passes before the check, so a count of zero means the
    // tween went with its label and did not simply finish.
    engine::Object::Destroy(n);
    Seconds(0.2f);
    EXPECT_EQ(engine::tween::ActiveCount(), 0);
}

TEST_F(UiHelpersTest, DOFadeStartsFromItsStartValue) {
    auto* image = Ui("Image", canvasNode)->AddComponent<Image>();
    TweenExtend::DOFade(image, 0.f, 0.8f, 0.5f);
    // Checked before any frame has run: the start value is applied by the call itself, so the
    // image does not flash at its old alpha.
    EXPECT_FLOAT_EQ(image->GetColor().a, 0);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.8f);
    // The untouched red of the default white shows that only alpha is faded.
    EXPECT_EQ(image->GetColor().r, 1);
}

// A button under a full-screen cover: raised, it draws and takes touches above the cover; lowered, the cover
// is on top again.
TEST_F(UiHelpersTest, HighLightGoRaisesANodeAboveTheScreen) {
    Node* button = Ui("Button", canvasNode);
    button->AddComponent<Image>();
    Node* cover = Ui("Cover", canvasNode);
    // The cover is the later sibling and fills the screen, so at the centre it lies over the
    // button and comes first in the raycast.
    cover->GetRectTransform()->SetSizeDelta({200, 200});
    cover->AddComponent<Image>();
    const engine::Vector2 centre{100, 100};
    EXPECT_EQ(engine::ui::RaycastAll(centre)[0].node.Get(), cover);

    GameUtils::HighLightGo(*button, 10);
    auto* canvas = button->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 10);
    // The button's place among its siblings is unchanged; the overriding sort order of its own
    // canvas puts it first.
    EXPECT_EQ(engine::ui::RaycastAll(centre)[0].node.Get(), button);
    GameUtils::HighLightGo(*button, 12);  // again: the same canvas, a new order
    // A second call has to reuse the canvas, otherwise the pointer fetched above would not show
    // the new order.
    EXPECT_EQ(button->GetComponents<engine::ui::Canvas>().size(), 1u);
    EXPECT_EQ(canvas->SortingOrder(), 12);

    GameUtils::CancelHighLightGo(*button);
    // The added components are gone only after a frame has run, hence the single frame before the
    // checks.
    Seconds(0);
    EXPECT_EQ(button->GetComponent<engine::ui::Canvas>(), nullptr);
    EXPECT_EQ(button->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(engine::ui::RaycastAll(centre)[0].node.Get(), cover);
    GameUtils::CancelHighLightGo(*button);  // nothing left to remove
}

}  // namespace
