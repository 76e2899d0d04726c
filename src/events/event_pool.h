#pragma once
// Idle events, one stack per exact event class, so that steady sends reuse instances instead of making
// new ones. The pool owns the idle events; an event taken out belongs to whoever took it. Each stack is an
// intrusive list through the idle events themselves, so taking and putting back touch no other memory.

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
    ~EventPool() { Clear(); }

    // Drops all idle events of all classes.
    void Clear();

    // The most recently recycled idle event of exactly `type`, or null.
    std::unique_ptr<IEvent> Get(std::type_index type) {
        return std::unique_ptr<IEvent>(Pop(EventClassKey(type).Number()));
    }

    // An idle T, or a new one.
    template <class T>
    std::unique_ptr<T> GetOrCreate() {
        return std::unique_ptr<T>(Take<T>());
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
        Put(evt.release());
    }

    // The send's own forms, without the unique_ptr: Take gives an idle or new T that the caller owns until
    // it Puts it back (or deletes it); Put takes ownership.
    template <class T>
    T* Take() {
        return Take<T>(EventClassKey::Of<T>().Number());
    }
    // Take with T's class number at hand.
    template <class T>
    T* Take(std::size_t number) {
        static_assert(std::is_base_of_v<IEvent, T>);
        if (IEvent* idle = Pop(number)) [[likely]] {
            // The stack holds events of exactly T; IEvent is a virtual base, so go through the whole object.
            return static_cast<T*>(dynamic_cast<void*>(idle));
        }
        return new T();
    }
    template <class T>
    void Put(T* evt) {
        const std::type_info& type = typeid(*evt);
        // A send puts back an event of exactly the class it names, whose key is at hand.
        Push(type == typeid(T) ? EventClassKey::Of<T>().Number() : KeyNumber(type, evt), evt);
    }

    // Put for an event that Take<T> gave, with T's class number: its class is exactly T, so the runtime check
    // is not needed.
    template <class T>
    void PutTaken(T* evt, std::size_t number) {
        Push(number, evt);
    }

private:
    IEvent* Pop(std::size_t number) {
        if (number >= _idle.size()) return nullptr;
        IEvent* evt = _idle[number];
        if (evt != nullptr) {
            _idle[number] = evt->_nextIdle;
            evt->_nextIdle = nullptr;
        }
        return evt;
    }
    void Push(std::size_t number, IEvent* evt) {
        // Released first: nothing it might do can change the stack under us.
        try {
            evt->Release();
            if (number >= _idle.size()) Grow(number);
        } catch (...) {
            delete evt;
            throw;
        }
        evt->_nextIdle = _idle[number];
        _idle[number] = evt;
    }
    void Grow(std::size_t number);
    // The key of a class met at run time; deletes the event when it cannot be made.
    static std::size_t KeyNumber(const std::type_info& type, IEvent* evt);

    // The newest idle event of each class, by class number; null for none.
    std::vector<IEvent*> _idle;
};

}  // namespace Tolmar::EventCenter
