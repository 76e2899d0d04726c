/*
 * Keeps the process-wide table of component types by name, and calls registered methods on a
 * node's components by name. Registrars fill a type's fields and methods through the detail
 * functions and then hand it to Add, which stores a pointer and does not own the type. Duplicate
 * names throw std::logic_error at registration, while a message that cannot be delivered is logged
 * and reported as false.
 */
#include "engine/core/registry.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

struct RegistryState {
    // The transparent comparator lets Find look up a string_view without building a string.
    std::map<std::string, ComponentType*, std::less<>> types;
    AssetResolver resolver;
};

// Function-local: registrars in other files run during static initialisation, in no fixed order.
RegistryState& State() {
    static RegistryState* state = new RegistryState();  // never destroyed: types live for the process
    return *state;
}

bool Reserved(std::string_view name) { return name == "type" || name == "enabled"; }

}  // namespace

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& types = State().types;
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : State().types) out.push_back(type);
    return out;
}

void ComponentRegistry::Add(ComponentType& type) {
    auto& types = State().types;
    // The name becomes the key here, so it must be final before Add; the registrar runs the
    // describing callable first for that reason. On a clash emplace keeps the earlier entry, and
    // comparing pointers tells a repeated registration from two classes sharing a name.
    auto [it, added] = types.emplace(type.name, &type);
    if (added) return;
    if (it->second == &type) throw std::logic_error("the component type " + type.name + " is registered twice");
    throw std::logic_error("two component classes are named " + type.name +
                           "; give one another name with Registration::Name");
}

AssetResolver ComponentRegistry::SetAssetResolver(AssetResolver resolver) {
    // The old resolver is handed back so that a caller can restore it later.
    return std::exchange(State().resolver, std::move(resolver));
}

const AssetResolver& ComponentRegistry::GetAssetResolver() { return State().resolver; }

bool SendMessage(Node& node, std::string_view method) { return SendMessage(node, method, nullptr); }

bool SendMessage(Node& node, std::string_view method, const nlohmann::json& args) {
    // A snapshot: the method may add or remove components.
    auto components = node.Components();
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        const MethodInfo* m = c->Type().FindMethod(method);
        if (!m) continue;
        // Arguments are checked apart from the call, so a bad argument is logged here while an
        // std::invalid_argument thrown by the method itself still reaches the caller. A failed
        // check ends the search; later components are not tried.
        if (m->check) {
            try {
                m->check(args);
            } catch (const std::invalid_argument& e) {
                Debug::LogError("SendMessage " + std::string(method) + " to " + c->Describe() + ": " + e.what());
                return false;
            }
        }
        m->call(*c, args);
        return true;
    }
    Debug::LogError("SendMessage " + std::string(method) + " has no receiver on node '" + node.Path() + "'");
    return false;
}

namespace detail {

void AddField(ComponentType& type, FieldInfo field) {
    // Template reading handles these two keys itself before looking up fields, so a field with
    // such a name would never be set.
    if (Reserved(field.name)) throw std::logic_error("'" + field.name + "' is a reserved template key");
    for (const auto& f : type.fields) {
        if (f.name == field.name) throw std::logic_error(type.name + " registers the field '" + field.name + "' twice");
    }
    type.fields.push_back(std::move(field));
}

void AddMethod(ComponentType& type, MethodInfo method) {
    for (const auto& m : type.methods) {
        if (m.name == method.name)
            throw std::logic_error(type.name + " registers the method '" + method.name + "' twice");
    }
    type.methods.push_back(std::move(method));
}

void AddRecordField(RecordType& type, RecordField field) {
    if (type.FindField(field.name))
        throw std::logic_error(type.name + " registers the field '" + field.name + "' twice");
    type.fields.push_back(std::move(field));
}

void CheckArgCount(std::string_view method, const nlohmann::json& args, size_t count) {
    // Null counts as 0, 5 as 1 and [5, 6] as 2. An argument that is itself an array must be
    // wrapped, as in [[5, 6]].
    size_t given = args.is_null() ? 0 : args.is_array() ? args.size() : 1;
    if (given == count) return;
    throw std::invalid_argument(std::string(method) + " takes " + std::to_string(count) +
                                (count == 1 ? " argument" : " arguments") + ", got " + std::to_string(given));
}

// Call CheckArgCount with a count of 1 first: front() on an empty array is undefined. Both 5 and
// [5] give 5.
const nlohmann::json& FirstArg(const nlohmann::json& args) { return args.is_array() ? args.front() : args; }

}  // namespace detail

// The transforms come with every node; templates set them through the node's own keys, but references name
// them like any component ("#Panel:RectTransform").
ENGINE_REGISTER_COMPONENT(Transform, [](Registration<Transform>&) {});
ENGINE_REGISTER_COMPONENT(RectTransform, [](Registration<RectTransform>& r) { r.Base<Transform>(); });

}  // namespace engine
