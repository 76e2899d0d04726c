#pragma once
// How serialized fields are read from their JSON form in a template, and how reference fields are re-pointed
// when a node tree is copied.
//
//   numbers, bools, strings      3, 2.5, true, "text"
//   Vector2 / Vector3            [x, y(, z)] or {"x": .., "y": .., "z": ..}
//   Color                        "#RRGGBB" or "#RRGGBBAA"
//   enumerations                 "MemberName", given an EnumNames<E> specialisation (registration.h)
//   std::vector<T>               [ ... ] of any of these
//   records                      {"field": ..} for a plain struct registered with ENGINE_REGISTER_RECORD
//   Ptr<Node>                    "#" (the root) or "#Panel/Ok" (a path from the root)
//   Ptr<SomeComponent>           "#Panel/Ok:Button" (by registered type name) or "#Panel/Ok" (the first that fits)
//   Ptr<Asset>, shared_ptr<Asset> "@bundle/asset", through the asset hook
//   CallbackList                 see callback_list.h
// null clears any reference. Raw pointers are not fields: references are Ptr<T>, so copies can re-point them.

#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/field_context.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registration.h"

namespace engine {

class Node;

// A plain struct read from a JSON object by field name; filled by ENGINE_REGISTER_RECORD (registry.h).
struct RecordField {
    std::string name;
    std::function<void(void* record, const nlohmann::json&, FieldContext&)> read;
    std::function<void(void* record, const RemapFn&)> remap;  // null when the field holds no references
};

struct RecordType {
    std::string name;
    std::vector<RecordField> fields;
    bool registered = false;

    const RecordField* FindField(std::string_view fieldName) const;

    template <class R>
    static RecordType& Of() {
        static RecordType* type = [] {
            auto* t = new RecordType;  // lives for the process, like ComponentType
            t->name = SimpleTypeName(typeid(R));
            return t;
        }();
        return *type;
    }
};

namespace detail {

template <class>
inline constexpr bool kAlwaysFalse = false;

// A short rendering of a JSON value for messages.
std::string Shown(const nlohmann::json& value);
// Throws std::invalid_argument "expected <what>, got <value>".
[[noreturn]] void BadValue(std::string_view expected, const nlohmann::json& got);

bool ParseBool(const nlohmann::json& value);
double ParseNumber(const nlohmann::json& value);
std::string ParseString(const nlohmann::json& value);
Vector2 ParseVector2(const nlohmann::json& value);
Vector3 ParseVector3(const nlohmann::json& value, float defaultZ = 0);
Color ParseColor(const nlohmann::json& value);
[[noreturn]] void UnknownEnumMember(std::string_view enumName, const nlohmann::json& value,
                                    const std::vector<std::string_view>& members);

void ReadRecord(void* record, const RecordType& type, const nlohmann::json& value, FieldContext& ctx);
void RemapRecord(void* record, const RecordType& type, const RemapFn& map);

}  // namespace detail

// Plain values: Parse throws std::invalid_argument, which readers turn into a TemplateError with the location.
template <class V>
struct ValueCodec {};

template <>
struct ValueCodec<bool> {
    static bool Parse(const nlohmann::json& j) { return detail::ParseBool(j); }
};

template <std::integral V>
requires(!std::same_as<V, bool>) struct ValueCodec<V> {
    static V Parse(const nlohmann::json& j) {
        if (j.is_number_unsigned()) {
            if (auto u = j.get<uint64_t>(); std::in_range<V>(u)) return static_cast<V>(u);
        } else if (j.is_number_integer()) {
            if (auto s = j.get<int64_t>(); std::in_range<V>(s)) return static_cast<V>(s);
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (std::trunc(d) != d) detail::BadValue("an integer", j);
            if (d >= static_cast<double>(std::numeric_limits<V>::min()) &&
                d < static_cast<double>(std::numeric_limits<V>::max()) + 1.0) {
                return static_cast<V>(d);
            }
        } else {
            detail::BadValue("an integer", j);
        }
        throw std::invalid_argument("the number " + detail::Shown(j) + " is out of range");
    }
};

template <std::floating_point V>
struct ValueCodec<V> {
    static V Parse(const nlohmann::json& j) {
        double d = detail::ParseNumber(j);
        auto v = static_cast<V>(d);
        if (!std::isfinite(v)) throw std::invalid_argument("the number " + detail::Shown(j) + " is out of range");
        return v;
    }
};

template <>
struct ValueCodec<std::string> {
    static std::string Parse(const nlohmann::json& j) { return detail::ParseString(j); }
};
template <>
struct ValueCodec<Vector2> {
    static Vector2 Parse(const nlohmann::json& j) { return detail::ParseVector2(j); }
};
template <>
struct ValueCodec<Vector3> {
    static Vector3 Parse(const nlohmann::json& j) { return detail::ParseVector3(j); }
};
template <>
struct ValueCodec<Color> {
    static Color Parse(const nlohmann::json& j) { return detail::ParseColor(j); }
};

template <class E>
requires std::is_enum_v<E>
struct ValueCodec<E> {
    static E Parse(const nlohmann::json& j) {
        static_assert(
            requires { EnumNames<E>::members; },
            "an enumeration field needs its member names: specialise engine::EnumNames<E>");
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            for (const auto& [name, value] : EnumNames<E>::members) {
                if (name == text) return value;
            }
        }
        std::vector<std::string_view> names;
        for (const auto& member : EnumNames<E>::members) names.push_back(member.first);
        detail::UnknownEnumMember(SimpleTypeName(typeid(E)), j, names);
    }
};

