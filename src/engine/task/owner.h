#pragma once
// The object a coroutine belongs to: the class of a member coroutine, or the object a free coroutine takes as
// its first parameter. C++ hands a promise's constructor the coroutine's parameters (the object first for a
// member), so the promise keeps a weak handle on it and checks it every time the coroutine resumes.

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine::detail {

class TaskOwner {
public:
    TaskOwner() = default;
    // An object not held by a shared_ptr (on the stack, or still being built) cannot be watched: no check.
    explicit TaskOwner(const Object& object) : ref_(object.weak_from_this()), type_(&typeid(object)) {
        if (!ref_.expired()) raw_ = &object;
    }

    bool Watching() const { return raw_ != nullptr; }
    bool Alive() const { return !raw_ || (!ref_.expired() && !raw_->IsDestroyed()); }
    // Throws MissingReferenceError naming the owner's type once it is destroyed or freed.
    void ThrowIfGone() const {
        if (!Alive()) ThrowGone();
    }

private:
    [[noreturn]] void ThrowGone() const;

    std::weak_ptr<const Object> ref_;
    const Object* raw_ = nullptr;
    const std::type_info* type_ = nullptr;
};

template <class T>
concept CompleteType = requires {
    sizeof(T);
};

template <class T>
constexpr bool IsOwnerReference() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_class_v<U> && CompleteType<U>) {
        return std::is_base_of_v<Object, U>;
    } else {
        return false;
    }
}

template <class T>
constexpr bool IsOwnerPointer() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<U>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_class_v<Pointee> && CompleteType<Pointee>) {
            return std::is_base_of_v<Object, Pointee>;
        } else {
            return false;
        }
    } else {
        return false;
    }
}

// The owner among a coroutine's parameters, as a promise constructor receives them.
inline TaskOwner OwnerOf() { return {}; }

template <class First, class... Rest>
TaskOwner OwnerOf(First& first, Rest&... /*rest*/) {
    if constexpr (IsOwnerReference<First>()) {
        return TaskOwner(static_cast<const Object&>(first));
    } else if constexpr (IsOwnerPointer<First>()) {
        return first ? TaskOwner(static_cast<const Object&>(*first)) : TaskOwner();
    } else {
        return {};
    }
}

}  // namespace engine::detail
