#pragma once
// Idle events, one stack per exact event class, so that steady sends reuse instances instead of making
// new ones. The pool owns the idle events; an event taken out belongs to whoever took it.

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "events/event.h"
#include "events/event_class.h"

namespace Tolmar::EventCenter {

class EventPool {
public:
    EventPool() = default;
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    // Drops all idle events of all classes.
    void Clear() { _recycler.clear(); }

    // The most recently recycled idle event of exactly `type`, or null.
    std::unique_ptr<IEvent> Get(std::type_index type) { return Pop(EventClassKey(type)); }

    // An idle T, or a new one.
    template <class T>
    std::unique_ptr<T> GetOrCreate() {
        static_assert(std::is_base_of_v<IEvent, T>);
        if (std::unique_ptr<IEvent> idle = Pop(EventClassKey::Of<T>())) {
            // The stack holds events of exactly T; IEvent is a virtual base, so go through the whole object.
            return std::unique_ptr<T>(static_cast<T*>(dynamic_cast<void*>(idle.release())));
        }
        return std::make_unique<T>();
    }

    // An idle or new TEvent, initialised with the values. The witness only names the class.
    template <class TEvent, class... TParams>
    std::unique_ptr<TEvent> Get(TEvent* /*witness*/, TParams&&... params) {
        std::unique_ptr<TEvent> evt = GetOrCreate<TEvent>();
        evt->Initialize(std::forward<TParams>(params)...);
        return evt;
    }

    // Releases the event and pushes it on the stack of its runtime class. Does not check whether the event
    // is already on a stack.
    template <class T>
    void Recycle(std::unique_ptr<T> evt) {
        if (!evt) throw std::invalid_argument("EventPool::Recycle: the event is empty");
        const std::type_info& type = typeid(*evt);
        // A send recycles an event of exactly the class it names, whose key is at hand.
        if (type == typeid(T)) {
            Push(EventClassKey::Of<T>(), std::move(evt));
        } else {
            Push(EventClassKey(type), std::move(evt));
        }
    }

private:
    using Stack = std::vector<std::unique_ptr<IEvent>>;

    std::unique_ptr<IEvent> Pop(const EventClassKey& key);
    void Push(const EventClassKey& key, std::unique_ptr<IEvent> evt);

    // By class number; a class's stack gets its room when its first event is recycled.
    std::vector<Stack> _recycler;
};

}  // namespace Tolmar::EventCenter
