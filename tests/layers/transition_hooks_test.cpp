// Transition hooks: a content's own hooks win over the layer's shared transition, and an open or a close
// waits for them, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "layer_test_support.h"
#include "layers/layer_controller.h"

namespace {

using namespace layertest;
using Tolmar::Layer::DefaultLayerController;
using Tolmar::Layer::LayerContent;
using Tolmar::Layer::StackLayerController;

class TransitionHooksTest : public LayerTest {};

TEST_F(TransitionHooksTest, OwnHooksRunBetweenTheCallbacksAndTheOpenWaitsForThem) {
    auto controller = std::make_shared<DefaultLayerController>();
    // Set only to be passed over: if it were used for A, entries starting with "shared." would
    // turn up in the journal.
    controller->SetSharedLayerTransition(std::make_shared<FrameSharedTransition>(1));
    Manager().CreateLayer(42, controller);
    LayerContent* a = MakeContent("A", 2);
    auto open = Open(42, a);
    EXPECT_FALSE(open.IsCompleted());
    EXPECT_EQ(journal, (Journal{"A.WillShow", "A.In>"}));
    EXPECT_EQ(controller->ContentCount(), 0) << "current only once shown";
    // A's hook lasts 2 frames, so two steps carry the opening through "A.In<" and OnShown to its
    // end.
    Step(2);
    ExpectSucceeded(open);
    EXPECT_EQ(journal, (Journal{"A.WillShow", "A.In>", "A.In<", "A.OnShown"}));
    EXPECT_EQ(controller->CurrentContent(), a);

    journal.clear();
    auto close = controller->CloseContentAsync();
    Step(2);
    ExpectSucceeded(close);
    // The hook runs before both callbacks here, whereas on opening it runs between them.
    EXPECT_EQ(journal, (Journal{"A.Out>", "A.Out<", "A.OnHide", "A.OnClose"}));
}

TEST_F(TransitionHooksTest, TheSharedTransitionServesContentsWithoutHooks) {
    auto controller = std::make_shared<StackLayerController>();
    controller->SetSharedLayerTransition(std::make_shared<FrameSharedTransition>(1));
    Manager().CreateLayer(38, controller);
    auto openA = Open(38, MakeContent("A"));
    Step();
    ExpectSucceeded(openA);
    auto openB = Open(38, MakeContent("B"));
    // Opening B first takes A off show, which costs 1 frame for A's way out and 1 for B's way in,
    // so 2 in all.
    Step(2);
    ExpectSucceeded(openB);
    // A gets OnHide but no OnClose: a covered content is hidden and stays on the stack.
    EXPECT_EQ(journal, (Journal{"A.WillShow", "shared.In>A", "shared.In<A", "A.OnShown",  //
                                "shared.Out>A", "shared.Out<A", "A.OnHide",               //
                                "B.WillShow", "shared.In>B", "shared.In<B", "B.OnShown"}));
}

TEST_F(TransitionHooksTest, CloseAllSkipsTransitions) {
    auto controller = std::make_shared<StackLayerController>();
    Manager().CreateLayer(38, controller);
    auto openA = Open(38, MakeContent("A", 1));
    auto openB = Open(38, MakeContent("B", 1));
    Step(3);
    ExpectSucceeded(openA);
    ExpectSucceeded(openB);
    journal.clear();
    controller->CloseAll();
    // Both contents have hooks of their own, yet no Out entry appears, no OnHide is called and no
    // frame is needed. The contents are closed from the bottom up.
    EXPECT_EQ(journal, (Journal{"A.OnClose", "B.OnClose"}));
}

TEST_F(TransitionHooksTest, LoadContentAsyncCompletesOnlyOnceTheContentIsShown) {
    TextTemplateLoader loader(1);
    loader.Add("ui/test/Slow", R"({"name": "Slow", "components": [{"type": "RecordingContent"}]})");
    Manager().AddAsyncLayerLoader(loader.Loader());
    auto controller = std::make_shared<StackLayerController>();
    controller->SetSharedLayerTransition(std::make_shared<FrameSharedTransition>(2));
    Manager().CreateLayer(33, controller);

    auto load = Manager().LoadContentAsync(33, "ui/test/Slow");
    // The first frame is the loader's. The content is then attached and its transition begins in
    // the same step, so the load is still open; the 2 frames of the transition finish it, 3 in
    // all.
    Step(1);
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_EQ(journal, (Journal{"loader:ui/test/Slow", "Slow.WillShow", "shared.In>Slow"}));
    Step(2);
    ExpectSucceeded(load);
    EXPECT_EQ(journal.back(), "Slow.OnShown");
    EXPECT_EQ(load.Result()->GetNode()->Name(), "Slow");
}

// Opens and closes are not serialised. A close takes the content that was on show when it began, even when
// another content was pushed over it meanwhile, and never closes a content twice.
TEST_F(TransitionHooksTest, AStackCloseTakesTheContentThatWasOnTopWhenItBegan) {
    auto controller = std::make_shared<StackLayerController>();
    Manager().CreateLayer(38, controller);
    // Both contents are kept as handles, since the end of the test asks which of them still
    // exists.
    engine::Ptr<LayerContent> a = MakeContent("A", 2);
    auto openA = Open(38, a.Get());
    Step(2);
    ExpectSucceeded(openA);

    // A's hook takes 2 frames to hide it, so the close is still waiting when B is opened on the
    // next lines. If the close looked up the top only after that wait, it could take B instead.
    auto close = controller->CloseContentAsync();  // A starts hiding
    engine::Ptr<LayerContent> b = MakeContent("B");
    auto openB = Open(38, b.Get());  // B goes on once A has hidden again
    Step(3);
    ExpectSucceeded(close);
    ExpectSucceeded(openB);
    EXPECT_EQ(StackNames(38), (std::vector<std::string>{"B"}));
    // Opening B hides A as well, so two operations deal with A at the same time. OnClose must
    // still be called exactly once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.OnClose"), 1);
    EXPECT_EQ(journal.back(), "B.OnShown");
    // A has left the stack already; its node is checked one frame later.
    Step();
    EXPECT_TRUE(a.IsNull());
    EXPECT_FALSE(b.IsNull());
}

TEST_F(TransitionHooksTest, TwoClosesOfOneDefaultContentCloseItOnce) {
    auto controller = std::make_shared<DefaultLayerController>();
    Manager().CreateLayer(42, controller);
    auto open = Open(42, MakeContent("A", 1));
    Step();
    ExpectSucceeded(open);
    journal.clear();
    auto first = controller->CloseContentAsync();
    // Begins before any frame has passed, while the first close is still waiting for A's 1-frame
    // hook, so both are working on the same content.
    auto second = controller->CloseContentAsync();
    Step(2);
    ExpectSucceeded(first);
    // The close that comes too late ends as a success and not as an error, and OnClose is noted
    // only once between the two.
    ExpectSucceeded(second);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.OnClose"), 1);
    EXPECT_EQ(controller->ContentCount(), 0);
}

}  // namespace
