#pragma once
// The window's raw SDL events, for the layers that read them (input: mouse, touch, wheel, keys). The window
// runner pumps SDL once per frame, before the frame runs, and hands every event to the handlers in ascending
// order (then registration order) until one returns true ("consumed"). It handles quitting, resizing, focus and
// F11 (fullscreen) itself, after the handlers have seen the event, whatever they return.
//
// Window coordinates are pixels from the window's top-left corner, y down; WindowToScreenPoint turns them
// into the engine's screen space (pixels from the lower-left corner, y up).

#include <SDL_events.h>

#include <functional>

#include "engine/core/math.h"

namespace engine::render {

using WindowEventHandler = std::function<bool(const SDL_Event&)>;

int AddWindowEventHandler(WindowEventHandler handler, int order = 0);
void RemoveWindowEventHandler(int id);
// Offers the event to the handlers; true when one consumed it. The runner calls this.
bool DispatchWindowEvent(const SDL_Event& event);

// Device pixels per window coordinate (above 1 on high-density displays); the runner sets it.
void SetWindowPixelScale(Vector2 scale);
Vector2 WindowPixelScale();
// A point in window coordinates as a screen point (uses platform::Device::ScreenHeight).
Vector2 WindowToScreenPoint(float x, float y);

}  // namespace engine::render
