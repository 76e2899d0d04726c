/*
 * Stores idle events in one stack per class number, handing out the last one returned first.
 * Ownership moves in with a push and out with a pop.
 */
#include "events/event_pool.h"

namespace Tolmar::EventCenter {

namespace {
constexpr std::size_t kInitialStackRoom = 4;
}

std::unique_ptr<IEvent> EventPool::Pop(const EventClassKey& key) {
    // A class numbered after the last growth has no stack yet.
    if (key.Number() >= _recycler.size()) return nullptr;
    Stack& stack = _recycler[key.Number()];
    if (stack.empty()) return nullptr;
    std::unique_ptr<IEvent> evt = std::move(stack.back());
    stack.pop_back();
    return evt;
}

void EventPool::Push(const EventClassKey& key, std::unique_ptr<IEvent> evt) {
    // Released first: nothing it might do can move the stack under us.
    evt->Release();
    if (key.Number() >= _recycler.size()) _recycler.resize(key.Number() + 1);
    Stack& stack = _recycler[key.Number()];
    // Zero capacity marks a stack never used before.
    if (stack.capacity() == 0) stack.reserve(kInitialStackRoom);
    stack.push_back(std::move(evt));
}

}  // namespace Tolmar::EventCenter
