#pragma once
// UIEvent<A...>: listeners that code adds to a widget's change notification (a toggle's new value, a scroll
// view's position). Each listener runs inside a catch that logs; listeners added or removed while the event
// runs take effect the next time.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine::ui {

template <class... A>
class UIEvent {
public:
    UIEvent() = default;
    // A copy (as in a copied node tree) starts without listeners: they belong to the original's owner.
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    int AddListener(std::function<void(A...)> listener) {
        listeners_.emplace_back(next_, std::move(listener));
        return next_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(A... args) const {
        const auto listeners = listeners_;
        for (const auto& [id, fn] : listeners) {
            try {
                fn(args...);
            } catch (...) {
                Debug::LogException(std::current_exception(), "UI event listener");
            }
        }
    }

private:
    std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
    int next_ = 1;
};

}  // namespace engine::ui
