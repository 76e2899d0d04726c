#pragma once
// The window's SDL events as input: the left mouse button as pointer kMousePointerId, touch-screen fingers as
// pointers numbered from 0, the wheel as a pinch, Escape and the Android back key as the back action.
// Mouse events that SDL synthesises from touches are skipped, so a finger is never seen twice.

union SDL_Event;

namespace engine::input {

// Registers the handler with the window's event hook once; Input::Install calls it.
void InstallSdlInput();
// Turns one SDL event into queued input; true when it was an input event. The handler calls this.
bool HandleSdlEvent(const SDL_Event& event);

}  // namespace engine::input
