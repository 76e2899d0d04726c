#pragma once
// Input: the pointers, touches, wheel and keys of the current frame.
//
// Pointer events from every source (SDL mouse and touch, the wheel pinch, scripted input, tests) are queued
// with the Feed* functions and become this frame's state in the engine's Input phase. Each pointer is one
// entry of the active-touch list while it is down: its identifier, its screen position (pixels from the
// lower-left corner, y up) and its phase. A pointer changes phase at most once a frame: a press and a
// release queued for the same frame are seen in two frames, so every press is visible to the event system.
// A release can be lost (a finger lifted while the window had no focus): a new press of a pointer that is
// still down cancels the old one, and losing the focus cancels every pointer that is down.
//
// Identifiers: touches of a touch screen are numbered from 0 (the lowest free number, as phones do); the
// left mouse button is kMousePointerId; the two fingers of the wheel pinch are kWheelPinchPointerIds.
// On the desktop the mouse therefore counts as a finger in the active-touch list.
//
// Headless runs see only what is fed: tests feed input and step frames.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine::input {

inline constexpr int kMousePointerId = -1;
inline constexpr int kWheelPinchPointerIds[2] = {-11, -12};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen space
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    Vector2 pressPosition;  // where it went down
};

enum class KeyCode { Escape, Back };

class Input {
public:
    // ---- the current frame ----
    // Every pointer that is down, and those released this frame (phase Ended or Canceled), in the order they
    // went down.
    static const std::vector<Touch>& Touches();
    static int TouchCount();
    // Touch `index` of Touches(); an index out of range throws std::out_of_range.
    static const Touch& GetTouch(int index);
    // The touch with this identifier, or null.
    static const Touch* FindTouch(int fingerId);

    // With multi-touch off, a second pointer that goes down while one is down is ignored until it is lifted.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // The mouse cursor, when a mouse has been seen (the event system sends it enter and exit while hovering).
    static bool MousePresent();
    static Vector2 MousePosition();
    static bool GetMouseButton();  // the left button is down
    // Wheel notches this frame (y: positive away from the user).
    static Vector2 MouseScrollDelta();

    // Keys that went down this frame / are held. Back is the platform's back action (Escape on the desktop).
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    // The back action was asked for this frame (Escape or the platform's back key).
    static bool BackPressed();

    // ---- feeding (queued; applied in the next Input phase) ----
    static void FeedPointerDown(int pointerId, Vector2 screen);
    static void FeedPointerMove(int pointerId, Vector2 screen);
    static void FeedPointerUp(int pointerId, Vector2 screen);
    static void FeedPointerCancel(int pointerId);
    // The mouse moved without a press, or was seen for the first time.
    static void FeedMouseMove(Vector2 screen);
    // `notches` of wheel turn at the cursor `screen`; turned into a pinch (see wheel_pinch.h).
    static void FeedWheel(Vector2 screen, float notches);
    static void FeedKey(KeyCode key, bool down);
    // The window lost the focus: every pointer down now is canceled, since its release may never come.
    static void FeedFocusLost();

    // Applies the queued events; the engine's Input phase calls it. Exposed for tests that drive frames by hand.
    static void ProcessFrame();

    // Installs the frame hook and the window's SDL event handler (idempotent); every Feed* call does it too.
    static void Install();
};

}  // namespace engine::input
