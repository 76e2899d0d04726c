// One frame with every subsystem's hook in place runs them in the order of frame_slots.h.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/frame_slots.h"
#include "engine/core/node.h"
#include "engine/input/input_script.h"
#include "engine/platform/http/http.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "support/log_capture.h"

namespace {

using engine::Engine;
using engine::FrameSlot;

// The fixture makes the subsystems register their frame hooks by using each one once. The tests
// then listen through the engine's hook trace, which reports the slot of a hook as it runs, and
// compare the reported names with the expected sequence.
class FrameSlotsTest : public testing::Test {
protected:
    void SetUp() override {
        // Each subsystem hooks into the frame when first used; hooks outlive Engine::Reset.
        engine::render::SetRenderer(std::make_unique<engine::render::NullRenderer>());
        engine::Node::CreateUI("Canvas")->AddComponent<engine::ui::Canvas>();
        engine::Node::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        engine::input::InputScript::Parse("").Play();
        // The lambda captures nothing, so the coroutine needs nothing from the temporary closure,
        // which is gone before the wait ends.
        engine::Forget([]() -> engine::Task<> { co_await engine::NextFrame(); }());
        engine::tween::DoLocalMoveX(engine::Node::Create("Moving")->GetTransform(), 1, 1);
        engine::Audio::Backend();
        engine::platform::Http::ActiveCount();
    }
    void TearDown() override {
        // A test may leave its trace installed, as the one on hooks added by order does. That
        // callback refers to a vector on the test's stack, so it has to go before any later Step.
        Engine::Get().SetHookTrace(nullptr);
        engine::render::SetRenderer(nullptr);
    }

    // The slot names of the engine's own hooks that one frame runs, in order.
    std::vector<std::string> TraceOneFrame() {
        std::vector<std::string> names;
        Engine::Get().SetHookTrace([&](const FrameSlot& slot) {
            const std::string name = slot.name;
            // A hook added with a bare order number is traced as "frame hook". Those entries and
            // "render pass" are dropped, so hooks added from outside do not disturb the expected
            // list.
            if (name != "frame hook" && name != "render pass") names.push_back(name);
        });
        Engine::Get().Step(1 / 60.f);
        // The callback holds a reference to the local vector and must not outlive this call.
        Engine::Get().SetHookTrace(nullptr);
        return names;
    }
};

TEST_F(FrameSlotsTest, OneFrameRunsEveryHookInItsSlot) {
    // The whole list is compared, so a missing, additional or moved slot fails the test. Canvas
    // layout appears twice: before the pointer events and again before drawing.
    EXPECT_EQ(TraceOneFrame(), (std::vector<std::string>{
                                   "scripted input", "input", "canvas layout for input",  // Input
                                   "pointer events",                                      // PointerEvents
                                   "http poll", "task waits", "tweens", "audio",          // FrameUpdate
                                   "canvas layout for render", "begin frame", "world pass", "canvas pass",
                                   "end frame",           // Render
                                   "end-of-frame waits",  // EndOfFrame
                               }));
}

TEST_F(FrameSlotsTest, HooksAddedByOrderRunBetweenTheSlotsAroundThem) {
    std::vector<std::string> ran;
    Engine& e = Engine::Get();
    // One below the order of tweens lands after "task waits" and before "tweens". This overload
    // takes no name, hence "frame hook" in the trace, while the FrameSlot overload below brings
    // its own.
    const int before = e.AddHook(
        engine::FramePhase::FrameUpdate, [&] { ran.push_back("before tweens"); },
        engine::frame_slot::kTweens.order - 1);
    const int after = e.AddHook(
        engine::FrameSlot{engine::FramePhase::FrameUpdate, engine::frame_slot::kTweens.order + 1, "after tweens"},
        [&] { ran.push_back("after tweens"); });
    std::vector<std::string> names;
    e.SetHookTrace([&](const FrameSlot& slot) {
        if (slot.phase == engine::FramePhase::FrameUpdate) names.push_back(slot.name);
    });
    e.Step(1 / 60.f);
    e.RemoveHook(before);
    e.RemoveHook(after);
    EXPECT_EQ(ran, (std::vector<std::string>{"before tweens", "after tweens"}));
    EXPECT_EQ(names,
              (std::vector<std::string>{"http poll", "task waits", "frame hook", "tweens", "after tweens", "audio"}));
}

TEST_F(FrameSlotsTest, AFailingHookIsLoggedUnderItsSlotName) {
    test::LogCapture log;
    Engine& e = Engine::Get();
    const int hook = e.AddHook(engine::FrameSlot{engine::FramePhase::EndOfFrame, 5, "failing probe"},
                               [] { throw std::runtime_error("probe broke"); });
    e.Step(1 / 60.f);
    // Hooks survive Engine::Reset, so one left here would throw again in the frames of later
    // tests.
    e.RemoveHook(hook);
    EXPECT_TRUE(log.Contains("failing probe"));
    EXPECT_TRUE(log.Contains("probe broke"));
}

}  // namespace
