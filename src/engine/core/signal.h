#pragma once
// Signal<A...>: listeners that code adds to a notification (a toggle's new value, a button's click, a screen
// opened on a layer), called in the order added. Each runs inside a catch that logs under the signal's
// context, so one that throws ends neither the others nor the sender. Listeners added or removed while the
// signal runs take effect the next time. A copy (as in a copied node tree) starts without listeners: they
// belong to the original's owner.

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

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
    int AddListener(std::function<void(A...)> listener) {
        listeners_.emplace_back(next_, std::move(listener));
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    // Safe when a listener destroys the signal: it runs from copies.
    void Invoke(A... args) const {
        if (listeners_.empty()) return;
        const char* context = context_;
        const auto listeners = listeners_;  // a listener may add or remove listeners
        for (const auto& [id, listener] : listeners) {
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
        copy.listeners_ = listeners_;
        return copy;
    }

private:
    const char* context_;
    std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
    int next_ = 1;
};

}  // namespace engine
