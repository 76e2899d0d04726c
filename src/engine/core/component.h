#pragma once
// Component: behaviour attached to a node, called by the engine through the lifecycle callbacks.

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Node;
class Transform;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);  // a copy belongs to no node until it is added to one
    ~Component() override;

    Node* GetNode() const { return node_; }
    Transform* GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const ComponentType& Type() const { return *type_; }
    // "TypeName at Root/Child/Node": how log lines name the component.
    std::string Describe() const;

protected:
    // Lifecycle callbacks, in the engine's order. Each runs inside a catch that logs and goes on.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

protected:
    void DestroyNow() override;
    void ScheduleDestroy() override;

private:
    friend class Node;
    friend class Engine;
    friend class Lifecycle;

    Node* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // OnEnable ran and OnDisable has not
    int32_t updateSlot_ = -1;  // index in the engine's update list, or -1
    int32_t lateUpdateSlot_ = -1;
    int32_t startSlot_ = -1;
};

}  // namespace engine
