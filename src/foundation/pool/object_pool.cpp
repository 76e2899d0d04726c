/*
 * Keeps recycled objects on one stack per exact runtime type and builds a new one only when that
 * stack is empty. ObjectPoolSet finds the stack by type_index, and ownership travels as a
 * unique_ptr both ways, with the object's own hooks run on the way out and on the way in.
 */
#include "foundation/pool/object_pool.h"

#include <stdexcept>

namespace App::Pool {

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
        item = std::move(_pool.back());
        _pool.pop_back();
    }
    // Runs for new and reused objects alike, so setup needed for each use belongs in OnActive
    // rather than in the constructor.
    item->OnActive();
    return item;
}

void ObjectPool<>::Recycle(std::unique_ptr<IReusable> target) {
    // typeid of the dereferenced pointer gives the dynamic type, so an instance of a subclass is
    // turned away too.
    if (!target || std::type_index(typeid(*target)) != _targetType.type) return;
    target->OnRecycle();
    _pool.push_back(std::move(target));
}

void ObjectPool<>::Clear() {
    while (!_pool.empty()) {
        // The object leaves the stack before its Destroy runs, so GetCount no longer includes it
        // by then.
        auto item = std::move(_pool.back());
        _pool.pop_back();
        item->Destroy();
    }
}

IObjectPool& ObjectPoolSet::GetPool(const ReusableType& type) {
    auto it = _pools.find(type.type);
    if (it != _pools.end()) return *it->second;
    auto pool = std::make_unique<ObjectPool<>>(type);
    return *_pools.emplace(type.type, std::move(pool)).first->second;
}

void ObjectPoolSet::Recycle(std::unique_ptr<IReusable> reusable, std::type_index runtimeType) {
    auto it = _pools.find(runtimeType);
    if (it == _pools.end()) return;  // no pool can be made without the static type; the object is freed
    it->second->Recycle(std::move(reusable));
}

void ObjectPoolSet::Clear() {
    for (auto& [type, pool] : _pools) pool->Clear();
}

}  // namespace App::Pool
