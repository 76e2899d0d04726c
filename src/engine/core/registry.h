#pragma once
// The component registry: every component class that templates create, or that messages and callbacks call,
// registers once, in its own .cpp, with its serialized fields and its callable methods:
//
//   ENGINE_REGISTER_COMPONENT(MainLayer, [](engine::Registration<MainLayer>& r) {
//       r.Base<LayerContent>();                               // inherits LayerContent's fields and methods
//       r.Field("_progressBar", &MainLayer::_progressBar);   // any type of field_codecs.h
//       r.Method("EnterLevel", &MainLayer::EnterLevel);       // zero or one argument
//   });
//
// A lambda at namespace scope cannot name private members; a class with private serialized fields declares
//   static void Register(engine::Registration<MainLayer>& r);
// defines it in its .cpp next to a plain ENGINE_REGISTER_COMPONENT(MainLayer).
//
// Records (plain structs used as fields) register the same way with ENGINE_REGISTER_RECORD and
// engine::RecordRegistration<R>.
//
// The registrations are static objects; the build links findscape_engine and findscape_game as whole
// archives, so a component's object file is never dropped for want of a direct reference.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/field_codecs.h"
#include "engine/core/field_context.h"

namespace engine {

class Node;

class ComponentRegistry {
public:
    // The registered type with this name ("MainLayer"), or null.
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
    // Called by the registrars; a second class with the same name, or a second registration, is a logic_error.
    static void Add(ComponentType& type);

    // The hook that turns "@bundle/asset" into an asset; the bundle system sets it. Returns the previous hook.
    static AssetResolver SetAssetResolver(AssetResolver resolver);
    static const AssetResolver& GetAssetResolver();
};

// Calls `method` on the first component of `node` whose registered type has it. `args` is a JSON array, a
// single value, or null. Logs an error and returns false when no component has the method or the arguments
// do not fit; an exception from the method itself reaches the caller.
bool SendMessage(Node& node, std::string_view method);
bool SendMessage(Node& node, std::string_view method, const nlohmann::json& args);

namespace detail {

void AddField(ComponentType& type, FieldInfo field);
void AddMethod(ComponentType& type, MethodInfo method);
void AddRecordField(RecordType& type, RecordField field);
// Throws std::invalid_argument unless `args` holds `count` arguments.
void CheckArgCount(std::string_view method, const nlohmann::json& args, size_t count);
const nlohmann::json& FirstArg(const nlohmann::json& args);

// The single argument of `method`, or std::invalid_argument naming the method.
template <class A>
A ParseArg(std::string_view method, const nlohmann::json& args) {
    try {
        return ValueCodec<A>::Parse(FirstArg(args));
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string(method) + ": " + e.what());
    }
}

template <class F>
struct MemberFn;
template <class R, class C, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberFn<R (C::*)(A...) const noexcept> : MemberFn<R (C::*)(A...)> {};

template <class Owner, class V, class C>
auto MemberReader(V C::*member) {
    return [member](Owner& owner, const nlohmann::json& j, FieldContext& ctx) {
        FieldCodec<V>::Read(owner.*member, j, ctx);
    };
}

}  // namespace detail

template <class T>
class Registration {
    static_assert(std::is_base_of_v<Component, T>, "Registration<T> is for component classes");

public:
    explicit Registration(ComponentType& type) : type_(type) {}

