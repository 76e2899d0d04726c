// Pop-up animations: the backdrop fades in and the panel scales up when shown (again, each time it becomes
// the top of its stack); closing fades and scales down, and the node goes when the panel has shrunk.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "layer_test_support.h"
#include "layers/layer_controller.h"
#include "layers/popup_layer_content.h"

namespace {

using namespace layertest;
using engine::Ptr;
using Tolmar::Layer::LayerContent;
using Tolmar::Layer::StackLayerController;
using Veltrin::UI::Layer::PopupLayerContent;

// 0x99 is 153, and 153 / 255 is 0.6: the alpha that the template's Mask colour, #00000099,
// carries.
constexpr float kMaskAlpha = 0x99 / 255.f;
// Longer than every animation, with a frame to spare for a tween's first advance.
constexpr int kSettled = 13;

// Leaving a flag false omits only the reference field. The Mask and Panel children are built
// either way, so the popup without a panel still has a Panel node that it does not know of.
std::string PopupJson(bool withPanel, bool withMask = true) {
    std::string fields;
    if (withMask) fields += R"(, "_imageMask": "#Mask:Image")";
    if (withPanel) fields += R"(, "_rootTrans": "#Panel")";
    return R"({"name": "Popup", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "components": [{"type": "PopupLayerContent")" +
           fields + R"(}],
               "children": [
                 {"name": "Mask", "anchorMin": [0, 0], "anchorMax": [1, 1],
                  "components": [{"type": "Image", "color": "#00000099"}]},
                 {"name": "Panel", "size": [300, 400], "components": [{"type": "Image"}]}]})";
}

class PopupTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // The fixture keeps its own pointer to the controller, so tests can ask the stack directly
        // about its contents.
        Manager().CreateLayer(38, stack_);
        loader_.Add("ui/test/Popup", PopupJson(true));
        loader_.Add("ui/test/NoPanel", PopupJson(false));
        Manager().AddAsyncLayerLoader(loader_.Loader());
    }

    PopupLayerContent* OpenPopup(const std::string& path = "ui/test/Popup") {
        auto load = Manager().LoadContentAsync(38, path);
        // The loader waits 0 frames and the popup's animation does not hold up the opening, so the
        // load is complete before any frame has run.
        EXPECT_TRUE(load.IsCompletedSuccessfully());
        auto* popup = dynamic_cast<PopupLayerContent*>(load.Result().TryGet());
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    static float MaskAlpha(PopupLayerContent* popup) { return popup->ImageMask()->GetColor().a; }
    static float PanelScale(PopupLayerContent* popup) { return popup->RootTrans()->LocalScale().x; }

    std::shared_ptr<StackLayerController> stack_ = std::make_shared<StackLayerController>();
    TextTemplateLoader loader_;
};

TEST_F(PopupTest, ShowingFadesTheBackdropInAndScalesThePanelUp) {
    PopupLayerContent* popup = OpenPopup();
    ASSERT_NE(popup->ImageMask(), nullptr);
    ASSERT_NE(popup->RootTrans(), nullptr);
    // No frame has passed yet: the opening sets its start values, alpha 0 and scale 0, within the
    // load itself.
    EXPECT_EQ(MaskAlpha(popup), 0);
    EXPECT_EQ(popup->RootTrans()->LocalScale(), (engine::Vector3{0, 0, 0}));
    Step(5);
    EXPECT_GT(MaskAlpha(popup), 0);
    EXPECT_LT(MaskAlpha(popup), kMaskAlpha);
    EXPECT_GT(PanelScale(popup), 0);
    Step(kSettled);
    EXPECT_FLOAT_EQ(MaskAlpha(popup), kMaskAlpha);
    EXPECT_EQ(popup->RootTrans()->LocalScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(PopupTest, ShowingActivatesTheNode) {
    engine::Node* node = engine::Node::CreateUI("Inactive");
    auto* inactive = node->AddComponent<PopupLayerContent>();
    // Switched off before the opening, so the active flag checked at the end can only come from
    // being shown.
    node->SetActive(false);
    auto open = Open(38, inactive);
    ExpectSucceeded(open);
    EXPECT_TRUE(node->ActiveSelf());
}

TEST_F(PopupTest, ClosingKeepsTheNodeUntilThePanelHasShrunk) {
    PopupLayerContent* popup = OpenPopup();
    Step(kSettled);
    // The handle turns null when the popup is destroyed, which the raw pointer cannot tell. The
    // ASSERT on it below guards the reads through the raw pointer that follow.
    Ptr<PopupLayerContent> handle = popup;
    popup->Close();
    EXPECT_FALSE(popup->ImageMask()->RaycastTarget()) << "it stops blocking touches at once";
    Step(3);
    ASSERT_FALSE(handle.IsNull()) << "still shrinking after 0.05 s";
    EXPECT_NE(PanelScale(popup), 1) << "InBack: it swells a little before it shrinks";
    EXPECT_LT(MaskAlpha(popup), kMaskAlpha);
    // Together with the 3 frames before, 9 have passed. At the pace of 3 frames to 0.05 s that is
    // 0.15 s, beyond the 0.1 s of the scale-down.
    Step(6);
    EXPECT_TRUE(handle.IsNull()) << "gone once the 0.1 s scale-down ended";
    EXPECT_EQ(stack_->ContentCount(), 0);
}

TEST_F(PopupTest, APopupWithoutAPanelGoesAtTheEndOfTheFrame) {
    Ptr<PopupLayerContent> popup = OpenPopup("ui/test/NoPanel");
    Step(kSettled);
    popup->Close();
    // With no panel to shrink there is no animation to wait for, so a single frame is enough.
    Step();
    EXPECT_TRUE(popup.IsNull());
}

TEST_F(PopupTest, APopupThatBecomesTheTopAgainReplaysItsOpening) {
    PopupLayerContent* popup = OpenPopup();
    Step(kSettled);
    auto* cover = OpenNow(38, "Cover");
    // Covering leaves scale and alpha at their final values; the reset to 0 belongs to being shown
    // again.
    EXPECT_EQ(PanelScale(popup), 1) << "covering only hides it";
    EXPECT_FLOAT_EQ(MaskAlpha(popup), kMaskAlpha);

    // The cover has no transition, so its close and the popup's new showing both happen inside
    // this call and the start values can be read at once.
    cover->Close();
    EXPECT_EQ(stack_->CurrentContent(), popup);
    EXPECT_EQ(MaskAlpha(popup), 0) << "the backdrop fades from 0 again";
    EXPECT_EQ(PanelScale(popup), 0) << "the panel scales from 0 again";
    Step(5);
    EXPECT_GT(PanelScale(popup), 0);
    Step(kSettled);
    EXPECT_FLOAT_EQ(MaskAlpha(popup), kMaskAlpha);
    EXPECT_EQ(PanelScale(popup), 1);
}

TEST_F(PopupTest, AnOpeningCutShortStillFadesUpToTheFullBackdrop) {
    PopupLayerContent* popup = OpenPopup();
    Step(3);  // mid-fade
    // Cover comes and goes within one frame, which restarts the fade while the alpha is still
    // partway up. The restarted fade must aim for the full 0.6 and not for the value it was
    // interrupted at.
    OpenNow(38, "Cover")->Close();
    Step(kSettled);
    EXPECT_FLOAT_EQ(MaskAlpha(popup), kMaskAlpha);
    EXPECT_EQ(PanelScale(popup), 1);
}

}  // namespace
