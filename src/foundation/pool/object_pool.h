#pragma once
// Pools of plain reusable objects: one stack per type. A handed-out object belongs to the caller (a
// unique_ptr) until it is recycled.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace App::Pool {

class IReusable {
public:
    virtual ~IReusable() = default;
    virtual void OnActive() = 0;   // handed out
    virtual void OnRecycle() = 0;  // returned
    virtual void Destroy() = 0;    // discarded by its pool
};

// A runtime type a pool can serve: its name, identity, and a maker that exists only for classes that
// implement IReusable and have a parameterless constructor.
struct ReusableType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<IReusable>()> create;

    template <class T>
    static ReusableType Of() {
        ReusableType t{engine::SimpleTypeName(typeid(T)), std::type_index(typeid(T)), nullptr};
        if constexpr (std::is_class_v<T> && std::is_base_of_v<IReusable, T> && std::is_default_constructible_v<T>) {
            t.create = [] { return std::unique_ptr<IReusable>(std::make_unique<T>()); };
            Remember(t);
        }
        return t;
    }
    // The type of an object known only at run time (a derived object returned through its base): the
    // poolable type it was named as anywhere in this run, or, never named so, a type whose pool can take it
    // back and hand it out again but cannot make a new one (the language cannot make a type from its name).
    static ReusableType OfObject(const IReusable& object);

private:
    static void Remember(const ReusableType& type);
};

class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual std::unique_ptr<IReusable> Get() = 0;
    virtual void Recycle(std::unique_ptr<IReusable> target) = 0;
    virtual void Clear() = 0;
    virtual int GetCount() const = 0;
};

// ObjectPool<> serves a type chosen at run time; ObjectPool<T> serves T.
template <class T = void>
class ObjectPool;

template <>
class ObjectPool<void> : public IObjectPool {
public:
    // Throws std::invalid_argument when the type cannot be pooled.
    explicit ObjectPool(ReusableType targetType);

    std::unique_ptr<IReusable> Get() override;
    // Objects of any other exact type are ignored (and freed by the caller's unique_ptr going away).
    void Recycle(std::unique_ptr<IReusable> target) override;
    void Clear() override;
    int GetCount() const override { return static_cast<int>(_pool.size()); }

private:
    ReusableType _targetType;
    std::vector<std::unique_ptr<IReusable>> _pool;
};

template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<IReusable, T>, "pooled objects implement IReusable");

public:
    std::unique_ptr<T> Get() {
        std::unique_ptr<T> item;
        if (_pool.empty()) {
            item = std::make_unique<T>();
        } else {
            item = std::move(_pool.back());
            _pool.pop_back();
        }
        item->OnActive();
        return item;
    }
    void Recycle(std::unique_ptr<T> target) {
        if (!target) return;
        target->OnRecycle();
        _pool.push_back(std::move(target));
    }
    // Empties the stack without calling Destroy on the objects.
    void Clear() { _pool.clear(); }
    int GetCount() const { return static_cast<int>(_pool.size()); }

private:
    std::vector<std::unique_ptr<T>> _pool;
};

class ObjectPoolSet {
public:
    // The pool for the type, made on first use (the constructor's error propagates; nothing is registered).
    IObjectPool& GetPool(const ReusableType& type);
    template <class T>
    IObjectPool& GetPool() {
        return GetPool(ReusableType::Of<T>());
    }

    std::unique_ptr<IReusable> Get(const ReusableType& type) { return GetPool(type).Get(); }
    template <class T>
    std::unique_ptr<T> Get() {
        auto item = GetPool<T>().Get();
        return std::unique_ptr<T>(static_cast<T*>(item.release()));
    }
    template <class T>
    void Recycle(std::unique_ptr<T> reusable) {
        if (!reusable) return;
        IReusable& r = *reusable;
        std::type_index runtimeType(typeid(r));
        if (runtimeType == std::type_index(typeid(T))) {
            GetPool<T>().Recycle(std::move(reusable));
        } else {
            Recycle(std::unique_ptr<IReusable>(std::move(reusable)), runtimeType);
        }
    }
    // Clears every pool and keeps them registered.
    void Clear();

    const std::unordered_map<std::type_index, std::unique_ptr<IObjectPool>>& Pools() const { return _pools; }

private:
    // For an object whose exact type is known only at run time: its pool, made now when there is none.
    void Recycle(std::unique_ptr<IReusable> reusable, std::type_index runtimeType);
    std::unordered_map<std::type_index, std::unique_ptr<IObjectPool>> _pools;
};

}  // namespace App::Pool
