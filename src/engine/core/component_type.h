#pragma once
// What the engine knows of each component class: its name, how to make and copy one, whether it has
// per-frame callbacks, and (once registered, see registry.h) its serialized fields and callable methods.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Object;
struct FieldContext;

struct FieldInfo {
    std::string name;
    // Sets the field from its JSON form in a template; errors throw engine::TemplateError via the context.
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
    // After a copy of a node tree: re-points a reference field at the copy of what it named (map gives the
    // copy of an original object, or null when the original lies outside the copied tree).
    std::function<void(Component& copy, const std::function<Object*(Object*)>& map)> remap;
};

struct MethodInfo {
    std::string name;
    // Calls the method with arguments given as a JSON array (empty for none).
    std::function<void(Component&, const nlohmann::json& args)> call;
    // Throws std::invalid_argument when `args` do not fit the parameters; lets a template fail early.
    std::function<void(const nlohmann::json& args)> check;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::shared_ptr<Component> (*create)() = nullptr;                 // null: not default-constructible
    std::shared_ptr<Component> (*clone)(const Component&) = nullptr;  // null: not copyable
    const ComponentType* base = nullptr;  // the registered base class whose fields and methods it inherits
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Cleared the first time an instance turns out to use the base class's empty Update/LateUpdate, so
    // later instances stay off the per-frame lists.
    mutable bool hasUpdate = true;
    mutable bool hasLateUpdate = true;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;

    template <class T>
    static ComponentType& Of();

    explicit ComponentType(std::type_index t) : type(t) {}
};

std::string SimpleTypeName(const std::type_info& type);

template <class T>
ComponentType& ComponentType::Of() {
    static ComponentType* info = [] {
        auto* t = new ComponentType(std::type_index(typeid(T)));  // lives for the process
        t->name = SimpleTypeName(typeid(T));
        if constexpr (std::is_default_constructible_v<T>) {
            t->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            t->clone = [](const Component& c) {
                return std::static_pointer_cast<Component>(std::make_shared<T>(static_cast<const T&>(c)));
            };
        }
        return t;
    }();
    return *info;
}

}  // namespace engine
