#pragma once
// Signal<A...>: listeners that code adds to a notification (a toggle's new value, a button's click, a screen
// opened on a layer, a level's end), called in the order added.
//
// Its policy: each listener runs inside a catch that logs under the signal's context, so one that throws ends
// neither the others nor the sender. (The event center, events/event_dispatcher.h, keeps the opposite policy
// for events: a failing handler stops that dispatch and its exception reaches the sender.) Listeners added or
// removed while the signal runs take effect the next time. A copy (as in a copied node tree) starts without
// listeners: they belong to the original's owner.
//
// Two ways to listen:
//   Connection c = signal.Connect(fn);   the listener lasts as long as `c` (a member of the listening object
//                                        ends it with the object); safe when the signal goes first
//   int id = signal.AddListener(fn);     the listener lasts as long as the signal, or until RemoveListener(id)

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace detail {

// The part of a signal a connection reaches: shared, so that a connection may outlive its signal.
class SignalListeners {
public:
    virtual ~SignalListeners() = default;
    virtual void Remove(int id) = 0;
};

}  // namespace detail

// Ends one listener when it is destroyed, reassigned or disconnected. Move-only; a default one holds nothing.
class [[nodiscard]] Connection {
public:
    Connection() noexcept = default;
    Connection(std::weak_ptr<detail::SignalListeners> listeners, int id) noexcept
        : listeners_(std::move(listeners)), id_(id) {}
    Connection(Connection&& other) noexcept
        : listeners_(std::move(other.listeners_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            listeners_ = std::move(other.listeners_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() noexcept {
        if (auto listeners = listeners_.lock()) listeners->Remove(id_);
        listeners_.reset();
        id_ = 0;
    }
    // The listener is still on a signal that still exists.
    bool Connected() const noexcept { return id_ != 0 && !listeners_.expired(); }

private:
    std::weak_ptr<detail::SignalListeners> listeners_;
    int id_ = 0;
};

template <class... A>
class Signal {
public:
    // `context` names the listeners in the log; it must outlive the signal (a string literal).
    explicit Signal(const char* context = "listener") : context_(context) {}
    Signal(const Signal& other) : context_(other.context_) {}
    Signal& operator=(const Signal&) { return *this; }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    // Returns an id for RemoveListener.
    int AddListener(std::function<void(A...)> listener) { return State().Add(std::move(listener)); }
    Connection Connect(std::function<void(A...)> listener) {
        const int id = State().Add(std::move(listener));
        return Connection(state_, id);
    }
    void RemoveListener(int id) {
        if (state_) state_->Remove(id);
    }
    void RemoveAllListeners() {
        if (state_) state_->entries.clear();
    }
    size_t ListenerCount() const { return state_ ? state_->entries.size() : 0; }

    // Safe when a listener destroys the signal: it runs from copies.
    void Invoke(A... args) const {
        if (!state_ || state_->entries.empty()) return;
        const char* context = context_;
        const auto entries = state_->entries;  // a listener may add or remove listeners
        for (const auto& [id, listener] : entries) {
            try {
                listener(args...);
            } catch (...) {
                Debug::LogException(std::current_exception(), context);
            }
        }
    }

    // A copy that keeps the listeners, for a sender that may be destroyed by what it calls before them.
    Signal Snapshot() const {
        Signal copy(context_);
        if (state_) copy.State().entries = state_->entries;
        return copy;
    }

private:
    struct Listeners final : detail::SignalListeners {
        std::vector<std::pair<int, std::function<void(A...)>>> entries;
        int next = 1;

        int Add(std::function<void(A...)> listener) {
            entries.emplace_back(next, std::move(listener));
            return next++;
        }
        void Remove(int id) override {
            std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
        }
    };

    // Made at the first listener: most signals (a button's, a toggle's) never get one.
    Listeners& State() {
        if (!state_) state_ = std::make_shared<Listeners>();
        return *state_;
    }

    const char* context_;
    std::shared_ptr<Listeners> state_;
};

}  // namespace engine
