/*
 * Hands out nodes cloned from a template and takes them back for reuse, in one queue per template
 * keyed by its instance id. A node leaves through Get inactive, and returns through
 * PooledObject::Recycle, which tidies and resets it before NodePool::Recycle queues it. A timed
 * node makes that return itself from Update.
 */
#include "foundation/pool/node_pool.h"

#include "engine/core/time.h"

namespace App::Pool {

void PooledObject::Recycle() {
    engine::Node* node = GetNode();
    if (!_pool) {
        engine::Object::Destroy(node);
        return;
    }
    // Hooks run while the node is still active, parented and in place, so they can read that
    // state.
    for (const auto& c : node->Components()) {
        if (auto* tidy = dynamic_cast<IBeforeRecycle*>(c.get())) tidy->OnBeforeRecycle();
    }
    // Deactivating also puts the method back to Manual through OnDisable.
    node->SetActive(false);
    node->SetParent(nullptr, true);
    node->GetTransform()->SetPosition({0, 0, 0});
    node->GetTransform()->SetRotation(0);
    _pool->Recycle(*this);
}

void PooledObject::Update() {
    if (_method != RecycleMethod::Time) return;
    _timer += engine::Time::DeltaTime();
    // The test is strict: with a duration of 1 and steps of 0.25, the fourth update reaches 1.0
    // and stays, the fifth recycles.
    if (_timer > _duration) Recycle();
}

NodePool::~NodePool() {
    // Nodes still handed out must not call back into a pool that is gone.
    for (auto& [key, queue] : _pools) {
        for (auto& node : queue) {
            if (auto* info = node.TryGet() ? node->GetComponent<PooledObject>() : nullptr) info->SetPool(nullptr);
        }
    }
}

engine::Node* NodePool::Get(const engine::Node& prototype) {
    const int64_t key = static_cast<int64_t>(prototype.InstanceId());
    if (auto it = _pools.find(key); it != _pools.end()) {
        auto& queue = it->second;
        // Null handles go first, so they neither count towards the size test nor get handed out.
        std::erase_if(queue, [](const engine::Ptr<engine::Node>& n) { return n.IsNull(); });
        // The last returned node of a template always stays queued.
        if (queue.size() > 1) {
            // With A and B queued, this returns A; the next call finds only B and instantiates
            // instead.
            engine::Node* node = queue.front().Get();
            queue.pop_front();
            return node;
        }
    }
    engine::Node* node = engine::Node::Instantiate(prototype);
    auto* info = node->GetComponent<PooledObject>();
    if (!info) info = node->AddComponent<PooledObject>();
    info->SetPool(this);
    // The key is the template's id, not the clone's, so the node returns to the queue Get
    // searches.
    info->SetKey(key);
    node->SetActive(false);
    _onNewObjectInstantiated.Invoke(*node);
    return node;
}

void NodePool::Recycle(PooledObject& info) {
    engine::Node* node = info.GetNode();
    node->SetActive(false);
    // Indexing creates the queue on a template's first return.
    _pools[info.Key()].push_back(engine::Ptr<engine::Node>(node));
}

void NodePool::Clear() {
    for (auto& [key, queue] : _pools) {
        while (!queue.empty()) {
            if (engine::Node* node = queue.front().TryGet()) engine::Object::Destroy(node);
            queue.pop_front();
        }
    }
    _pools.clear();
}

void NodePool::RecycleAll() {
    // Each pass re-queues the node at the back; walking a snapshot visits every node once.
    for (auto& [key, queue] : _pools) {
        // Recycle appends to this same queue, so it is emptied first; the key already exists, so
        // the map gains no entry during the loop.
        auto snapshot = std::move(queue);
        queue.clear();
        for (auto& node : snapshot) {
            if (engine::Node* n = node.TryGet()) {
                if (auto* info = n->GetComponent<PooledObject>()) info->Recycle();
            }
        }
    }
}

}  // namespace App::Pool
