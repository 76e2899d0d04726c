#pragma once
// Node: a named, activatable object in a scene's tree. It owns its children and its components; its first
// component is always its Transform (or RectTransform).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class Node final : public Object {
public:
    // A new root node in the active scene (or in `scene`), with a Transform.
    static Node* Create(std::string name, Scene* scene = nullptr);
    // A new node with a RectTransform, under `parent` (or a root of the active scene when null).
    static Node* CreateUI(std::string name, Node* parent = nullptr);
    // A new node under `parent`, keeping its local placement.
    static Node* CreateChild(std::string name, Node* parent);

    // A deep copy of `original` (its tree, components and their fields; references inside the tree point
    // into the copy), placed under `parent` or as a root of the active scene.
    static Node* Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);

    // The first active node with this name in any loaded scene; a path "a/b/c" starts from a root named "a".
    static Node* Find(std::string_view nameOrPath);

    Node(const Node&) = delete;
    ~Node() override;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Survives scene changes: the node (a root, or moved to be one) joins the persistent scene.
    void SetSurviveSceneChange(bool survive);
    bool SurviveSceneChange() const;

    Scene* GetScene() const { return scene_; }
    Node* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    void SetParent(Node* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Node* ancestor) const;  // true for the node itself too

    // A direct child by name, or a descendant by a relative path "a/b".
    Node* FindChild(std::string_view nameOrPath) const;
    // The first descendant (depth first) with this name.
    Node* FindDescendant(std::string_view name) const;
    // "Root/Child/Node".
    std::string Path() const;

    Transform* GetTransform() const { return transform_; }
    RectTransform* GetRectTransform() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds a component made elsewhere (the registry, a copy); runs its Awake/OnEnable when active.
    Component* AddComponentInstance(std::shared_ptr<Component> component, const ComponentType& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

protected:
    void DestroyNow() override;
    void ScheduleDestroy() override;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;
    friend class Component;
    struct Key {};
    struct CloneState;
    static std::shared_ptr<Node> CloneTree(const Node& original, CloneState& state);

public:
    explicit Node(Key) {}
    // Builds a node that belongs to no scene and no parent: inactive in the hierarchy until attached.
    static std::shared_ptr<Node> CreateDetached(std::string name, bool rect = false);
    // Places a detached node into a scene or under a parent; this is when its components wake up.
    static Node* Attach(std::shared_ptr<Node> node, Node* parent, bool worldPositionStays = false);

private:
    void RefreshActiveInHierarchy();
    void CollectActivityChanges(std::vector<std::shared_ptr<Node>>& changed);
    void Detach();  // removes from parent or scene without lifecycle calls; caller keeps it alive
    void SetSceneRecursive(Scene* scene);

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponentInstance(std::move(component), ComponentType::Of<T>());
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::GetComponentInParent(bool includeInactive) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!includeInactive && !n->activeInHierarchy_) continue;
        if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_ ? node_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return node_ ? node_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine
