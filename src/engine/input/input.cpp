/*
 * Collects pointer, wheel, key and focus events in one queue and replays them once a frame onto a
 * single shared State, which the getters read. Feed calls only append; ProcessFrame first ages
 * last frame's touches, then drains the queue, passing pointer events to ApplyPointer. An event
 * ApplyPointer turns down is carried over to the next frame, along with later ones of the same
 * pointer. The wheel pinch feeds its two fingers back through the same queue, so they follow the
 * same rules as real touches.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/sdl_input.h"
#include "engine/input/wheel_pinch.h"

namespace engine::input {

namespace {

// One record serves every kind of event: amount is read only for Wheel, key and down only for Key,
// and the other kinds leave them at their defaults.
struct Event {
    enum class Kind { Down, Move, Up, Cancel, Hover, Wheel, Key, FocusLost } kind;
    int id = 0;
    Vector2 position;
    float amount = 0;
    KeyCode key = KeyCode::Escape;
    bool down = false;
};

// KeyCode values index keyDown and keyHeld directly (Escape is 0, Back is 1), so this must grow
// with the enum.
constexpr int kKeyCount = 2;

struct State {
    std::vector<Touch> touches;
    std::deque<Event> queue;
    std::unordered_set<int> ignored;  // pointers refused while multi-touch is off
    bool multiTouch = true;
    bool mousePresent = false;
    bool mouseDown = false;
    Vector2 mouse;
    Vector2 scroll;
    bool keyDown[kKeyCount] = {};
    bool keyHeld[kKeyCount] = {};
    bool installed = false;
    WheelPinch pinch{[](WheelPinch::Action action, int id, Vector2 at) {
        switch (action) {
            case WheelPinch::Action::Down:
                Input::FeedPointerDown(id, at);
                break;
            case WheelPinch::Action::Move:
                Input::FeedPointerMove(id, at);
                break;
            case WheelPinch::Action::Up:
                Input::FeedPointerUp(id, at);
                break;
        }
    }};

    // Leaves installed as it is: the hooks stay registered, and resetting the flag would make the
    // next Feed call add them a second time.
    void Clear() {
        touches.clear();
        queue.clear();
        ignored.clear();
        multiTouch = true;
        mousePresent = mouseDown = false;
        mouse = scroll = {};
        std::fill(std::begin(keyDown), std::end(keyDown), false);
        std::fill(std::begin(keyHeld), std::end(keyHeld), false);
        pinch.Forget();  // its fingers went with the touches
    }
};

State& GetState() {
    static auto* state = new State();  // never destroyed: the engine's hooks reach it at exit
    return *state;
}

Touch* Find(std::vector<Touch>& touches, int id) {
    for (Touch& t : touches) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

// Such a touch stays in the list for the rest of the frame so readers can see its last phase; the
// next ProcessFrame removes it.
bool Ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

void Queue(Event e) {
    Input::Install();
    GetState().queue.push_back(e);
}

// Touches that ended this frame do not count, so with multi-touch off a new pointer may press in
// the very frame the previous one lifted.
bool AnyOtherDown(const State& s, int id) {
    return std::any_of(s.touches.begin(), s.touches.end(),
                       [id](const Touch& t) { return t.fingerId != id && !Ended(t); });
}

// Applies one pointer event; false when it must wait for the next frame (the pointer already changed phase
// this frame in a way the event would hide).
bool ApplyPointer(State& s, const Event& e) {
    if (e.id == kMousePointerId) {
        s.mousePresent = true;
        s.mouse = e.position;
    }
    if (s.ignored.count(e.id)) {
        // A new press of an ignored pointer means its release was lost: it counts afresh.
        if (e.kind != Event::Kind::Down) {
            // The release is swallowed too, and it ends the refusal; no touch was ever listed for
            // this pointer.
            if (e.kind == Event::Kind::Up || e.kind == Event::Kind::Cancel) s.ignored.erase(e.id);
            return true;
        }
        s.ignored.erase(e.id);
    }
    Touch* t = Find(s.touches, e.id);
    switch (e.kind) {
        case Event::Kind::Down: {
            if (t && Ended(*t)) return false;  // released this frame: a new press shows next frame
            if (t) {
                // A press we never saw lifted: its release was lost, so it ends (canceled, no click) and the
                // new press shows next frame. Left down, it would hold every other pointer off.
                if (t->phase == TouchPhase::Began) return false;
                t->phase = TouchPhase::Canceled;
                if (e.id == kMousePointerId) s.mouseDown = false;
                return false;
            }
            if (!s.multiTouch && AnyOtherDown(s, e.id)) {
                s.ignored.insert(e.id);
                return true;
            }
            // Reached only by an accepted press, so a mouse press refused above leaves mouseDown
            // false and the pinch untouched.
            if (e.id == kMousePointerId) {
                s.mouseDown = true;
                s.pinch.Release();
            }
            s.touches.push_back({e.id, e.position, {}, TouchPhase::Began, e.position});
            return true;
        }
        case Event::Kind::Move:
            if (!t) return true;  // a move of a pointer that is not down
            // A move after a release waits one frame, finds the touch gone and is then dropped by
            // the check above.
            if (t->phase == TouchPhase::Began || Ended(*t)) return false;
            // Moves within a frame add up: from x 10 to 14 and then 20, the delta is 4 + 6 = 10.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Moved;
            return true;
        case Event::Kind::Up:
        case Event::Kind::Cancel:
            if (!t) return true;
            if (t->phase == TouchPhase::Began || Ended(*t)) return false;
            // A Cancel carries no position, so the touch keeps its last one.
            if (e.kind == Event::Kind::Up) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
            }
            t->phase = e.kind == Event::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.id == kMousePointerId) s.mouseDown = false;
            return true;
        default:
            return true;
    }
}

void InstallHooks() {
    State& s = GetState();
    if (s.installed) return;
    // Set before the calls below, so a nested Install returns at once.
    s.installed = true;
    Engine::Get().AddHook(frame_slot::kInput, [] { Input::ProcessFrame(); });
    Engine::Get().AddResetHandler([] { GetState().Clear(); });
    InstallSdlInput();
}

}  // namespace

void Input::Install() { InstallHooks(); }

const std::vector<Touch>& Input::Touches() { return GetState().touches; }
int Input::TouchCount() { return static_cast<int>(GetState().touches.size()); }
const Touch& Input::GetTouch(int index) {
    const auto& touches = GetState().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " of " +
                                std::to_string(touches.size()) + " touches");
    }
    return touches[static_cast<size_t>(index)];
}
const Touch* Input::FindTouch(int fingerId) { return Find(GetState().touches, fingerId); }

bool Input::MultiTouchEnabled() { return GetState().multiTouch; }
// Only later presses are affected; pointers already down stay down.
void Input::SetMultiTouchEnabled(bool enabled) { GetState().multiTouch = enabled; }

bool Input::MousePresent() { return GetState().mousePresent; }
Vector2 Input::MousePosition() { return GetState().mouse; }
bool Input::GetMouseButton() { return GetState().mouseDown; }
Vector2 Input::MouseScrollDelta() { return GetState().scroll; }

bool Input::GetKeyDown(KeyCode key) { return GetState().keyDown[static_cast<int>(key)]; }
bool Input::GetKey(KeyCode key) { return GetState().keyHeld[static_cast<int>(key)]; }
bool Input::BackPressed() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }

void Input::FeedPointerDown(int pointerId, Vector2 screen) { Queue({Event::Kind::Down, pointerId, screen}); }
void Input::FeedPointerMove(int pointerId, Vector2 screen) { Queue({Event::Kind::Move, pointerId, screen}); }
void Input::FeedPointerUp(int pointerId, Vector2 screen) { Queue({Event::Kind::Up, pointerId, screen}); }
void Input::FeedPointerCancel(int pointerId) { Queue({Event::Kind::Cancel, pointerId, {}}); }
void Input::FeedMouseMove(Vector2 screen) { Queue({Event::Kind::Hover, kMousePointerId, screen}); }
void Input::FeedWheel(Vector2 screen, float notches) {
    Event e{Event::Kind::Wheel, kMousePointerId, screen};
    e.amount = notches;
    Queue(e);
}
// The 0 is a filler: the FocusLost branch never reads the id, so finger 0 is not singled out.
void Input::FeedFocusLost() { Queue({Event::Kind::FocusLost, 0, {}}); }
void Input::FeedKey(KeyCode key, bool down) {
    Event e{Event::Kind::Key, 0, {}};
    e.key = key;
    e.down = down;
    Queue(e);
}

void Input::ProcessFrame() {
    State& s = GetState();
    // Must come before the loop below, which would turn ended touches into Stationary ones that
    // are never removed. Erasing, like adding a press later, can invalidate pointers and
    // references obtained from FindTouch or GetTouch in an earlier frame.
    std::erase_if(s.touches, Ended);
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.scroll = {};
    std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);

    const double now = Time::UnscaledTime();
    // Runs before the drain, so pointer events the pinch feeds here are handled in this same
    // frame.
    s.pinch.Update(now);

    // Events that must wait keep their order; so does everything queued after them for the same pointer.
    std::deque<Event> later;
    std::unordered_set<int> waiting;
    // Runs until the queue is empty rather than for a fixed count, because the pinch can append
    // events during the loop. Each event is copied out before it is handled for the same reason.
    while (!s.queue.empty()) {
        Event e = s.queue.front();
        s.queue.pop_front();
        switch (e.kind) {
            case Event::Kind::Hover:
                s.mousePresent = true;
                // While the button is held, the cursor follows the mouse's pointer events instead.
                if (!s.mouseDown) s.mouse = e.position;
                break;
            case Event::Kind::Wheel:
                s.mousePresent = true;
                s.mouse = e.position;
                s.scroll.y += e.amount;
                if (!s.mouseDown) s.pinch.OnWheel(e.position, e.amount, now);  // queues pointer events
                break;
            case Event::Kind::Key: {
                const int k = static_cast<int>(e.key);
                // A repeated down of a held key does not count as a new press. A down and up in
                // one frame still leave keyDown set, with keyHeld false.
                if (e.down && !s.keyHeld[k]) s.keyDown[k] = true;
                s.keyHeld[k] = e.down;
                break;
            }
            case Event::Kind::FocusLost: {
                // The window will not see the releases of the pointers that are down now: cancel each, after
                // whatever of it is already queued.
                std::vector<int> down;
                for (const Touch& t : s.touches) {
                    if (!Ended(t)) down.push_back(t.fingerId);
                }
                // Presses put off to the next frame are not in touches yet, but they would begin
                // after the focus is gone, so they get a cancel queued behind them. A cancel that
                // finds no touch by then is simply used up.
                for (const Event& pending : later) {
                    if (pending.kind == Event::Kind::Down) down.push_back(pending.id);
                }
                for (int id : down) {
                    const Event cancel{Event::Kind::Cancel, id, {}};
                    if (waiting.count(id) || !ApplyPointer(s, cancel)) {
                        waiting.insert(id);
                        later.push_back(cancel);
                    }
                }
                // Refused pointers have no touch to cancel; once forgotten, their stray moves and
                // releases find no touch and do nothing.
                s.ignored.clear();
                s.pinch.Forget();
                break;
            }
            default:
                if (waiting.count(e.id) || !ApplyPointer(s, e)) {
                    waiting.insert(e.id);
                    later.push_back(e);
                }
                break;
        }
    }
    // The queue is empty here, so the assignment loses nothing, and events fed from now on line up
    // behind the ones put off.
    s.queue = std::move(later);
}

}  // namespace engine::input
