/*
 * Frees the idle chains, widens the stack table and numbers classes met at run time.
 */
#include "events/event_pool.h"

namespace Tolmar::EventCenter {

void EventPool::Clear() {
    for (IEvent*& head : _idle) {
        while (head != nullptr) {
            // The link lives inside the event, so it is read before the delete.
            IEvent* next = head->_nextIdle;
            delete head;
            head = next;
        }
    }
}

void EventPool::Grow(std::size_t number) { _idle.resize(number + 1, nullptr); }

std::size_t EventPool::KeyNumber(const std::type_info& type, IEvent* evt) {
    try {
        return EventClassKey(type).Number();
    } catch (...) {
        delete evt;
        throw;
    }
}

}  // namespace Tolmar::EventCenter
