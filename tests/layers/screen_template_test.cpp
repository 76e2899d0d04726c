// A screen built from a JSON template on a layer of a manager set up like the start scene's, closed by a
// tap on its close button.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "layer_test_support.h"
#include "layers/layer_content_closer.h"
#include "layers/layer_controller.h"

namespace {

using namespace layertest;
using engine::Node;
using engine::Ptr;
using engine::input::Input;
using Tolmar::Layer::LayerContent;
using Tolmar::Layer::LayerContentCloser;
using Tolmar::Layer::LayerManager;
using Tolmar::Layer::StackLayerController;

// What the close button's editor-set callback calls: notes how many contents layer 38 holds at that moment.
class CloseProbe : public engine::Component {
public:
    void Closing() {
        auto* controller = LayerManager::Instance()->GetLayerController(38);
        // Gives -1 when layer 38 has no controller, which keeps a missing layer apart from an
        // empty one, noted as 0.
        Note("probe:" + std::to_string(controller ? controller->ContentCount() : -1));
    }
};

// Registering the method by name is what lets "Closing" be given as text, both in the JSON below
// and when a callback is added in code.
ENGINE_REGISTER_COMPONENT(CloseProbe,
                          [](engine::Registration<CloseProbe>& r) { r.Method("Closing", &CloseProbe::Closing); });

// A 400 x 800 pause screen: a full-screen backdrop, and a panel with a close button 100 units below the
// centre.
const char* kPauseJson = R"({
  "name": "PauseLayer", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
  "components": [{"type": "PopupLayerContent", "_imageMask": "#Mask:Image", "_rootTrans": "#Panel"},
                 {"type": "CloseProbe"}],
  "children": [
    {"name": "Mask", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
     "components": [{"type": "Image", "color": "#00000099"}]},
    {"name": "Panel", "size": [300, 400], "components": [{"type": "Image"}],
     "children": [
       {"name": "Close", "pos": [0, -100], "size": [200, 80],
        "components": [{"type": "Image"}, {"type": "Button"},
                       {"type": "LayerContentCloser",
                        "_onClose": [{"target": "#", "component": "CloseProbe", "method": "Closing"}]}]}]}]})";

class ScreenTemplateTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // Fixes the geometry that the taps rely on: the centre is at (200, 400), so a button 100
        // units below it is centred on (200, 300).
        engine::platform::Device::SetScreenSize(400, 800);
        Node::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        Node* node = Node::CreateUI("LayerManager");
        node->AddComponent<engine::ui::Canvas>();
        node->AddComponent<engine::ui::CanvasScaler>();
        // The manager must be placed before the first call to Manager(), which would otherwise
        // make one on a bare node without a canvas.
        node->AddComponent<LayerManager>();
        Manager().CreateLayer(38, std::make_shared<StackLayerController>());
        loader_.Add("ui/gameplay/PauseLayer", kPauseJson);
        Manager().AddAsyncLayerLoader(loader_.Loader());
    }

    // Press and release are fed in separate frames, with a step after each, so that both have been
    // handled when Tap returns.
    void Tap(engine::Vector2 at) {
        Input::FeedPointerDown(1, at);
        Step();
        Input::FeedPointerUp(1, at);
        Step();
    }

    TextTemplateLoader loader_;
};

TEST_F(ScreenTemplateTest, TappingTheCloseButtonRunsItsCallbacksThenClosesTheScreen) {
    auto load = Manager().LoadContentAsync(38, "ui/gameplay/PauseLayer");
    ExpectSucceeded(load);
    // Held as a handle because the screen is destroyed later in the test and its end is read from
    // here.
    Ptr<LayerContent> screen = load.Result();
    ASSERT_FALSE(screen.IsNull());
    auto* closer = screen->GetNode()->FindChild("Panel/Close")->GetComponent<LayerContentCloser>();
    ASSERT_NE(closer, nullptr);
    EXPECT_EQ(closer->Button(), closer->GetNode()->GetComponent<engine::ui::Button>());
    Step(20);  // the opening animation
    journal.clear();

    // The button is 200 x 80 around (200, 300), so it reaches from y 260 to 340. At 350 the tap
    // misses it by 10 but is still on the panel, which reaches from 200 to 600.
    Tap({200, 350});  // on the panel, beside the button
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(screen.IsNull());

    Tap({200, 300});
    // The probe counted 1, so the screen was still on the stack when the callback ran. The popup
    // writes no entries itself, which leaves the probe's as the only one.
    EXPECT_EQ(journal, (Journal{"probe:1"})) << "the callbacks run before the close starts";
    // The content leaves the stack at once, while its node stays until the closing animation is
    // over. A count of 0 therefore does not mean that the node is gone.
    EXPECT_EQ(Manager().GetLayerController(38)->ContentCount(), 0);
    Step(10);
    EXPECT_TRUE(screen.IsNull()) << "destroyed once its closing animation ended";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ScreenTemplateTest, ACloseButtonOutsideAnyScreenRunsItsCallbacksThenFails) {
    // Sits directly under the manager's node, so there is no content above it for the closer to
    // find.
    Node* loose = Node::CreateUI("Loose", Manager().GetNode());
    loose->AddComponent<CloseProbe>();
    auto* button = loose->AddComponent<engine::ui::Button>();
    auto* closer = loose->AddComponent<LayerContentCloser>();
    closer->OnClose().Add(*loose->GetComponent<CloseProbe>(), "Closing");
    button->Press();
    // Layer 38 exists from SetUp but holds nothing, hence 0 and not -1. The entry also shows that
    // the callbacks ran although the close then failed.
    EXPECT_EQ(journal, (Journal{"probe:0"}));
    // An ASSERT, because the next line reads the first error and needs it to exist.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("there is no content to close"), std::string::npos) << log.Errors()[0];
}

TEST_F(ScreenTemplateTest, ADestroyedCloserLeavesItsButton) {
    Node* node = Node::CreateUI("Button");
    auto* button = node->AddComponent<engine::ui::Button>();
    auto* closer = node->AddComponent<LayerContentCloser>();
    // Adding the closer is enough to hook it to the button on its node; no frame has to pass.
    EXPECT_EQ(button->OnClick().ListenerCount(), 1u);
    // Destroyed immediately, so the listener count can be checked without stepping a frame.
    engine::Object::DestroyImmediate(closer);
    EXPECT_EQ(button->OnClick().ListenerCount(), 0u);
}

TEST_F(ScreenTemplateTest, AButtonMayCallTheScreensCloseDirectly) {
    // Added after the loader was registered, which works because both share one state. The
    // callback targets the screen's root and asks for LayerContent, which finds the
    // RecordingContent through its registered base.
    loader_.Add("ui/test/Direct", ScreenJson("Direct", "RecordingContent", R"([
        {"name": "Ok", "components": [{"type": "Button",
          "onClick": [{"target": "#", "component": "LayerContent", "method": "Close"}]}]}])"));
    auto load = Manager().LoadContentAsync(38, "ui/test/Direct");
    ExpectSucceeded(load);
    journal.clear();
    load.Result()->GetNode()->FindChild("Ok")->GetComponent<engine::ui::Button>()->Press();
    // Without a closer or a transition in between, the whole close runs inside Press.
    EXPECT_EQ(journal, (Journal{"Direct.OnHide", "Direct.OnClose"}));
}

}  // namespace
