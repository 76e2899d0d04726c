#pragma once
// Handlers: C++ callables stored once, at subscription, so that calling one during a send allocates
// nothing. Delegate is what the handler lists hold; EventHandler<T> makes one for a handler of event class
// T, or of any event when T is IEvent.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "events/event.h"

namespace Tolmar::EventCenter {

class Delegate {
public:
    // Equal handlers call the same function on the same owner; handlers are unregistered by equality.
    friend bool operator==(const Delegate& a, const Delegate& b);
    // Whether both are copies of one handler object.
    bool IsSameObject(const Delegate& other) const { return _id == other._id; }

    // Calls the handler with an event of class TEvent. Nothing of *this is read once the handler is
    // running, so the handler may change the list this delegate stands in.
    template <class TEvent>
    void Invoke(TEvent& evt) const {
        if (_takesAnyEvent) {
            _invoke(*this, static_cast<IEvent*>(std::addressof(evt)));
        } else if (*_argType == typeid(TEvent)) {
            _invoke(*this, std::addressof(evt));
        } else {
            ThrowInvalidCast(typeid(TEvent));
        }
    }

    // How a handler list of one event class calls this handler, worked out once when it is registered.
    enum class Fit : std::uint8_t { Exact, AnyEvent, Mismatch };
    Fit FitFor(std::type_index eventType) const {
        return _takesAnyEvent ? Fit::AnyEvent : std::type_index(*_argType) == eventType ? Fit::Exact : Fit::Mismatch;
    }
    // Gets the delegate and the event, as a pointer to the class the handler takes.
    using Thunk = void (*)(const Delegate& self, void* event);
    // What InvokeFitted calls: a handler list keeps it beside the delegate, so that a send loads the call and
    // the delegate together instead of one after the other.
    Thunk Fitted() const { return _invoke; }
    // Calls the handler with `evt` already cast to the class it takes (FitFor said which).
    void InvokeFitted(void* evt) const { _invoke(*this, evt); }
    [[noreturn]] void ThrowInvalidCast(const std::type_info& eventType) const;

protected:
    Delegate(const std::type_info& argType, Thunk invoke);
    void SetInvoke(Thunk invoke) { _invoke = invoke; }

    // A method pointer or a function pointer, kept by value.
    template <class P>
    void StoreTarget(P target) {
        static_assert(sizeof(P) <= sizeof(_target) && std::is_trivially_copyable_v<P>);
        std::memcpy(_target, &target, sizeof(P));
    }
    template <class P>
    P LoadTarget() const {
        P target;
        std::memcpy(&target, _target, sizeof(P));
        return target;
    }

    // The method's object, or the kept callable.
    void* _owner = nullptr;
    // Owns a callable that is neither a function nor a method.
    std::shared_ptr<void> _callable;

private:
    // The class the handler takes: the event class it was made for, or IEvent.
    const std::type_info* _argType;
    bool _takesAnyEvent;
    Thunk _invoke;
    alignas(void*) unsigned char _target[2 * sizeof(void*)] = {};
    std::uint64_t _id;
};

template <class T>
class EventHandler : public Delegate {
public:
    static_assert(std::is_base_of_v<IEvent, T>, "handlers take an event class, or IEvent for any event");

    // A function, or any other callable taking a T. Functions are equal by address; any other callable is
    // kept here, once, and is equal only to copies of this handler.
    template <class F>
    requires(!std::is_base_of_v<Delegate, std::remove_cvref_t<F>> && std::is_invocable_v<std::decay_t<F>&, T&>)
        EventHandler(F&& callable)
        : Delegate(typeid(T), nullptr) {
        using Callable = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Callable> && std::is_function_v<std::remove_pointer_t<Callable>>) {
            if (callable == nullptr) throw std::invalid_argument("EventHandler: the function is empty");
            StoreTarget<Callable>(callable);
            SetInvoke(&CallFunction<Callable>);
        } else {
            auto kept = std::make_shared<Callable>(std::forward<F>(callable));
            _owner = kept.get();
            _callable = std::move(kept);
            SetInvoke(&CallCallable<Callable>);
        }
    }

    // A method of `owner`; equal to every handler of the same method on the same owner.
    template <class Owner, class Method>
    requires(std::is_member_function_pointer_v<Method>&& std::is_invocable_v<Method, Owner*, T&>)
        EventHandler(Owner* owner, Method method)
        : Delegate(typeid(T), &CallMethod<Owner, Method>) {
        if (owner == nullptr || method == nullptr) throw std::invalid_argument("EventHandler: empty owner or method");
        _owner = const_cast<void*>(static_cast<const void*>(owner));
        StoreTarget<Method>(method);
    }

private:
    template <class Function>
    static void CallFunction(const Delegate& self, void* evt) {
        const auto function = static_cast<const EventHandler&>(self).template LoadTarget<Function>();
        function(*static_cast<T*>(evt));
    }
    template <class Callable>
    static void CallCallable(const Delegate& self, void* evt) {
        auto& callable = *static_cast<Callable*>(static_cast<const EventHandler&>(self)._owner);
        std::invoke(callable, *static_cast<T*>(evt));
    }
    template <class Owner, class Method>
    static void CallMethod(const Delegate& self, void* evt) {
        const auto& handler = static_cast<const EventHandler&>(self);
        const auto method = handler.template LoadTarget<Method>();
        Owner* owner = static_cast<Owner*>(handler._owner);
        std::invoke(method, owner, *static_cast<T*>(evt));
    }
};

}  // namespace Tolmar::EventCenter
