/*
 * Looks up fields and methods by name, walking from a type up its chain of registered bases, so
 * the most derived match wins and a miss gives null.
 */
#include "engine/core/component_type.h"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const ComponentType* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
    for (const ComponentType* t = this; t; t = t->base) {
        for (const auto& m : t->methods) {
            if (m.name == methodName) return &m;
        }
    }
    return nullptr;
}

}  // namespace engine
