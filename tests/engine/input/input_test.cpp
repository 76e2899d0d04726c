// The frame's pointer state from queued events: phases, one change a frame, multi-touch, keys, the wheel pinch.
#include <SDL_events.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/input/wheel_pinch.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector2;
using engine::input::Input;
using engine::input::KeyCode;
using engine::input::kWheelPinchPointerIds;
using engine::input::TouchPhase;
using engine::input::WheelPinch;

using test::Step;

// The release waits until the press has been shown for a frame; the ended touch is then listed for
// one frame more and is gone in the third.
TEST(InputTest, APressAndReleaseInOneFrameAreSeenInTwo) {
    Input::FeedPointerDown(0, {10, 20});
    Input::FeedPointerUp(0, {10, 20});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, MovesWithinAFrameAddUpAndAStillPointerIsStationary) {
    Input::FeedPointerDown(3, {0, 0});
    Step();
    // Both moves land in one frame: the position is the last one, and the delta is measured from
    // the previous frame's position, (5,7) - (0,0).
    Input::FeedPointerMove(3, {5, 0});
    Input::FeedPointerMove(3, {5, 7});
    Step();
    const auto* t = Input::FindTouch(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Moved);
    EXPECT_EQ(t->position, (Vector2{5, 7}));
    EXPECT_EQ(t->deltaPosition, (Vector2{5, 7}));
    EXPECT_EQ(t->pressPosition, (Vector2{0, 0}));
    Step();
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::FindTouch(3)->deltaPosition, (Vector2{0, 0}));
}

TEST(InputTest, EventsOfOnePointerKeepTheirOrderWhileOthersGoOn) {
    Input::FeedPointerDown(1, {0, 0});
    Input::FeedPointerMove(1, {1, 0});  // waits: the press shows first
    // Finger 2 is queued behind the held-back move of finger 1 and must still show in this frame.
    Input::FeedPointerDown(2, {9, 9});
    Step();
    EXPECT_EQ(Input::FindTouch(1)->position, (Vector2{0, 0}));
    EXPECT_EQ(Input::FindTouch(2)->phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::FindTouch(1)->position, (Vector2{1, 0}));
}

TEST(InputTest, WithoutMultiTouchASecondFingerIsIgnoredUntilLifted) {
    Input::SetMultiTouchEnabled(false);
    Input::FeedPointerDown(0, {0, 0});
    Step();
    // This finger's events are dropped up to and including its release; after that its next press
    // counts as a new touch.
    Input::FeedPointerDown(1, {5, 5});
    Input::FeedPointerMove(1, {6, 6});
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    Input::FeedPointerUp(1, {6, 6});
    Input::FeedPointerUp(0, {0, 0});
    // Two frames: one shows finger 0 as ended, the next removes it.
    Step(2);
    Input::FeedPointerDown(1, {5, 5});
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // GetTouch takes an index and not a finger identifier: finger 1 is at index 0, so index 1 is
    // out of range.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

// A press whose release was lost: the next press of the same pointer ends it (canceled, so it clicks nothing)
// and shows as a press of its own the frame after; the pointer no longer holds other pointers off.
TEST(InputTest, ANewPressOfAPointerStillDownEndsTheOldOne) {
    Input::SetMultiTouchEnabled(false);
    Input::FeedPointerDown(0, {0, 0});
    Step(2);
    Input::FeedPointerDown(0, {40, 40});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).pressPosition, (Vector2{40, 40}));
    Input::FeedPointerUp(0, {40, 40});
    Step(2);
    Input::FeedPointerDown(1, {5, 5});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

// With multi-touch off an ignored pointer whose release was lost is not ignored for good: its next press counts.
TEST(InputTest, AnIgnoredPointerPressedAgainCountsAfresh) {
    Input::SetMultiTouchEnabled(false);
    Input::FeedPointerDown(0, {0, 0});
    Step();
    Input::FeedPointerDown(1, {5, 5});  // ignored; its release never comes
    Step();
    Input::FeedPointerUp(0, {0, 0});
    Step(2);
    Input::FeedPointerDown(1, {7, 7});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = e.tfinger.y = 0.5f;
    return e;
}

// A finger lifted while the window had no focus sends no up event: losing the focus cancels every pointer
// down, so the next finger is pressed and numbered as the only one.
TEST(InputTest, LosingTheWindowFocusDropsTouchesThatLostTheirRelease) {
    Input::SetMultiTouchEnabled(false);
    engine::input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7001));
    Step(2);
    ASSERT_EQ(Input::TouchCount(), 1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(engine::input::HandleSdlEvent(focus));  // the runner still sees it
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);

    engine::input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7002));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine::input::HandleSdlEvent(Finger(SDL_FINGERUP, 7001));  // the lost release, late: nothing
    engine::input::HandleSdlEvent(Finger(SDL_FINGERUP, 7002));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputTest, EscapeIsTheBackActionForOneFrame) {
    Input::FeedKey(KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // No release has been fed, yet the action ends: it marks the press and not the held key.
    Step();
    EXPECT_FALSE(Input::BackPressed());
    Input::FeedKey(KeyCode::Escape, true);  // a held key does not press again
    Step();
    EXPECT_FALSE(Input::BackPressed());
}

TEST(InputTest, ResetForgetsEverything) {
    Input::FeedPointerDown(0, {0, 0});
    Input::SetMultiTouchEnabled(false);
    Step();
    // One touch is down and one setting changed here, so the reset has both kinds of state to
    // clear.
    engine::Engine::Reset();
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::MultiTouchEnabled());
}

// Two fingers around the cursor; each notch away spreads them by 1.1; after the wheel rests they lift one a
// frame after the other.
TEST(InputTest, TheWheelIsAPinchAroundTheCursor) {
    const Vector2 cursor{300, 500};
    Input::FeedWheel(cursor, 1);
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    const auto* a = Input::FindTouch(kWheelPinchPointerIds[0]);
    const auto* b = Input::FindTouch(kWheelPinchPointerIds[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(b->position.x - a->position.x, WheelPinch::kStartDistance);
    EXPECT_FLOAT_EQ((a->position.x + b->position.x) / 2, cursor.x);
    Step();  // the spread shows the frame after the press
    EXPECT_NEAR(b->position.x - a->position.x, WheelPinch::kStartDistance * 1.1f, 1e-3);
    // The fingers are already down, so this shows in one step: two notches back divide by 1.1 *
    // 1.1 = 1.21, which leaves the start distance / 1.1.
    Input::FeedWheel(cursor, -2);
    Step();
    EXPECT_NEAR(b->position.x - a->position.x, WheelPinch::kStartDistance * 1.1f / 1.21f, 1e-3);

    // 0.25 s of rest at 60 frames a second; then one finger, then the other.
    int frames = 0;
    // The ended phase lasts one frame, so it is looked for after each step. The rest takes about
    // 15 frames (0.25 * 60); the limit of 30 stops the loop if the finger is not lifted.
    while (Input::FindTouch(kWheelPinchPointerIds[1])->phase != TouchPhase::Ended) {
        Step();
        ASSERT_LT(++frames, 30);
    }
    EXPECT_NE(Input::FindTouch(kWheelPinchPointerIds[0])->phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::FindTouch(kWheelPinchPointerIds[0])->phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, TheWheelIsIgnoredWhileTheMouseButtonIsHeld) {
    Input::FeedPointerDown(engine::input::kMousePointerId, {10, 10});
    Input::FeedWheel({10, 10}, 1);
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton());
    // Only the pinch is dropped: the scroll amount is still reported, and the one touch is the
    // mouse itself.
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 1);
}

}  // namespace
