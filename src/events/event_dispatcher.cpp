/*
 * Keeps each class's handler list and its ready-made call slots in step. Register and Unregister
 * edit the handlers, then rebuild the slots and bump the version, which a running dispatch
 * compares after each handler to notice the change. The throwing helpers sit here, outside the
 * templated send that calls them.
 */
#include "events/event_dispatcher.h"

#include <algorithm>

namespace Tolmar::EventCenter {

namespace {
constexpr std::size_t kInitialListRoom = 4;
}  // namespace

void EventDispatcher::MakeSlots(HandlerList& list, std::type_index type) {
    list.slots.clear();
    // All slots are remade because they point into the handlers vector, where growth or erasure
    // moves the elements.
    for (const Delegate& handler : list.handlers)
        list.slots.push_back({handler.Fitted(), &handler, handler.FitFor(type)});
}

void EventDispatcher::Register(std::type_index type, const Delegate& action) {
    const EventClassKey key(type);
    // Class numbers are shared by all dispatchers, so the first class registered here may be
    // number 5, leaving entries 0 to 4 null.
    if (key.Number() >= _actions.size()) _actions.resize(key.Number() + 1);
    std::unique_ptr<HandlerList>& list = _actions[key.Number()];
    if (!list) {
        list = std::make_unique<HandlerList>();
        list->handlers.reserve(kInitialListRoom);
        list->slots.reserve(kInitialListRoom);
    }
    list->slots.reserve(list->handlers.size() + 1);  // so the slots cannot fail to follow the handlers
    list->handlers.push_back(action);
    MakeSlots(*list, type);
    ++list->version;
}

void EventDispatcher::Unregister(std::type_index type, const Delegate& action) {
    HandlerList* const found = Find(EventClassKey(type));
    if (found == nullptr) return;
    HandlerList& list = *found;
    auto equal = std::find(list.handlers.begin(), list.handlers.end(), action);
    if (equal == list.handlers.end()) return;
    if (list.dispatching > 0) list.retired.push_back(std::move(*equal));
    list.handlers.erase(equal);
    MakeSlots(list, type);
    ++list.version;
}

void EventSender::ThrowEmptySender() { throw std::invalid_argument("EventSender::DispatchEvent: the sender is empty"); }

void EventDispatcher::ThrowModified(const std::type_info& type) {
    throw InvalidOperationError("the handler list of " + EventTypeName(type) + " was modified during its dispatch");
}

}  // namespace Tolmar::EventCenter
