/*
 * Keeps a list of method calls bound to components, and runs them ahead of the listeners added by
 * code. Entries arrive either through Add, which checks the method and arguments at once, or from
 * template JSON, where Read stores the text and a deferred step later fills in target and method.
 * When a node tree is copied, Remap points the entries at the copied components. Invoke works on
 * snapshots and logs a failing entry instead of stopping.
 */
#include "engine/core/callback_list.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/component_type.h"
#include "engine/core/field_codecs.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

struct CallbackList::Entry {
    Ptr<Component> target;
    // Null from Read until the deferred step has found the method; Invoke reports such an entry
    // and skips it.
    const MethodInfo* method = nullptr;
    std::string component;  // the type name the entry gave, for messages
    std::string methodName;
    nlohmann::json args;
};

// Entry is incomplete in the header, so the members that create, copy or destroy the vector are
// defined here.
CallbackList::CallbackList() = default;
CallbackList::~CallbackList() = default;
CallbackList::CallbackList(const CallbackList& other) : entries_(other.entries_) {}
CallbackList& CallbackList::operator=(const CallbackList& other) {
    entries_ = other.entries_;
    // Matches the copy constructor: the assigned list ends up with no listeners, its own earlier
    // ones included.
    listeners_.RemoveAllListeners();
    return *this;
}
CallbackList::CallbackList(CallbackList&&) noexcept = default;
CallbackList& CallbackList::operator=(CallbackList&&) noexcept = default;

void CallbackList::Add(Component& target, std::string_view method) { Add(target, method, nullptr); }

void CallbackList::Add(Component& target, std::string_view method, const nlohmann::json& args) {
    const MethodInfo* m = target.Type().FindMethod(method);
    if (!m) throw std::invalid_argument(target.Type().name + " has no method '" + std::string(method) + "'");
    // Checked before the push, so a refused Add leaves the list unchanged.
    if (m->check) m->check(args);
    entries_.push_back({Ptr<Component>(&target), m, target.Type().name, std::string(method), args});
}

size_t CallbackList::EntryCount() const { return entries_.size(); }

void CallbackList::Invoke() {
    // Snapshots: a callback may change the list, or destroy what owns it.
    auto entries = entries_;
    const Signal<> listeners = listeners_.Snapshot();
    for (const Entry& e : entries) {
        std::string name = e.component + "." + e.methodName;
        Component* target = e.target.TryGet();
        if (!target || !e.method) {
            Debug::LogError("Callback " + name + ": the target is missing");
            continue;
        }
        try {
            e.method->call(*target, e.args);
        } catch (...) {
            Debug::LogException(std::current_exception(), "Callback " + name + " on " + target->Describe());
        }
    }
    listeners.Invoke();
}

void FieldCodec<CallbackList>::Read(CallbackList& out, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of callbacks, got " + detail::Shown(j));
    out.entries_.clear();
    // Sized up front because the deferred steps write to entries_[i]; `out` must stay in place and
    // keep its entries until they have run.
    out.entries_.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        if (!e.is_object()) {
            ctx.Fail("expected a callback {\"target\", \"component\", \"method\"}, got " + detail::Shown(e));
        }
        for (const auto& [key, value] : e.items()) {
            if (key != "target" && key != "component" && key != "method" && key != "args") {
                ctx.Fail("unknown key '" + key + "' in a callback");
            }
        }
        auto text = [&](const char* key) {
            // contains() comes first: operator[] on a const JSON object must not be given a
            // missing key.
            if (!e.contains(key) || !e[key].is_string() || e[key].get_ref<const std::string&>().empty()) {
                ctx.Fail(std::string("a callback needs a \"") + key + "\" string");
            }
            return e[key].get<std::string>();
        };
        std::string target = text("target");
        ctx.ReferenceText(e["target"], false);
        std::string component = text("component");
        std::string method = text("method");
        nlohmann::json args = e.contains("args") ? e["args"] : nlohmann::json();
        out.entries_[i].component = component;
        out.entries_[i].methodName = method;
        out.entries_[i].args = args;
        // Takes the texts by value, as the locals are gone when it runs. The lines after each Fail
        // rely on it not returning, since they use the pointer just tested.
        ctx.Defer([&out, i, target, component, method, args](FieldContext& c) {
            Node& node = c.ResolveNode(target);
            Component* found = FindComponentNamed(node, component);
            if (!found) c.Fail("no component " + component + " on '" + target + "'");
            const MethodInfo* m = found->Type().FindMethod(method);
            if (!m) c.Fail(component + " has no method '" + method + "'");
            if (m->check) {
                try {
                    m->check(args);
                } catch (const std::invalid_argument& error) {
                    // Passed on through the context, so bad arguments are reported like the other
                    // template errors.
                    c.Fail(error.what());
                }
            }
            out.entries_[i].target = Ptr<Component>(found);
            out.entries_[i].method = m;
        });
    }
}

void FieldCodec<CallbackList>::Remap(CallbackList& list, const RemapFn& map) {
    for (auto& e : list.entries_) {
        // The map gives null for a target outside the copied tree, and the entry then keeps the
        // original target. The method stays, as it receives the component at each call.
        if (auto* copy = dynamic_cast<Component*>(map(e.target.Raw()))) e.target = Ptr<Component>(copy);
    }
}

}  // namespace engine
