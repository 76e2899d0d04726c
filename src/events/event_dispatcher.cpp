/*
 * Keeps the handler lists that sends run over, indexed by class number. Registering and
 * unregistering both bump the list's version, which a running dispatch compares after each handler
 * to detect a change. The bus and the pool are created together on first use.
 */
#include "events/event_dispatcher.h"

#include <algorithm>

namespace Tolmar::EventCenter {

namespace {
constexpr std::size_t kInitialListRoom = 4;

// The global bus and the shared pool live to the end of the process: nothing clears them, and objects
// destroyed during shutdown may still unsubscribe.
struct EventCenterStatics {
    EventPool pool;
    EventDispatcher global;
};

EventCenterStatics& Statics() {
    static EventCenterStatics* statics = new EventCenterStatics();
    return *statics;
}
}  // namespace

EventDispatcher& EventDispatcher::Global() {
    return Statics().global;
}

EventPool& EventDispatcher::Pool() {
    return Statics().pool;
}

void EventDispatcher::Register(std::type_index type, const Delegate& action) {
    const EventClassKey key(type);
    // Numbers are shared by all dispatchers, so this one may have to grow by several empty entries
    // at once.
    if (key.Number() >= _actions.size()) _actions.resize(key.Number() + 1);
    std::unique_ptr<HandlerList>& list = _actions[key.Number()];
    if (!list) {
        list = std::make_unique<HandlerList>();
        list->handlers.reserve(kInitialListRoom);
    }
    list->handlers.push_back(action);
    ++list->version;
}

void EventDispatcher::Unregister(std::type_index type, const Delegate& action) {
    HandlerList* const found = Find(EventClassKey(type));
    if (found == nullptr) return;
    HandlerList& list = *found;
    // Only the first match goes, so a handler registered twice still runs once per send.
    auto equal = std::find(list.handlers.begin(), list.handlers.end(), action);
    if (equal == list.handlers.end()) return;
    // Moving the delegate out keeps its callable alive through the erase, as it may be the one now
    // running; the outermost dispatch clears it.
    if (list.dispatching > 0) list.retired.push_back(std::move(*equal));
    list.handlers.erase(equal);
    ++list.version;
}

void EventDispatcher::ThrowModified(const std::type_info& type) {
    throw InvalidOperationError("the handler list of " + EventTypeName(type) +
                                " was modified during its dispatch");
}

}  // namespace Tolmar::EventCenter
