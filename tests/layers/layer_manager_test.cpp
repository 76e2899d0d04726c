// Making layers, finding them, their visibility, and the manager itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "layer_test_support.h"
#include "layers/layer_controller.h"
#include "layers/layer_tag.h"

namespace {

using namespace layertest;
using engine::Node;
using engine::ui::Canvas;
using Tolmar::Layer::DefaultLayerController;
using Tolmar::Layer::LayerManager;
using Tolmar::Layer::StackLayerController;

class LayerManagerTest : public LayerTest {};

// The second call hands in a controller of another type. Comparing with stack.get() shows that it
// was dropped, and the count of 1 shows that no second layer was put beside the first.
TEST_F(LayerManagerTest, CreateLayerOfAnExistingNumberReturnsTheOldLayerAndKeepsItsController) {
    auto stack = std::make_shared<StackLayerController>();
    auto* first = Manager().CreateLayer(App::UI::LayerTag::Popup, stack);
    auto* second = Manager().CreateLayer(App::UI::LayerTag::Popup, std::make_shared<DefaultLayerController>());
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Controller(), stack.get());
    EXPECT_EQ(Manager().ContentLayers().size(), 1u);
}

TEST_F(LayerManagerTest, GetLayerMakesAMissingLayerWithADefaultController) {
    auto* layer = Manager().GetLayer(App::UI::LayerTag::Waiting);
    Node* node = layer->GetNode();
    // The tag stands for the number 60 throughout: it is in the node's name, it is the order of
    // both layer and controller, and passed as a plain int it finds this same layer again. No name
    // was given, so the brackets hold an asterisk.
    EXPECT_EQ(node->Name(), "Layer:60(*)");
    EXPECT_NE(dynamic_cast<DefaultLayerController*>(layer->Controller()), nullptr);
    EXPECT_EQ(layer->LayerOrder(), 60);
    EXPECT_EQ(layer->Controller()->LayerOrder(), 60);
    EXPECT_EQ(layer->Controller()->Layer(), nullptr) << "the manager does not set the controller's layer";
    EXPECT_EQ(layer->Root(), node->GetTransform());
    EXPECT_EQ(Manager().GetLayer(60), layer);

    // A full-screen canvas under the manager, on the UI render layer.
    EXPECT_EQ(node->Parent(), Manager().GetNode());
    EXPECT_EQ(node->Layer(), LayerManager::UILayer);
    EXPECT_NE(node->GetComponent<Canvas>(), nullptr);
    EXPECT_NE(node->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
    auto* rect = node->GetRectTransform();
    ASSERT_NE(rect, nullptr);
    // Anchors on the parent's opposite corners with zero offsets make the rectangle equal to the
    // parent's, whatever size that has.
    EXPECT_EQ(rect->AnchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (engine::Vector2{1, 1}));
    EXPECT_EQ(rect->OffsetMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->OffsetMax(), (engine::Vector2{0, 0}));
}

TEST_F(LayerManagerTest, LayerNamesComeFromTheNumberAndTheName) {
    EXPECT_EQ(Manager().CreateLayer(7, "Top", nullptr)->GetNode()->Name(), "Layer:7(Top)");
    // A name of blanks counts as no name, so both give the asterisk. The number keeps its sign, as
    // layer -3 shows.
    EXPECT_EQ(Manager().CreateLayer(8, "  ", nullptr)->GetNode()->Name(), "Layer:8(*)");
    EXPECT_EQ(Manager().CreateLayer(-3, nullptr)->GetNode()->Name(), "Layer:-3(*)");
}

TEST_F(LayerManagerTest, TheCanvasSortsAtTheLayerNumberFromTheEndOfTheFrameItWasMadeIn) {
    Canvas* canvas = nullptr;
    // Starts true, so the EXPECT_FALSE below passes only if the hook ran and took its reading.
    bool sortedAtOnce = true;
    // The layer has to be made inside a frame, because the reading taken here is compared with the
    // one after that same frame has ended.
    int hook = engine::Engine::Get().AddHook(engine::FramePhase::FrameUpdate, [&] {
        // Only the first call makes the layer. A later call would otherwise overwrite the reading
        // taken straight after creation.
        if (canvas) return;
        canvas = Manager().GetLayer(60)->GetNode()->GetComponent<Canvas>();
        sortedAtOnce = canvas->OverrideSorting() || canvas->SortingOrder() == 60;
    });
    Step();
    // The hook refers to locals of this test by reference, so it must be removed before they go
    // out of scope.
    engine::Engine::Get().RemoveHook(hook);
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(sortedAtOnce);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 60);
}

