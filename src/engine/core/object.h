#pragma once
// Object, the base of every engine object (nodes, components, assets), and Ptr<T>, the weak handle that
// everything but an object's owner holds.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/errors.h"

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    // A copy is a new object: it gets its own id and is never born destroyed.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t InstanceId() const { return id_; }

    // True once the object's destruction has taken effect.
    bool IsDestroyed() const { return destroyed_; }

    // Nodes and components are destroyed at the end of the current frame; other objects at once.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);

    // The simple class name of the object's runtime type ("AudioManager").
    std::string TypeName() const;

protected:
    // Called by Destroy/DestroyImmediate; nodes and components override it with their teardown.
    virtual void DestroyNow();
    virtual void ScheduleDestroy();
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class Engine;
    std::string name_;
    uint64_t id_;
    bool destroyed_ = false;

protected:
    bool destroyPending_ = false;
};

// The simple (unqualified, demangled) name of a type.
std::string SimpleTypeName(const std::type_info& type);

// A weak handle on an engine object. It never keeps the object alive; IsNull() is true once the object was
// destroyed or freed, and reaching through a null handle throws MissingReferenceError.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}                                                       // NOLINT
    Ptr(const std::shared_ptr<T>& object) : ref_(object), raw_(object.get()) {}  // NOLINT
    Ptr(T* object) {  // NOLINT: a raw object pointer converts, as a handle is what callers store
        if (object) {
            auto shared = std::static_pointer_cast<T>(SharedOf(object));
            ref_ = shared;
            raw_ = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& other) : ref_(other.Weak()), raw_(other.Raw()) {}  // NOLINT

    bool IsNull() const { return raw_ == nullptr || ref_.expired() || raw_->IsDestroyed(); }
    explicit operator bool() const { return !IsNull(); }

    T* Get() const {
        if (IsNull()) throw MissingReferenceError(MissingMessage());
        return raw_;
    }
    // The object or nullptr, without throwing.
    T* TryGet() const { return IsNull() ? nullptr : raw_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    std::shared_ptr<T> Lock() const { return IsNull() ? nullptr : ref_.lock(); }

    template <class U>
    Ptr<U> As() const {
        U* cast = dynamic_cast<U*>(TryGet());
        if (!cast) return {};
        return Ptr<U>(std::shared_ptr<U>(ref_.lock(), cast));
    }

    void Reset() {
        ref_.reset();
        raw_ = nullptr;
    }

    const std::weak_ptr<T>& Weak() const { return ref_; }
    // The pointer the handle was made from, whether or not the object still lives; for identity only.
    T* Raw() const { return raw_; }

    template <class U>
    bool operator==(const Ptr<U>& o) const {
        return static_cast<const void*>(raw_) == static_cast<const void*>(o.Raw());
    }
    bool operator==(std::nullptr_t) const { return IsNull(); }

private:
    static std::shared_ptr<Object> SharedOf(T* object) {
        auto shared = static_cast<Object*>(object)->weak_from_this().lock();
        if (!shared) throw MissingReferenceError("an object not owned by a shared_ptr cannot have a handle");
        return shared;
    }
    std::string MissingMessage() const {
        return std::string("The object of type '") + SimpleTypeName(typeid(T)) +
               "' has been destroyed but you are still trying to access it.";
    }

    std::weak_ptr<T> ref_;
    T* raw_ = nullptr;
};

}  // namespace engine
