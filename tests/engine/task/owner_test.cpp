/*
 * Checks that a coroutine waiting on frames or delays stops once the component it works for is
 * gone. Each test starts a loop on a Spinner, destroys the component or its node, steps frames and
 * looks at how the task ended. The owner is the object behind a member coroutine or the one passed
 * first to a free coroutine, by reference or pointer. A destroyed owner gives a
 * MissingReferenceError, unless the task was cancelled first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "support/log_capture.h"
#include "task_fixture.h"

using namespace engine;
using tasktest::Step;

namespace {

class OwnerCheck : public tasktest::TaskTest {};

class Spinner : public Component {
public:
    int turns = 0;
    CancellationTokenSource lifetime;
    bool cancelOnDestroy = false;

    Task<> Spin() {
        for (;;) {
            co_await NextFrame();
            ++turns;  // must never run once the component is gone
        }
    }
    Task<> SpinUntilCancelled() {
        for (;;) {
            co_await NextFrame(lifetime.Token());
            ++turns;
        }
    }

protected:
    void OnDestroy() override {
        if (cancelOnDestroy) lifetime.Cancel();
    }
};

Task<> SpinFree(Spinner& spinner) {
    for (;;) {
        co_await Delay(0);
        ++spinner.turns;
    }
}

Task<> SpinFreePointer(Spinner* spinner) {
    for (;;) {
        // The predicate reads the component: it must not run once the component is gone.
        co_await WaitUntil([&spinner] { return spinner->turns++ < 0; });
    }
}

Task<> LongWait(Spinner& spinner) {
    co_await Delay(1000);
    ++spinner.turns;
}

Spinner* NewSpinner() { return Node::Create("spinner")->AddComponent<Spinner>(); }

void ExpectMissingSpinner(Task<>& task) {
    // The ASSERT returns from this helper alone, so the calling test goes on. A wrong exception
    // type falls through to the failure at the end.
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("'Spinner'"), std::string::npos) << e.what();
        return;
    } catch (...) {
    }
    ADD_FAILURE() << "expected MissingReferenceError";
}

TEST_F(OwnerCheck, MemberTaskOfADestroyedComponentFailsWithMissingReferenceError) {
    Spinner* spinner = NewSpinner();
    auto task = spinner->Spin();
    Step(2);
    EXPECT_EQ(spinner->turns, 2);
    Object::Destroy(spinner);  // takes effect at the end of the next frame
    // The object outlives this frame, so its loop runs a third time. The failure appears in the
    // step after.
    Step();
    EXPECT_EQ(spinner->turns, 3) << "still alive during that frame's update";
    EXPECT_FALSE(task.IsCompleted());
    Step();
    ExpectMissingSpinner(task);
}

TEST_F(OwnerCheck, DestroyImmediateWhileWaiting) {
    Spinner* spinner = NewSpinner();
    auto task = spinner->Spin();
    Object::DestroyImmediate(spinner->GetNode());
    Step();
    ExpectMissingSpinner(task);
}

TEST_F(OwnerCheck, FreeCoroutineWatchesAnObjectPassedFirst) {
    for (bool byPointer : {false, true}) {
        SCOPED_TRACE(byPointer ? "pointer" : "reference");
        Spinner* spinner = NewSpinner();
        auto task = byPointer ? SpinFreePointer(spinner) : SpinFree(*spinner);
        Step();
        Object::DestroyImmediate(spinner->GetNode());
        Step();
        ExpectMissingSpinner(task);
    }
}

TEST_F(OwnerCheck, ALongWaitOfADestroyedOwnerEndsAtTheNextFrame) {
    Spinner* spinner = NewSpinner();
    auto task = LongWait(*spinner);
    Object::DestroyImmediate(spinner->GetNode());
    // One step must be enough: the failure may not wait until the delay runs out.
    Step();
    ExpectMissingSpinner(task);
}

TEST_F(OwnerCheck, ForgottenTaskOfADestroyedComponentIsLoggedNotCrashed) {
    test::LogCapture log;
    Spinner* spinner = NewSpinner();
    Forget(spinner->Spin());
    Object::DestroyImmediate(spinner->GetNode());
    Step();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Spinner"), std::string::npos);
}

TEST_F(OwnerCheck, CancellingInOnDestroyEndsTheTaskAsCancelled) {
    Spinner* spinner = NewSpinner();
    spinner->cancelOnDestroy = true;
    auto task = spinner->SpinUntilCancelled();
    Step();
    Object::DestroyImmediate(spinner->GetNode());
    // No Step comes before this check, so the cancel in OnDestroy has to finish the task within
    // DestroyImmediate.
    EXPECT_TRUE(task.IsCanceled()) << "the cancellation, not the owner check, ended it";
}

TEST_F(OwnerCheck, ObjectNotHeldBySharedPtrIsNotWatched) {
    Spinner onStack;
    auto task = onStack.Spin();
    Step(2);
    EXPECT_EQ(onStack.turns, 2);
    task = Task<>();
    // This has to happen in the test body, because onStack dies at its end, before the fixture's
    // TearDown resets the engine.
    Engine::Reset();  // cancels the loop before the object goes
}

}  // namespace
