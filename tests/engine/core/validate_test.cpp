// ENGINE_ASSERT and Engine::Validate: the bookkeeping stays whole through the changes a game makes, and a
// broken invariant stops the program with a message that says what to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/task/awaiters.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

using namespace engine;

namespace {

// Adds a child and a sibling component while the frame runs, and leaves the lists with holes.
class Churner : public Component {
public:
    int frames = 0;

protected:
    void Update() override {
        ++frames;
        Node* child = Node::CreateChild("child" + std::to_string(frames), GetNode());
        child->AddComponent<Churner>();
        if (frames == 2) Object::Destroy(child);
        if (frames == 3) child->SetParent(nullptr);
    }
};

class Late : public Component {
protected:
    void LateUpdate() override {}
};

Task<> WaitFrames(int frames, CancellationToken token = {}) {
    for (int i = 0; i < frames; ++i) co_await NextFrame(token);
}

TEST(Validate, TheBookkeepingStaysWholeThroughAddsDestroysReparentsAndCancelledWaits) {
    Engine& e = Engine::Get();
    ASSERT_TRUE(e.Validation()) << "the tests validate after every frame";
    Node* root = Node::Create("root");
    root->AddComponent<Churner>();
    Node* other = Node::Create("other");
    other->AddComponent<Late>();
    Node* inactive = Node::Create("inactive");
    inactive->SetActive(false);
    inactive->AddComponent<Churner>();  // waits on the start list
    CancellationTokenSource cancel;
    Task<> waiting = WaitFrames(10);
    Task<> cancelled = WaitFrames(10, cancel.Token());
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 1) cancel.Cancel();
        if (frame == 2) Object::DestroyImmediate(other);
        if (frame == 3) root->SetParent(inactive);
        e.Step(1 / 60.f);  // validates at its end
    }
    e.Validate();
    EXPECT_TRUE(cancelled.IsCompleted());
    EXPECT_FALSE(waiting.IsCompleted());
}

TEST(Validate, ValidatorsRunAtTheEndOfEveryFrameWhileValidationIsOn) {
    Engine& e = Engine::Get();
    static int runs = 0;  // the validator stays registered for the rest of the program
    runs = 0;
    e.AddValidator([] { ++runs; });
    e.RunFrames(3);
    EXPECT_EQ(runs, 3);
    e.SetValidation(false);
    e.RunFrames(2);
    EXPECT_EQ(runs, 3) << "off: no validation in the frame loop";
    e.Validate();
    EXPECT_EQ(runs, 4);
    e.SetValidation(true);
}

#if ENGINE_ASSERTS

TEST(ValidateDeathTest, AFailedAssertNamesTheConditionThePlaceAndWhatToDo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        ENGINE_ASSERT(1 + 1 == 3, "the adder is broken: fix the adder"),
        "validate_test.cpp:[0-9]+: ENGINE_ASSERT\\(1 \\+ 1 == 3\\) failed: the adder is broken: fix the adder");
}

TEST(ValidateDeathTest, ValidatingInsideAFrameStopsWithWhereToCallIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine::Get().AddHook(FramePhase::FrameUpdate, [] { Engine::Get().Validate(); });
            Engine::Get().Step(1 / 60.f);
        },
        "call it between frames");
}

#endif

}  // namespace