    // The registered class this one derives from: its fields and methods count as this class's too.
    template <class B>
    Registration& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() takes a base class of T");
        type_.base = &ComponentType::Of<B>();
        return *this;
    }

    // The name templates use; by default the class's simple name.
    Registration& Name(std::string name) {
        type_.name = std::move(name);
        return *this;
    }

    template <class V, class C>
    Registration& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        static_assert(!std::is_function_v<V>, "Field takes a data member; methods register with Method");
        FieldInfo f;
        f.name = std::move(name);
        auto read = detail::MemberReader<T>(member);
        f.read = [read](Component& c, const nlohmann::json& j, FieldContext& ctx) { read(static_cast<T&>(c), j, ctx); };
        if constexpr (FieldCodec<V>::kReferences) {
            f.remap = [member](Component& c, const RemapFn& map) {
                FieldCodec<V>::Remap(static_cast<T&>(c).*member, map);
            };
        }
        detail::AddField(type_, std::move(f));
        return *this;
    }

    // A field set through the class's setter; the value starts from the getter's.
    template <class G, class S>
    Registration& Property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        static_assert(!FieldCodec<V>::kReferences, "reference fields are data members, so copies can re-point them");
        FieldInfo f;
        f.name = std::move(name);
        f.read = [getter, setter](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            T& self = static_cast<T&>(c);
            V value = std::invoke(getter, std::as_const(self));
            FieldCodec<V>::Read(value, j, ctx);
            std::invoke(setter, self, std::move(value));
        };
        detail::AddField(type_, std::move(f));
        return *this;
    }

    // A member function with no argument or one (a number, bool, string or other plain value type); its
    // result is ignored.
    template <class F>
    Registration& Method(std::string name, F fn) {
        using Traits = detail::MemberFn<F>;
        using Args = typename Traits::Args;
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "the method must belong to the class or a base");
        static_assert(std::tuple_size_v<Args> <= 1, "methods called by name take zero or one argument");
        MethodInfo m;
        m.name = name;
        if constexpr (std::tuple_size_v<Args> == 0) {
            m.check = [name](const nlohmann::json& args) { detail::CheckArgCount(name, args, 0); };
            m.call = [fn, name](Component& c, const nlohmann::json& args) {
                detail::CheckArgCount(name, args, 0);
                (static_cast<T&>(c).*fn)();
            };
        } else {
            using A = std::remove_cvref_t<std::tuple_element_t<0, Args>>;
            static_assert(detail::HasValueCodec<A>,
                          "a method's argument must be a plain value (int, float, bool, string...)");
            m.check = [name](const nlohmann::json& args) {
                detail::CheckArgCount(name, args, 1);
                (void)detail::ParseArg<A>(name, args);
            };
            m.call = [fn, name](Component& c, const nlohmann::json& args) {
                detail::CheckArgCount(name, args, 1);
                (static_cast<T&>(c).*fn)(detail::ParseArg<A>(name, args));
            };
        }
        detail::AddMethod(type_, std::move(m));
        return *this;
    }

    ComponentType& Type() { return type_; }

private:
    ComponentType& type_;
};

template <class R>
class RecordRegistration {
public:
    explicit RecordRegistration(RecordType& type) : type_(type) {}

    template <class V, class C>
    RecordRegistration& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, R>, "the field must belong to the record or a base");
        static_assert(!std::is_function_v<V>, "Field takes a data member");
        RecordField f;
        f.name = std::move(name);
        auto read = detail::MemberReader<R>(member);
        f.read = [read](void* r, const nlohmann::json& j, FieldContext& ctx) { read(*static_cast<R*>(r), j, ctx); };
        if constexpr (FieldCodec<V>::kReferences) {
            f.remap = [member](void* r, const RemapFn& map) { FieldCodec<V>::Remap(static_cast<R*>(r)->*member, map); };
        }
        detail::AddRecordField(type_, std::move(f));
        return *this;
    }

private:
    RecordType& type_;
};

namespace detail {

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() requires requires(Registration<T>& r) { T::Register(r); }
    {
        Run([](Registration<T>& r) { T::Register(r); });
    }
    template <class F>
    explicit ComponentRegistrar(F describe) {
        Run(describe);
    }

private:
    template <class F>
    static void Run(F describe) {
        ComponentType& type = ComponentType::Of<T>();
        Registration<T> r(type);
        describe(r);
        ComponentRegistry::Add(type);
    }
};

template <class R>
struct RecordRegistrar {
    RecordRegistrar() requires requires(RecordRegistration<R>& r) { R::Register(r); }
    {
        Run([](RecordRegistration<R>& r) { R::Register(r); });
    }
    template <class F>
    explicit RecordRegistrar(F describe) {
        Run(describe);
    }

private:
    template <class F>
    static void Run(F describe) {
        RecordType& type = RecordType::Of<R>();
        if (type.registered) throw std::logic_error("the record type " + type.name + " is registered twice");
        RecordRegistration<R> r(type);
        describe(r);
        type.registered = true;
    }
};

}  // namespace detail
}  // namespace engine

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)

// ENGINE_REGISTER_COMPONENT(Type) uses Type::Register; ENGINE_REGISTER_COMPONENT(Type, describe) a callable.
#define ENGINE_REGISTER_COMPONENT(Type, ...)                                                       \
    [[maybe_unused]] static const ::engine::detail::ComponentRegistrar<Type> ENGINE_DETAIL_CONCAT( \
        engineComponentRegistrar_, __COUNTER__) {                                                  \
        __VA_ARGS__                                                                                \
    }

#define ENGINE_REGISTER_RECORD(Type, ...)                                                                              \
    [[maybe_unused]] static const ::engine::detail::RecordRegistrar<Type> ENGINE_DETAIL_CONCAT(engineRecordRegistrar_, \
                                                                                               __COUNTER__) {          \
        __VA_ARGS__                                                                                                    \
    }
