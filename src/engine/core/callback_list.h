#pragma once
// CallbackList: what a button calls when clicked. Persistent entries come from templates,
//   "onClick": [{"target": "#", "component": "MainLayer", "method": "EnterLevel", "args": [3]}]
// each a registered method on a component of the template; listeners are added by code. Invoke() calls the
// entries in order, then the listeners; each runs inside a catch that logs, and a target destroyed since is
// logged and skipped.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

class Component;
template <class V>
struct FieldCodec;

class CallbackList {
public:
    CallbackList();
    ~CallbackList();
    // A copy (as in a copied node tree) takes the persistent entries; listeners belong to the original.
    CallbackList(const CallbackList& other);
    CallbackList& operator=(const CallbackList& other);
    CallbackList(CallbackList&&) noexcept;
    CallbackList& operator=(CallbackList&&) noexcept;

    // A persistent entry calling a registered method of `target`; throws std::invalid_argument when the
    // component has no such method or the arguments do not fit it.
    void Add(Component& target, std::string_view method);
    void Add(Component& target, std::string_view method, const nlohmann::json& args);

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> listener) { return listeners_.AddListener(std::move(listener)); }
    void RemoveListener(int id) { listeners_.RemoveListener(id); }
    void RemoveAllListeners() { listeners_.RemoveAllListeners(); }

    void Invoke();

    size_t EntryCount() const;
    size_t ListenerCount() const { return listeners_.ListenerCount(); }

private:
    friend struct FieldCodec<CallbackList>;
    struct Entry;
    std::vector<Entry> entries_;
    Signal<> listeners_{"Callback listener"};
};

}  // namespace engine
