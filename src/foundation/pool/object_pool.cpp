/*
 * Keeps returned objects on a stack per exact runtime type, and makes a new one when the stack is
 * empty. ObjectPoolSet finds or creates the pool for a type, and the pool builds objects with the
 * maker in its ReusableType. A process-wide registry remembers types that were named with a
 * working maker, so an object returned through a base pointer can be matched to it.
 */
#include "foundation/pool/object_pool.h"

#include <mutex>
#include <stdexcept>

namespace App::Pool {
namespace {

struct KnownTypes {
    std::mutex mutex;
    std::unordered_map<std::type_index, ReusableType> types;
};

KnownTypes& Known() {
    static KnownTypes known;
    return known;
}

}  // namespace

void ReusableType::Remember(const ReusableType& type) {
    KnownTypes& known = Known();
    // The registry is shared by every pool set, so access is locked; the pools themselves take no
    // lock.
    std::lock_guard lock(known.mutex);
    // The first entry for a type is kept; naming it again changes nothing.
    known.types.try_emplace(type.type, type);
}

ReusableType ReusableType::OfObject(const IReusable& object) {
    const std::type_index runtimeType(typeid(object));
    {
        KnownTypes& known = Known();
        std::lock_guard lock(known.mutex);
        if (auto it = known.types.find(runtimeType); it != known.types.end()) return it->second;
    }
    std::string name = engine::SimpleTypeName(typeid(object));
    // This maker is not empty, so the ObjectPool constructor accepts it; it throws only when Get
    // finds the stack empty. It holds its own copy of the name, which is moved into the result
    // below.
    auto create = [name]() -> std::unique_ptr<IReusable> {
        throw std::logic_error("ObjectPool of " + name + " holds no returned object and cannot make one");
    };
    return ReusableType{std::move(name), runtimeType, std::move(create)};
}

ObjectPool<>::ObjectPool(ReusableType targetType) : _targetType(std::move(targetType)) {
    if (!_targetType.create) {
        throw std::invalid_argument("Invalid target type for ObjectPool Type:" + _targetType.name +
                                    ". Type has to be a class with IReusable interface implemented.");
    }
    _pool.reserve(64);
}

std::unique_ptr<IReusable> ObjectPool<>::Get() {
    std::unique_ptr<IReusable> item;
    if (_pool.empty()) {
        item = _targetType.create();
    } else {
        // The most recently returned object goes out first.
        item = std::move(_pool.back());
        _pool.pop_back();
    }
    item->OnActive();
    return item;
}

void ObjectPool<>::Recycle(std::unique_ptr<IReusable> target) {
    // Types must match exactly: an object of a class derived from the target type is dropped too,
    // without OnRecycle.
    if (!target || std::type_index(typeid(*target)) != _targetType.type) return;
    target->OnRecycle();
    _pool.push_back(std::move(target));
}

void ObjectPool<>::Clear() {
    while (!_pool.empty()) {
        // Each object leaves the stack before its Destroy runs, and is freed at the end of the
        // pass.
        auto item = std::move(_pool.back());
        _pool.pop_back();
        item->Destroy();
    }
}

IObjectPool& ObjectPoolSet::GetPool(const ReusableType& type) {
    auto it = _pools.find(type.type);
    if (it != _pools.end()) return *it->second;
    // Built before the map is touched, so a throwing constructor leaves no entry behind.
    auto pool = std::make_unique<ObjectPool<>>(type);
    return *_pools.emplace(type.type, std::move(pool)).first->second;
}

void ObjectPoolSet::Recycle(std::unique_ptr<IReusable> reusable, std::type_index runtimeType) {
    auto it = _pools.find(runtimeType);
    if (it == _pools.end()) {
        // The object is only read here to describe its type; ownership moves to the pool below.
        it = _pools.emplace(runtimeType, std::make_unique<ObjectPool<>>(ReusableType::OfObject(*reusable))).first;
    }
    it->second->Recycle(std::move(reusable));
}

void ObjectPoolSet::Clear() {
    for (auto& [type, pool] : _pools) pool->Clear();
}

}  // namespace App::Pool