TEST_F(LayerManagerTest, LayersDrawInNumberOrder) {
    // Made out of order, outside a frame: sorted by the end of the next one.
    auto* high = Manager().GetLayer(50)->GetNode()->GetComponent<Canvas>();
    // Made second but with the lower number: if creation order decided, it would sort above layer
    // 50.
    auto* low = Manager().GetLayer(33)->GetNode()->GetComponent<Canvas>();
    Step();
    EXPECT_EQ(high->SortingOrder(), 50);
    EXPECT_EQ(low->SortingOrder(), 33);
}

TEST_F(LayerManagerTest, GetLayerControllerDoesNotMakeTheLayer) {
    EXPECT_EQ(Manager().GetLayerController(45), nullptr);
    EXPECT_TRUE(Manager().ContentLayers().empty());
    // GetLayer is the call that creates. Once it has run, the lookup that gave null above returns
    // the controller of the new layer.
    auto* layer = Manager().GetLayer(45);
    EXPECT_EQ(Manager().GetLayerController(45), layer->Controller());
}

TEST_F(LayerManagerTest, AVisibleLayerExistsIsActiveAndHoldsAContent) {
    EXPECT_FALSE(Manager().IsLayerVisible(42)) << "no such layer";
    Manager().SetLayerVisible(42, false);  // nothing to do, and nothing made
    EXPECT_TRUE(Manager().ContentLayers().empty());

    Manager().GetLayer(42);
    EXPECT_FALSE(Manager().IsLayerVisible(42)) << "active but empty";
    OpenNow(42, "Tip");
    EXPECT_TRUE(Manager().IsLayerVisible(42));
    Manager().SetLayerVisible(42, false);
    // Hiding clears the node's own active flag and leaves the layer in the manager with its
    // content, so GetLayer still finds it and showing it again needs no new opening.
    EXPECT_FALSE(Manager().GetLayer(42)->GetNode()->ActiveSelf());
    EXPECT_FALSE(Manager().IsLayerVisible(42));
    Manager().SetLayerVisible(42, true);
    EXPECT_TRUE(Manager().IsLayerVisible(42));
}

TEST_F(LayerManagerTest, InstanceMakesOneManagerThatSurvivesSceneChanges) {
    LayerManager* manager = LayerManager::Instance();
    EXPECT_EQ(LayerManager::Instance(), manager);
    EXPECT_EQ(manager->GetNode()->Name(), "LayerManager");
    EXPECT_TRUE(manager->GetNode()->SurviveSceneChange());
    EXPECT_EQ(manager->RootCanvas(), nullptr) << "a bare node";
    // Made before the scene change, so the same pointer afterwards means the layer lived on with
    // its manager and was not built anew.
    auto* layer = manager->GetLayer(33);
    engine::Engine::Get().LoadScene("Next");
    EXPECT_EQ(LayerManager::Instance(), manager);
    EXPECT_EQ(manager->GetLayer(33), layer);
}

TEST_F(LayerManagerTest, AManagerPlacedInTheStartSceneIsTheInstanceAndTakesItsCanvas) {
    Node* holder = Node::Create("Managers");
    // The parent is there so that the move to the top of the hierarchy can be seen; a node created
    // without one would have a null parent from the start.
    Node* node = Node::CreateUI("Root Canvas", holder);
    auto* canvas = node->AddComponent<Canvas>();
    node->AddComponent<engine::ui::CanvasScaler>();
    auto* placed = node->AddComponent<LayerManager>();
    // The placed manager is already the instance before any frame has run. Its new name, its place
    // and its canvas are checked after one frame.
    EXPECT_EQ(LayerManager::Instance(), placed);
    Step();
    EXPECT_EQ(node->Name(), "LayerManager");
    EXPECT_EQ(node->Parent(), nullptr) << "moved to the top of the hierarchy";
    EXPECT_EQ(placed->RootCanvas(), canvas);
    EXPECT_EQ(Node::Find("LayerManager"), node);
}

TEST_F(LayerManagerTest, ContentAddedIsRaisedOnceTheContentIsShown) {
    std::vector<std::string> added;
    // The listener fills a local by reference, and its id is kept so that it can be taken off
    // again.
    int id = Manager().ContentAddedEvent().AddListener([&](auto& controller, auto& content) {
        added.push_back(content.GetNode()->Name() + "@" + std::to_string(controller.LayerOrder()));
        Note("added:" + content.GetNode()->Name());
    });
    Manager().CreateLayer(38, std::make_shared<StackLayerController>());
    OpenNow(38, "A");
    // Layer 42 was not created beforehand, yet the opening works and the event reports a
    // controller of order 42.
    OpenNow(42, "B");
    // C is opened after the removal and must therefore be missing from the list, although it goes
    // onto the same layer as A.
    Manager().ContentAddedEvent().RemoveListener(id);
    OpenNow(38, "C");
    EXPECT_EQ(added, (std::vector<std::string>{"A@38", "B@42"}));
    // A has no transition, so entries 0 and 1 are A.WillShow and A.OnShown, and the listener's own
    // note comes next at index 2.
    EXPECT_EQ(journal[2], "added:A") << "after A.OnShown";
}

