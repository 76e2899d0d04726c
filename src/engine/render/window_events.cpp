/*
 * Keeps one process-wide list of window event handlers and the window's pixel scale. Adding a
 * handler returns the id that removes it, and DispatchWindowEvent walks the sorted list until a
 * handler consumes the event.
 */
#include "engine/render/window_events.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace engine::render {

namespace {

struct Handler {
    int id;
    int order;
    WindowEventHandler fn;
};

struct State {
    std::vector<Handler> handlers;
    int nextId = 1;
    Vector2 pixelScale{1, 1};
};

State& GetState() {
    static auto* state = new State();  // never destroyed: handlers may be removed at exit
    return *state;
}

}  // namespace

int AddWindowEventHandler(WindowEventHandler handler, int order) {
    State& s = GetState();
    const int id = s.nextId++;
    s.handlers.push_back({id, order, std::move(handler)});
    // The stable sort keeps registration order among equals: ids 1, 2, 3 with orders 0, -1, 0 run
    // as 2, 1, 3.
    std::stable_sort(s.handlers.begin(), s.handlers.end(),
                     [](const Handler& a, const Handler& b) { return a.order < b.order; });
    return id;
}

void RemoveWindowEventHandler(int id) {
    std::erase_if(GetState().handlers, [id](const Handler& h) { return h.id == id; });
}

bool DispatchWindowEvent(const SDL_Event& event) {
    // A copy: a handler may add or remove handlers.
    const std::vector<Handler> handlers = GetState().handlers;
    for (const Handler& h : handlers) {
        try {
            if (h.fn(event)) return true;
        } catch (...) {
            // A handler that throws counts as not having consumed the event, so the next one still
            // gets it.
            Debug::LogException(std::current_exception(), "window event handler");
        }
    }
    return false;
}

void SetWindowPixelScale(Vector2 scale) { GetState().pixelScale = scale; }
Vector2 WindowPixelScale() { return GetState().pixelScale; }

Vector2 WindowToScreenPoint(float x, float y) {
    const Vector2 s = WindowPixelScale();
    // y is scaled first and then flipped: with a scale of 2 and a screen height of 600, y = 100
    // becomes 400.
    return {x * s.x, static_cast<float>(platform::Device::ScreenHeight()) - y * s.y};
}

}  // namespace engine::render