namespace detail {
template <class V>
concept HasValueCodec = requires(const nlohmann::json& j) {
    { ValueCodec<V>::Parse(j) } -> std::same_as<V>;
};
}  // namespace detail

// Every field type has a FieldCodec: Read sets the field (references wait until the tree is complete);
// kReferences says whether Remap has anything to re-point after a copy.
template <class V>
struct FieldCodec {
    static constexpr bool kReferences = !detail::HasValueCodec<V>;  // a record may hold references

    static void Read(V& out, const nlohmann::json& j, FieldContext& ctx) {
        if constexpr (detail::HasValueCodec<V>) {
            try {
                out = ValueCodec<V>::Parse(j);
            } catch (const std::invalid_argument& e) {
                ctx.Fail(e.what());
            }
        } else {
            static_assert(std::is_class_v<V> && std::is_default_constructible_v<V>, "no codec for this field type");
            detail::ReadRecord(&out, RecordType::Of<V>(), j, ctx);
        }
    }

    static void Remap(V& value, const RemapFn& map) {
        if constexpr (kReferences) detail::RemapRecord(&value, RecordType::Of<V>(), map);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool kReferences = FieldCodec<T>::kReferences;

    static void Read(std::vector<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list, got " + detail::Shown(j));
        // Sized once: references resolved later point into these elements.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldCodec<bool>::Read(b, j[i], ctx);
                out[i] = b;
            } else {
                FieldCodec<T>::Read(out[i], j[i], ctx);
            }
        }
    }

    static void Remap(std::vector<T>& values, const RemapFn& map) {
        if constexpr (kReferences) {
            for (auto& v : values) FieldCodec<T>::Remap(v, map);
        }
    }
};

namespace detail {

template <class T>
std::shared_ptr<T> ReadAsset(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 || j.get_ref<const std::string&>()[0] != '@') {
        ctx.Fail("expected an asset reference \"@bundle/asset\", got " + Shown(j));
    }
    const auto& text = j.get_ref<const std::string&>();
    std::string wanted = SimpleTypeName(typeid(T));
    std::shared_ptr<Object> asset = ctx.ResolveAsset(typeid(T), wanted, text);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) ctx.Fail("asset '" + text + "' is a " + asset->TypeName() + ", not a " + wanted);
    return typed;
}

}  // namespace detail

template <class T>
struct FieldCodec<Ptr<T>> {
    static_assert(std::is_base_of_v<Object, T>, "Ptr fields name engine objects");
    static constexpr bool kReferences = true;

    static void Read(Ptr<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if constexpr (std::is_same_v<T, Node>) {
            std::string ref = ctx.ReferenceText(j, false);
            ctx.Defer([&out, ref](FieldContext& c) { out = Ptr<Node>(&c.ResolveNode(ref)); });
        } else if constexpr (std::is_base_of_v<Component, T>) {
            std::string ref = ctx.ReferenceText(j, true);
            ctx.Defer([&out, ref](FieldContext& c) {
                Component& found = c.ResolveComponent(ref, SimpleTypeName(typeid(T)),
                                                      [](Component& x) { return dynamic_cast<T*>(&x) != nullptr; });
                out = Ptr<T>(dynamic_cast<T*>(&found));
            });
        } else {
            out = Ptr<T>(detail::ReadAsset<T>(j, ctx));
        }
    }

    static void Remap(Ptr<T>& ref, const RemapFn& map) {
        if (Object* copy = map(ref.Raw())) {
            if (auto* typed = dynamic_cast<T*>(copy)) ref = Ptr<T>(typed);
        }
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static_assert(std::is_base_of_v<Object, T> && !std::is_base_of_v<Component, T> && !std::is_same_v<T, Node>,
                  "shared_ptr fields hold assets; nodes and components are referenced with Ptr<T>");
    static constexpr bool kReferences = false;  // assets never lie inside a copied tree

    static void Read(std::shared_ptr<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        out = detail::ReadAsset<T>(j, ctx);
    }
    static void Remap(std::shared_ptr<T>&, const RemapFn&) {}
};

template <class T>
struct FieldCodec<T*> {
    static_assert(detail::kAlwaysFalse<T>, "raw pointers cannot be fields: hold references as engine::Ptr<T>");
};

template <>
struct FieldCodec<CallbackList> {
    static constexpr bool kReferences = true;
    static void Read(CallbackList& out, const nlohmann::json& j, FieldContext& ctx);
    static void Remap(CallbackList& list, const RemapFn& map);
};

}  // namespace engine