TEST_F(LayerManagerTest, AThrowingListenerIsLoggedAndTheOthersAndTheOpenGoOn) {
    std::vector<std::string> heard;
    // The throwing listener is registered before the working one, in both events, so the working
    // one is heard only if the exception stops at the listener that threw it.
    const int failing =
        Manager().ContentAddedEvent().AddListener([&](auto&, auto&) { throw std::runtime_error("listener broke"); });
    const int after = Manager().ContentAddedEvent().AddListener(
        [&](auto&, auto& content) { heard.push_back(content.GetNode()->Name()); });
    const int closedFailing =
        Manager().ContentClosedEvent().AddListener([&](auto&) { throw std::runtime_error("closed listener broke"); });
    const int closedAfter = Manager().ContentClosedEvent().AddListener([&](auto&) { heard.push_back("closed"); });
    auto open = Open(35, MakeContent("A"));
    ExpectSucceeded(open);
    // One content is on the layer, so the closed event adds exactly one "closed" to the list.
    Manager().GetLayer(35)->Controller()->CloseAll();
    // Two of these lambdas write to the local list, so they must not stay registered beyond this
    // test.
    Manager().ContentAddedEvent().RemoveListener(failing);
    Manager().ContentAddedEvent().RemoveListener(after);
    Manager().ContentClosedEvent().RemoveListener(closedFailing);
    Manager().ContentClosedEvent().RemoveListener(closedAfter);
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "closed"}));
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_TRUE(log.Contains("closed listener broke"));
}

TEST_F(LayerManagerTest, AttachReparentsTheContentAndRecordsItsLayer) {
    Node* elsewhere = Node::CreateUI("Elsewhere");
    auto* content = MakeContent("A");
    // Starting under a foreign parent makes the later parent check prove a move and not just a
    // first placement.
    content->GetNode()->SetParent(elsewhere);
    auto open = Open(35, content);
    ExpectSucceeded(open);
    EXPECT_EQ(content->GetNode()->Parent(), Manager().GetLayer(35)->GetNode());
    EXPECT_EQ(content->Layer(), 35);
}

TEST_F(LayerManagerTest, CloseOnAContentWhoseLayerHasNoControllerOnlyCallsItsCloseEvent) {
    auto* content = MakeContent("Loose");
    // Only records the number on the content. No layer 44 is made, so Close finds no controller to
    // hand the work to.
    content->SetLayer(44);
    int called = 0;
    content->OnCloseEvent().AddListener([&] { ++called; });
    content->Close();
    EXPECT_EQ(called, 1);
    // Neither OnHide nor OnClose ran, and the last check shows that closing did not make the layer
    // either.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Manager().GetLayerController(44), nullptr);
}

TEST_F(LayerManagerTest, TheCloseEventFollowsACloseThatRanToItsEnd) {
    auto* content = OpenNow(40, "TitleBar");
    content->OnCloseEvent().AddListener([] { Note("OnCloseEvent"); });
    // Drops the entries of the opening, so the comparison below covers the close alone.
    journal.clear();
    content->Close();
    EXPECT_EQ(journal, (Journal{"TitleBar.OnHide", "TitleBar.OnClose", "OnCloseEvent"}));
}

TEST_F(LayerManagerTest, StackAccessors) {
    auto stack = std::make_shared<StackLayerController>();
    Manager().CreateLayer(33, stack);
    // An empty stack answers in three ways: a null content, index -1, and an exception from the
    // unsafe accessor, which has no null to fall back on.
    EXPECT_EQ(stack->CurrentContent(), nullptr);
    EXPECT_EQ(stack->CurrentContentIndex(), -1);
    EXPECT_THROW(stack->CurrentContentUnsafe(), std::out_of_range);
    OpenNow(33, "A");
    auto* b = OpenNow(33, "B");
    // The index counts from 0 at the bottom: with A at 0 and B at 1, the top of two contents is 1.
    EXPECT_EQ(stack->CurrentContentIndex(), 1);
    EXPECT_EQ(stack->CurrentContent(), b);
    EXPECT_EQ(stack->CurrentContentUnsafe(), b);
}

}  // namespace
