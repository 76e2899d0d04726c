#pragma once
// Reuses nodes made from templates (prototype nodes), one first-in-first-out queue per template, with an
// optional timed self-return.

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace App::Pool {

class NodePool;

// Implemented by components on a pooled node that tidy up before the node is returned.
class IBeforeRecycle {
public:
    virtual ~IBeforeRecycle() = default;
    virtual void OnBeforeRecycle() = 0;
};

class PooledObject : public engine::Component {
public:
    enum class RecycleMethod { Manual = 0, Time = 1, Particle = 2 };

    int64_t Key() const { return _key; }
    void SetKey(int64_t key) { _key = key; }
    NodePool* Pool() const { return _pool; }
    void SetPool(NodePool* pool) { _pool = pool; }
    RecycleMethod Method() const { return _method; }
    void SetMethod(RecycleMethod method) { _method = method; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }

    // Returns the node to its pool, or destroys it when no pool made it.
    void Recycle();

protected:
    void Update() override;
    void OnEnable() override { _timer = 0; }
    // A timed node must be given the Time method again each time it is handed out.
    void OnDisable() override { _method = RecycleMethod::Manual; }

private:
    int64_t _key = 0;
    NodePool* _pool = nullptr;
    RecycleMethod _method = RecycleMethod::Manual;
    float _duration = 0;
    float _timer = 0;
};

class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    ~NodePool();

    // A node made from the template: the oldest queued one when its queue holds more than one, else a new
    // instance (no parent). It comes back inactive; the caller activates and places it.
    engine::Node* Get(const engine::Node& prototype);
    template <class T>
    T* Get(const engine::Node& prototype) {
        return Get(prototype)->GetComponent<T>();
    }

    void Recycle(PooledObject& info);
    // Destroys every queued node and empties the map.
    void Clear();
    // Recycles every queued node again, in queue order, each exactly once (they stay queued).
    void RecycleAll();

    // Told every node that Get newly instantiates (inactive, already in its pool).
    engine::Signal<engine::Node&>& OnNewObjectInstantiated() { return _onNewObjectInstantiated; }

    const std::map<int64_t, std::deque<engine::Ptr<engine::Node>>>& Pool() const { return _pools; }

private:
    std::map<int64_t, std::deque<engine::Ptr<engine::Node>>> _pools;
    engine::Signal<engine::Node&> _onNewObjectInstantiated{"new pooled node listener"};
};

}  // namespace App::Pool
