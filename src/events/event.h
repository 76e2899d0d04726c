#pragma once
// The event class family. A concrete event derives from one EventBase<...>, has a public parameterless
// constructor (the pool makes instances through it) and names its values with read-only properties that
// return Field1 ... Field7.

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "engine/core/time.h"

namespace Tolmar::EventCenter {

class EventPool;

class IEvent {
public:
    IEvent() = default;
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;
    virtual ~IEvent() = default;

    // Called when the event goes back to the pool.
    virtual void Release() = 0;

private:
    friend class EventPool;
    // The next idle event of the same class while this one is in the pool.
    IEvent* _nextIdle = nullptr;
};

// Prepares an event with the given values (none for IEventBase<>).
template <class... Ts>
class IEventBase : public virtual IEvent {
public:
    virtual void Initialize(const Ts&... params) = 0;
};

// A read-only view of an event. IReadonlyEvent<> only marks it; IReadonlyEvent<T1, ...> holds the values
// and lets everyone read them, while only EventBase writes them. (The readers are not virtual: C++ cannot
// declare a virtual Field3 only for views of three or more values, and no caller needs the indirection.)
template <class... Ts>
class IReadonlyEvent;

template <>
class IReadonlyEvent<> : public virtual IEvent {};

template <class... Ts>
class IReadonlyEvent : public IReadonlyEvent<> {
public:
    static_assert(sizeof...(Ts) <= 7, "an event carries at most seven values");

    const auto& Field1() const requires(sizeof...(Ts) >= 1) { return std::get<0>(_fields); }
    const auto& Field2() const requires(sizeof...(Ts) >= 2) { return std::get<1>(_fields); }
    const auto& Field3() const requires(sizeof...(Ts) >= 3) { return std::get<2>(_fields); }
    const auto& Field4() const requires(sizeof...(Ts) >= 4) { return std::get<3>(_fields); }
    const auto& Field5() const requires(sizeof...(Ts) >= 5) { return std::get<4>(_fields); }
    const auto& Field6() const requires(sizeof...(Ts) >= 6) { return std::get<5>(_fields); }
    const auto& Field7() const requires(sizeof...(Ts) >= 7) { return std::get<6>(_fields); }

private:
    template <class...>
    friend class EventBase;
    // Value-initialised: a fresh event reads zero, false and empty until its first Initialize.
    std::tuple<Ts...> _fields{};
};

// The base of every event.
class Event : public virtual IEvent {
public:
    // The platform's millisecond tick count (it wraps) when the event was last initialised.
    int32_t Timestamp() const { return _timestamp; }
    // Inline: every send stamps the event, so the clock read is all it costs.
    void Initialize() { _timestamp = engine::Time::TickCount(); }
    // Clears nothing: a pooled event keeps its values until its next Initialize.
    void Release() override {}

private:
    int32_t _timestamp = 0;
};

template <class... Ts>
class EventBase : public Event, public IEventBase<Ts...>, public IReadonlyEvent<Ts...> {
public:
    // Stamps Timestamp, then writes Field1 ... FieldN in order. Assigning into the held values lets a
    // reused event keep, for example, a string's buffer.
    void Initialize(const Ts&... params) final {
        Event::Initialize();
        if constexpr (sizeof...(Ts) > 0) {
            std::apply([&](Ts&... fields) { ((fields = params), ...); }, this->_fields);
        }
    }
};

// Names an event class in a send: `Witness<E>::_` is a null E*; only its type is ever used.
template <class E>
struct Witness {
    static constexpr E* _ = nullptr;
};

}  // namespace Tolmar::EventCenter
