/*
 * Translates the window's SDL events into Input's feed calls, with positions converted to screen
 * points first. Each event is handled by one switch, whose result tells whether it was taken as
 * input. The only state kept between events is the finger map: a finger down adds an entry, motion
 * looks it up, and an up or a loss of focus removes it.
 */
#include "engine/input/sdl_input.h"

#include <SDL_events.h>
#include <SDL_touch.h>

#include <algorithm>
#include <map>

#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/render/window_events.h"

namespace engine::input {

namespace {

// SDL finger identifiers are large numbers that stay the same for a finger's whole contact; pointers get the
// lowest free small number instead, as a phone numbers its touches.
std::map<SDL_FingerID, int>& Fingers() {
    static auto* fingers = new std::map<SDL_FingerID, int>();
    return *fingers;
}

// Only a finger down passes create. Motion and up must not invent a pointer for a finger that has
// no entry, for example one still touching after a focus loss cleared the map; they get -1000 and
// feed nothing.
int PointerFor(SDL_FingerID finger, bool create) {
    auto& fingers = Fingers();
    if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
    if (!create) return -1000;
    // Tries 0, 1, 2... until no finger holds the number. With fingers on 0 and 1, lifting the
    // first frees 0, and the next finger down takes 0 while the other keeps 1.
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers[finger] = id;
    return id;
}

// Finger coordinates are normalised to the window, y down.
Vector2 FingerToScreen(float x, float y) {
    // Flips y as well as scaling: on a 1080 by 1920 screen, (0.5, 0.25) becomes (540, 1440).
    return {x * static_cast<float>(platform::Device::ScreenWidth()),
            (1.f - y) * static_cast<float>(platform::Device::ScreenHeight())};
}

}  // namespace

bool HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches reach Input through the finger events below, so their synthesised mouse
            // copies are dropped; buttons other than the left are left to other handlers.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            const Vector2 at =
                render::WindowToScreenPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Input::FeedPointerDown(kMousePointerId, at);
            } else {
                Input::FeedPointerUp(kMousePointerId, at);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Vector2 at =
                render::WindowToScreenPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // With the left button held the motion is a drag of the mouse pointer; otherwise it
            // only moves the cursor.
            if (event.motion.state & SDL_BUTTON_LMASK) {
                Input::FeedPointerMove(kMousePointerId, at);
            } else {
                Input::FeedMouseMove(at);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            int x = 0, y = 0;
            // The cursor position is asked for separately, in window coordinates like those of the
            // mouse events, and converted the same way.
            SDL_GetMouseState(&x, &y);
            float notches = static_cast<float>(event.wheel.y);
            // SDL reports opposite signs when the system flips scrolling. Negating restores the
            // meaning: a flipped -1 becomes 1, away from the user.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Input::FeedWheel(render::WindowToScreenPoint(static_cast<float>(x), static_cast<float>(y)), notches);
            return true;
        }
        case SDL_FINGERDOWN:
            Input::FeedPointerDown(PointerFor(event.tfinger.fingerId, true),
                                   FingerToScreen(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERMOTION: {
            const int id = PointerFor(event.tfinger.fingerId, false);
            if (id != -1000) Input::FeedPointerMove(id, FingerToScreen(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int id = PointerFor(event.tfinger.fingerId, false);
            if (id != -1000) Input::FeedPointerUp(id, FingerToScreen(event.tfinger.x, event.tfinger.y));
            // Erased after the lookup, since the up needs the number; from here the number is free
            // for the next finger. Erasing an unknown finger does nothing.
            Fingers().erase(event.tfinger.fingerId);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            // Fingers lifted while the window had no focus send no up: forget them all.
            Input::FeedFocusLost();
            Fingers().clear();
            return false;  // the runner tells the engine too
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key != SDLK_ESCAPE && key != SDLK_AC_BACK) return false;
            // Repeats of a held key are taken but not fed, so holding Escape gives one press and
            // one release.
            if (event.key.repeat) return true;
            Input::FeedKey(key == SDLK_ESCAPE ? KeyCode::Escape : KeyCode::Back, event.type == SDL_KEYDOWN);
            return true;
        }
        default:
            return false;
    }
}

void InstallSdlInput() {
    // Later calls return at once; a handler added twice could feed the same event twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    render::AddWindowEventHandler([](const SDL_Event& e) { return HandleSdlEvent(e); });
}

}  // namespace engine::input
