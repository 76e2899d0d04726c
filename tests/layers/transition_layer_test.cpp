// The transition screen: loaded on the first Enter, kept between uses, shown by Enter and put away by Exit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/task/cancellation.h"
#include "layer_test_support.h"
#include "layers/layer_controller.h"
#include "layers/layer_tag.h"
#include "layers/transition_layer.h"

namespace {

using namespace layertest;
using App::UI::LayerTag;
using App::UI::TransitionLayer;

// Exercises the static Enter and Exit of the transition screen on a manager whose loader serves
// the screen from a text template. The screen is reached through Instance(), which is null until a
// loaded screen carries the component and still returns that screen after Exit. Both calls return
// tasks that wait a number of frames, so the tests check the state before stepping and again once
// the task has ended. Exit takes the screen off its layer at once but deactivates the node only
// after its wait.
class TransitionLayerTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        loader_.Add(TransitionLayer::Path, ScreenJson("TransitionLayer", "TransitionLayer"));
        Manager().AddAsyncLayerLoader(loader_.Loader());
    }
    // Steps until the task ends; the number of frames it took.
    template <class T>
    int FramesUntilDone(engine::Task<T>& task) {
        int frames = 0;
        // The bound of 100 frames keeps a task that never ends from hanging the run; the caller
        // then gets 100 and its comparison with 6 fails. A task that has already ended gives 0.
        while (!task.IsCompleted() && frames < 100) {
            Step();
            ++frames;
        }
        return frames;
    }
    // Counts what is on the layer, which says nothing about the node: after Exit this is 0 while
    // the kept screen still exists.
    int Shown() { return Manager().GetLayerController(LayerTag::Transition)->ContentCount(); }

    TextTemplateLoader loader_;
};

TEST_F(TransitionLayerTest, EnterShowsTheScreenAndWaitsATenthOfASecond) {
    auto enter = TransitionLayer::Enter({});
    // Present before any frame is stepped, so the load ends within the call to Enter and the
    // frames counted below belong to the wait alone.
    TransitionLayer* layer = TransitionLayer::Instance();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetNode()->Parent(), Manager().GetLayer(55)->GetNode());
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(enter.IsCompleted());
    EXPECT_EQ(FramesUntilDone(enter), 6) << "0.1 s at 60 frames a second";
    ExpectSucceeded(enter);
    EXPECT_FLOAT_EQ(layer->GetEnterDuration(), 0.1f);
    EXPECT_FLOAT_EQ(layer->GetExitDuration(), 0.1f);
}

TEST_F(TransitionLayerTest, ExitClosesKeepsAndDeactivatesTheScreen) {
    auto enter = TransitionLayer::Enter({});
    FramesUntilDone(enter);
    // A Ptr, because the check after Exit has to tell a kept node from a destroyed one.
    engine::Ptr<TransitionLayer> layer = TransitionLayer::Instance();

    auto exit = TransitionLayer::Exit({});
    EXPECT_EQ(Shown(), 0) << "closed at once";
    EXPECT_TRUE(layer->GetNode()->ActiveSelf()) << "deactivated only after the wait";
    EXPECT_EQ(FramesUntilDone(exit), 6);
    ExpectSucceeded(exit);
    ASSERT_FALSE(layer.IsNull()) << "its close keeps the node";
    EXPECT_FALSE(layer->GetNode()->ActiveSelf());
}

TEST_F(TransitionLayerTest, ASecondEnterShowsTheKeptScreenAgain) {
    auto enter = TransitionLayer::Enter({});
    FramesUntilDone(enter);
    auto exit = TransitionLayer::Exit({});
    FramesUntilDone(exit);
    TransitionLayer* kept = TransitionLayer::Instance();

    auto again = TransitionLayer::Enter({});
    EXPECT_EQ(TransitionLayer::Instance(), kept) << "not loaded again";
    // The journal covers both calls to Enter, so a single loader entry shows that the second one
    // reused the kept screen.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "loader:ui/transition/TransitionLayer"), 1);
    EXPECT_TRUE(kept->GetNode()->ActiveSelf());
    EXPECT_EQ(Shown(), 1);
    FramesUntilDone(again);
    ExpectSucceeded(again);
}

TEST_F(TransitionLayerTest, ExitBeforeAnyEnterFailsWithoutWaiting) {
    auto exit = TransitionLayer::Exit({});
    // The task has ended without a step. Reading its result throws the stored exception again,
    // here a std::logic_error.
    ASSERT_TRUE(exit.IsCompleted());
    EXPECT_TRUE(exit.IsFaulted());
    EXPECT_THROW(exit.Result(), std::logic_error);
}

TEST_F(TransitionLayerTest, ACancelledWaitEndsEnterOrExitWhereTheyAre) {
    engine::CancellationTokenSource source;
    auto enter = TransitionLayer::Enter(source.Token());
    // Two of the six frames, so the cancel falls in the middle of the wait.
    Step(2);
    source.Cancel();
    // Cancelling ends the task at once, with no further frame, and does not undo what Enter had
    // already shown.
    EXPECT_TRUE(enter.IsCanceled());
    EXPECT_EQ(Shown(), 1) << "still shown";

    engine::CancellationTokenSource exitSource;
    // Works on the screen that the cancelled Enter left on the layer. The cancel comes after the
    // close but before the deactivation, hence the mixed state checked below.
    auto exit = TransitionLayer::Exit(exitSource.Token());
    exitSource.Cancel();
    EXPECT_TRUE(exit.IsCanceled());
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(TransitionLayer::Instance()->GetNode()->ActiveSelf()) << "closed but still active";
}

TEST_F(TransitionLayerTest, AScreenThatIsNoTransitionLayerIsNotKept) {
    // Adding the same path again replaces the template stored by SetUp, even though the loader was
    // already registered. This one carries no TransitionLayer component.
    loader_.Add(TransitionLayer::Path, ScreenJson("Other"));
    auto enter = TransitionLayer::Enter({});
    EXPECT_EQ(TransitionLayer::Instance(), nullptr);
    FramesUntilDone(enter);
    // Enter still succeeds after its wait; the missing component shows only in Instance() and in
    // the Exit that follows, which has no screen to put away.
    ExpectSucceeded(enter);
    auto exit = TransitionLayer::Exit({});
    EXPECT_TRUE(exit.IsFaulted());
}

}  // namespace
