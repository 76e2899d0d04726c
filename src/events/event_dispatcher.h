#pragma once
// The event bus: handler lists keyed by exact event class, and the send that takes a pooled event, fills it
// and hands it synchronously to every handler of its class in registration order.
//
// Its policy, the opposite of engine::Signal's (engine/core/signal.h): a handler that throws stops the dispatch
// (the handlers after it do not run, the event is dropped) and the exception reaches the sender; a handler that
// subscribes or unsubscribes a handler of the class being sent ends that dispatch with an error.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

#include "events/delegate.h"
#include "events/errors.h"
#include "events/event.h"
#include "events/event_class.h"
#include "events/event_pool.h"

namespace Tolmar::EventCenter {

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The process-wide bus, made at first use and never destroyed.
    static EventDispatcher& Global();

    // Appends the handler to the list of `type`; the same handler may stand in a list more than once.
    void Register(std::type_index type, const Delegate& action);
    // Removes the first handler of `type` equal to `action`, if any.
    void Unregister(std::type_index type, const Delegate& action);

    // Runs the handlers of exactly TEvent, in order, then recycles the event. A class that never had a
    // handler here has no list: the event is dropped. A handler that changes this list makes the dispatch
    // fail with InvalidOperationError when it returns; a failing dispatch drops the event.
    template <class TEvent>
    void DoFire(std::unique_ptr<TEvent> arg);

    // The handlers registered now, over every class (for leak checks and diagnostics).
    std::size_t HandlerCount() const {
        std::size_t count = 0;
        for (const auto& list : _actions) count += list ? list->handlers.size() : 0;
        return count;
    }

private:
    friend class EventSender;

    // A handler as a dispatch calls it: resolved once, at registration, for the list's class.
    struct Slot {
        Delegate::Thunk invoke;  // handler->Fitted()
        const Delegate* handler;
        Delegate::Fit fit;
    };

    struct HandlerList {
        std::vector<Delegate> handlers;
        // One slot per handler, in order; remade whenever the handlers change.
        std::vector<Slot> slots;
        // Bumped by every change, so a dispatch can tell that its list changed under it.
        std::uint64_t version = 0;
        int dispatching = 0;
        // Handlers removed while the list is being dispatched, kept alive until the dispatch ends: one of
        // them may be the handler that is running.
        std::vector<Delegate> retired;
    };

    // Counts a dispatch of a list in progress, even when a handler fails.
    class DispatchScope {
    public:
        explicit DispatchScope(HandlerList& list) : _list(list) { ++_list.dispatching; }
        ~DispatchScope() {
            if (--_list.dispatching == 0) _list.retired.clear();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        HandlerList& _list;
    };

    // The one pool shared by all dispatchers; only the send takes events from it.
    static EventPool& Pool();
    // The global bus and the shared pool live to the end of the process: nothing clears them, and objects
    // destroyed during shutdown may still unsubscribe.
    struct StaticParts;
    static StaticParts& Statics();
    static void MakeSlots(HandlerList& list, std::type_index type);
    [[noreturn]] static void ThrowModified(const std::type_info& type);

    HandlerList* Find(std::size_t number) const { return number < _actions.size() ? _actions[number].get() : nullptr; }
    HandlerList* Find(const EventClassKey& key) const { return Find(key.Number()); }

    // Runs the handlers of exactly TEvent, whose class number is `number`, over `evt`. False when the class
    // has no list.
    template <class TEvent>
    bool Run(TEvent& evt, std::size_t number);

    // By class number; null for a class that never had a handler here. Each list is held by pointer, so it
    // stays where it is while handlers register for other classes.
    std::vector<std::unique_ptr<HandlerList>> _actions;
};

struct EventDispatcher::StaticParts {
    EventPool pool;
    EventDispatcher global;
};

inline EventDispatcher::StaticParts& EventDispatcher::Statics() {
    static StaticParts* statics = new StaticParts();
    return *statics;
}

inline EventDispatcher& EventDispatcher::Global() { return Statics().global; }

inline EventPool& EventDispatcher::Pool() { return Statics().pool; }

// What sends events; its events go out on its Dispatcher.
class IEventSender {
public:
    virtual ~IEventSender() = default;
    virtual EventDispatcher& Dispatcher() const = 0;
};

class EventSender {
public:
    EventSender() = delete;

    // Sends an event of class TEvent with the values (none to seven) on the sender's dispatcher. Pass
    // `Witness<TEvent>::_` as the witness. An empty sender fails before anything is taken from the pool.
    template <class TEvent, class... TParams>
    static void DispatchEvent(const IEventSender* sender, TEvent* witness, TParams&&... params) {
        if (sender == nullptr) ThrowEmptySender();
        (void)witness;
        EventDispatcher& dispatcher = sender->Dispatcher();
        EventPool& pool = EventDispatcher::Pool();
        // Looked up once: the pool's stacks and the handler lists are both indexed by it.
        const std::size_t number = EventClassKey::Of<TEvent>().Number();
        // DoFire's work without the unique_ptr: the event is ours until it goes back to the pool.
        TEvent* evt = pool.Take<TEvent>(number);
        bool ran;
        try {
            evt->Initialize(std::forward<TParams>(params)...);
            ran = dispatcher.Run(*evt, number);
        } catch (...) {
            delete evt;  // a failing dispatch drops the event
            throw;
        }
        if (!ran) [[unlikely]] {
            delete evt;  // a class without handlers here drops it, as DoFire does
            return;
        }
        pool.PutTaken(evt, number);
    }

private:
    [[noreturn]] static void ThrowEmptySender();
};

template <class TEvent>
bool EventDispatcher::Run(TEvent& evt, std::size_t number) {
    HandlerList* const found = Find(number);
    if (found == nullptr) return false;
    HandlerList& list = *found;
    DispatchScope scope(list);
    const std::uint64_t version = list.version;
    void* const exact = std::addressof(evt);
    void* const any = static_cast<IEvent*>(std::addressof(evt));
    // The slots stay where they are while the version does: a handler that changes the list ends the loop
    // before they are read again. (A nested send of this class only reads them.)
    const Slot* const end = list.slots.data() + list.slots.size();
    for (const Slot* slot = list.slots.data(); slot != end; ++slot) {
        if (slot->fit == Delegate::Fit::Mismatch) [[unlikely]]
            slot->handler->ThrowInvalidCast(typeid(TEvent));
        slot->invoke(*slot->handler, slot->fit == Delegate::Fit::AnyEvent ? any : exact);
        if (list.version != version) [[unlikely]]
            ThrowModified(typeid(TEvent));
    }
    return true;
}

template <class TEvent>
void EventDispatcher::DoFire(std::unique_ptr<TEvent> arg) {
    if (!arg) throw std::invalid_argument("EventDispatcher::DoFire: the event is empty");
    if (!Run(*arg, EventClassKey::Of<TEvent>().Number())) return;
    Pool().Recycle(std::move(arg));
}

}  // namespace Tolmar::EventCenter
