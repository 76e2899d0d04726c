/*
 * Builds, moves, searches, copies and tears down the node tree. Ownership runs downwards through
 * the shared pointers in a parent's child list or a scene's root list, while the links to parent
 * and scene are raw pointers that must be updated together with those lists. A new node starts
 * detached and asleep; linking it gives its subtree a scene, and only then is activity recomputed,
 * which runs the component callbacks. Moves keep to the same order: link, scene, transform,
 * activity. Destruction disables the subtree first, then destroys children before parents, and
 * unlinks last.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Hands each piece between slashes to fn until fn returns false. Empty pieces are passed on too:
// "a//b" gives "a", "" and "b", and an empty path gives one empty piece.
template <class F>
void ForEachSplit(std::string_view path, F&& fn) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (!fn(path.substr(start, slash - start))) return;
        start = slash + 1;
    }
}

}  // namespace

std::shared_ptr<Node> Node::CreateDetached(std::string name, bool rect) {
    // Key is a private type, so make_shared can call the public constructor while code other than
    // Node and its friends cannot name the argument it needs.
    auto node = std::make_shared<Node>(Key{});
    node->SetName(std::move(name));
    std::shared_ptr<Transform> transform;
    if (rect) {
        transform = std::make_shared<RectTransform>();
        node->transform_ = transform.get();
        transform->node_ = node.get();
        transform->type_ = &ComponentType::Of<RectTransform>();
    } else {
        transform = std::make_shared<Transform>();
        node->transform_ = transform.get();
        transform->node_ = node.get();
        transform->type_ = &ComponentType::Of<Transform>();
    }
    node->components_.push_back(transform);
    // Registered but not activated here: the node has no scene yet, and waking up is left to the
    // refresh that follows linking.
    Lifecycle::Register(*transform);
    return node;
}

// Takes over ownership, so the raw pointer is saved before the move. Parent and scene must both be
// set before the activity refresh, which reads them to decide whether the subtree wakes.
Node* Node::Attach(std::shared_ptr<Node> node, Node* parent, bool worldPositionStays) {
    Node* raw = node.get();
    if (parent) {
        parent->children_.push_back(std::move(node));
        raw->parent_ = parent;
        raw->SetSceneRecursive(parent->scene_);
        // Skipped when the world pose is to stay, because the caller then sets position and
        // rotation itself, as Instantiate does.
        if (!worldPositionStays) raw->transform_->OnParentChanged();
        raw->transform_->InvalidateWorld();
    } else {
        Scene& scene = Engine::Get().ActiveScene();
        scene.roots_.push_back(std::move(node));
        raw->SetSceneRecursive(&scene);
        raw->transform_->OnParentChanged();
        raw->transform_->InvalidateWorld();
    }
    raw->RefreshActiveInHierarchy();
    return raw;
}

// Does its own linking because Attach with a null parent goes to the active scene and could not
// honour the scene argument.
Node* Node::Create(std::string name, Scene* scene) {
    auto node = CreateDetached(std::move(name));
    Node* raw = node.get();
    Scene& target = scene ? *scene : Engine::Get().ActiveScene();
    target.roots_.push_back(std::move(node));
    raw->SetSceneRecursive(&target);
    raw->RefreshActiveInHierarchy();
    return raw;
}

Node* Node::CreateUI(std::string name, Node* parent) {
    return Attach(CreateDetached(std::move(name), true), parent, false);
}

Node* Node::CreateChild(std::string name, Node* parent) {
    return Attach(CreateDetached(std::move(name)), parent, false);
}

Node::~Node() = default;

// Collected over the whole tree for the second pass of Instantiate. The map holds nodes,
// transforms and components, while copies lists just the components whose reference fields need
// remapping; transforms are left out.
struct Node::CloneState {
    std::unordered_map<Object*, Object*> map;  // original -> copy
    std::vector<Component*> copies;
};

// Copies a node before its children and leaves the result without a scene, so nothing wakes while
// references still point at the originals.
std::shared_ptr<Node> Node::CloneTree(const Node& original, CloneState& state) {
    auto& map = state.map;
    auto& copies = state.copies;
    bool rect = dynamic_cast<const RectTransform*>(original.GetTransform()) != nullptr;
    auto copy = Node::CreateDetached(original.Name(), rect);
    // Sets the node's own flag only: without a scene its activity in the hierarchy stays false, so
    // the refresh finds no change and runs no callback.
    copy->SetActive(original.ActiveSelf());
    copy->SetLayer(original.Layer());
    map[const_cast<Node*>(&original)] = copy.get();
    // The transform's placement is copied field by field; it stays the copy's own component.
    Transform* t = copy->GetTransform();
    const Transform* ot = original.GetTransform();
    if (rect) {
        auto* rt = static_cast<RectTransform*>(t);
        auto* ort = static_cast<const RectTransform*>(ot);
        rt->SetAnchorMin(ort->AnchorMin());
        rt->SetAnchorMax(ort->AnchorMax());
        rt->SetPivot(ort->Pivot());
        rt->SetSizeDelta(ort->SizeDelta());
        rt->SetAnchoredPosition(ort->AnchoredPosition());
        // Takes z alone from the original; writing its x and y as well would override what the
        // anchored position has just set.
        rt->SetLocalPosition({rt->LocalPosition().x, rt->LocalPosition().y, ot->LocalPosition().z});
    } else {
        t->SetLocalPosition(ot->LocalPosition());
    }
    t->SetLocalRotation(ot->LocalRotation());
    t->SetLocalScale(ot->LocalScale());
    map[const_cast<Transform*>(ot)] = t;

    for (const auto& c : original.Components()) {
        // The transform was already copied above, and a destroyed component may still sit in the
        // list.
        if (c.get() == ot || c->IsDestroyed()) continue;
        const ComponentType& type = c->Type();
        if (!type.clone) {
            Debug::LogError("Instantiate: component " + type.name + " at " + original.Path() + " cannot be copied");
            continue;
        }
        auto cc = type.clone(*c);
        // Recorded before the move below empties cc.
        map[c.get()] = cc.get();
        copies.push_back(cc.get());
        // Not attached yet: the copy's node is detached, so no callbacks run here.
        copy->AddComponentInstance(std::move(cc), type);
    }
    for (const auto& child : original.Children()) {
        if (child->IsDestroyed()) continue;
        auto cc = CloneTree(*child, state);
        Node* raw = cc.get();
        // Linked directly, without a scene; Attach later hands the scene down the whole finished
        // tree.
        copy->children_.push_back(std::move(cc));
        raw->parent_ = copy.get();
    }
    return copy;
}

// Works in two passes, because a component may refer to a node that is copied after it. References
// are remapped before Attach, so Awake and OnEnable already see the copy's own objects.
Node* Node::Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    CloneState state;
    auto copy = CloneTree(original, state);
    auto lookup = [&state](Object* o) -> Object* {
        auto it = state.map.find(o);
        // Null tells the remap hook that the object lies outside the copied tree or was not
        // copied.
        return it == state.map.end() ? nullptr : it->second;
    };
    for (Component* c : state.copies) {
        // Each type lists its own fields, so the base types are walked too, to reach inherited
        // references.
        for (const ComponentType* t = &c->Type(); t; t = t->base) {
            for (const auto& f : t->fields) {
                if (f.remap) f.remap(*c, lookup);
            }
        }
    }
    if (worldPositionStays) {
        Vector3 pos = original.GetTransform()->Position();
        float rot = original.GetTransform()->Rotation();
        Node* raw = Attach(std::move(copy), parent, true);
        // Set after Attach, since a world pose can be turned into local values only once the
        // parent is known. Scale keeps its copied local value here, unlike in SetParent.
        raw->GetTransform()->SetPosition(pos);
        raw->GetTransform()->SetRotation(rot);
        return raw;
    }
    return Attach(std::move(copy), parent, false);
}

// The node and type are filled in before Register and Activate, as a callback may ask the
// component for either. The list owns the component, which keeps the returned pointer valid.
// Throws on a destroyed node.
Component* Node::AddComponentInstance(std::shared_ptr<Component> component, const ComponentType& type) {
    if (IsDestroyed()) throw MissingReferenceError("AddComponent on a destroyed node '" + Name() + "'");
    Component* raw = component.get();
    raw->node_ = this;
    raw->type_ = &type;
    components_.push_back(std::move(component));
    Lifecycle::Register(*raw);
    Lifecycle::Activate(*raw);
    return raw;
}

RectTransform* Node::GetRectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

// Under an inactive parent this changes only the node's own flag; callbacks wait until the parent
// becomes active.
void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// Reads the parent's stored flag, so a parent must be updated before its children. An unchanged
// node ends the descent, as nothing below it can have changed: switching off A above an already
// inactive B records A and never visits B's children. The shared pointers keep the recorded nodes
// alive during the callbacks.
void Node::CollectActivityChanges(std::vector<std::shared_ptr<Node>>& changed) {
    // A root counts as active only inside a scene, which keeps detached trees asleep.
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(std::static_pointer_cast<Node>(shared_from_this()));
    for (auto& child : children_) child->CollectActivityChanges(changed);
}

void Node::RefreshActiveInHierarchy() {
    if (IsDestroyed()) return;
    // The whole subtree's flags change first, so a parent's Awake or OnEnable already sees its children active
    // in the hierarchy; then the callbacks run parent first.
    std::vector<std::shared_ptr<Node>> changed;
    CollectActivityChanges(changed);
    for (auto& node : changed) {
        // An earlier callback in this loop may have destroyed this node or switched it again, so
        // both its state and its flag are read afresh.
        if (node->IsDestroyed()) continue;
        if (node->activeInHierarchy_) {
            Lifecycle::ActivateTree(*node);
        } else {
            Lifecycle::DeactivateTree(*node);
        }
    }
}

// Every node stores its own scene pointer, so a move must rewrite the whole subtree.
void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void Node::SetSurviveSceneChange(bool survive) {
    Engine& e = Engine::Get();
    Scene& target = survive ? e.PersistentScene() : e.ActiveScene();
    if (parent_) {
        if (survive) Debug::LogWarning("SetSurviveSceneChange works on root nodes: '" + Path() + "' becomes a root");
        SetParent(nullptr, true);
    }
    if (scene_ == &target) return;
    // The root list may hold the last reference; without this one, Detach could free the node in
    // the middle of the move.
    auto keep = shared_from_this();
    Detach();
    target.roots_.push_back(std::static_pointer_cast<Node>(keep));
    SetSceneRecursive(&target);
    // A root's activity asks only whether it has a scene, so moving between two scenes normally
    // fires no callbacks.
    RefreshActiveInHierarchy();
}

bool Node::SurviveSceneChange() const { return scene_ == &Engine::Get().PersistentScene(); }

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

// Leaves scene_ as it was, so callers set or clear it afterwards. With neither parent nor scene,
// children_ merely gives the reference something to bind to, and the check below keeps it
// untouched.
void Node::Detach() {
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    if (parent_ || scene_) {
        std::erase_if(list, [this](const std::shared_ptr<Node>& n) { return n.get() == this; });
    }
    parent_ = nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the node itself, so this also refuses making a node its own parent. A cycle
    // would make Path and the recursive walks endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + Path() + "' a child of its own descendant '" + parent->Path() + "'");
        return;
    }
    if (IsDestroyed()) return;
    // Read before unlinking, since these world values depend on the old parent.
    Vector3 worldPos = transform_->Position();
    float worldRot = transform_->Rotation();
    Vector3 lossy = transform_->LossyScale();

    auto keep = std::static_pointer_cast<Node>(shared_from_this());
    Scene* scene = scene_;
    Detach();
    if (parent) {
        parent->children_.push_back(keep);
        parent_ = parent;
        SetSceneRecursive(parent->scene_);
    } else {
        // A node that loses its parent stays in its own scene; the active one serves only a node
        // that had none.
        Scene& target = scene ? *scene : Engine::Get().ActiveScene();
        target.roots_.push_back(keep);
        SetSceneRecursive(&target);
    }
    transform_->InvalidateWorld();
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->transform_->LossyScale() : Vector3::One();
        // The local scale is the world scale over the parent's: 2 under a parent of 4 becomes 0.5.
        // Under a parent scale of 0 no value fits, so the world scale is kept as it is.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->SetLocalScale(
            {safeDiv(lossy.x, parentScale.x), safeDiv(lossy.y, parentScale.y), safeDiv(lossy.z, parentScale.z)});
        transform_->SetRotation(worldRot);
        transform_->SetPosition(worldPos);
    } else {
        transform_->OnParentChanged();
    }
    // Comes last, so callbacks find the node linked and placed.
    RefreshActiveInHierarchy();
}

// Returns 0 for a node that is in no list, the same as for a first sibling.
int Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

// The index is the final place, counted after removal: in A, B, C, moving A to 2 gives B, C, A.
// Values out of range are clamped, so -1 means first and 99 means last.
void Node::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == index) return;
    auto keep = list[from];
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(keep));
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

// Follows the first living child of each name and does not try a later sibling of the same name if
// the rest of the path fails. Empty pieces are skipped, so "a//b" equals "a/b". Inactive children
// are found too.
Node* Node::FindChild(std::string_view path) const {
    const Node* current = this;
    ForEachSplit(path, [&](std::string_view part) {
        if (part.empty()) return true;
        const Node* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->IsDestroyed() && child->Name() == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        return current != nullptr;
    });
    // Still being at the start means that no piece named a child: an empty path returns the node
    // itself, while "/" returns null.
    return const_cast<Node*>(current == this && !path.empty() ? nullptr : current);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over the second child itself. A destroyed child hides everything below it.
Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->IsDestroyed()) continue;
        if (child->Name() == name) return child.get();
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    if (!parent_) return Name();
    return parent_->Path() + "/" + Name();
}

Node* Node::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Get();
    auto scenes = e.LoadedScenes();
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (Scene* s : scenes) {
            for (const auto& root : s->Roots()) {
                if (root->IsDestroyed() || root->Name() != rootName) continue;
                Node* found = root->FindChild(nameOrPath.substr(slash + 1));
                // An inactive match does not end the search, as another root of the same name may
                // hold an active one.
                if (found && found->ActiveInHierarchy()) return found;
            }
        }
        return nullptr;
    }
    std::function<Node*(Node&)> search = [&](Node& n) -> Node* {
        // Nothing below an inactive node can be active in the hierarchy, so the whole branch is
        // passed over.
        if (n.IsDestroyed() || !n.ActiveInHierarchy()) return nullptr;
        if (n.Name() == nameOrPath) return &n;
        for (const auto& child : n.children_) {
            if (Node* f = search(*child)) return f;
        }
        return nullptr;
    };
    for (Scene* s : scenes) {
        for (const auto& root : s->Roots()) {
            if (Node* f = search(*root)) return f;
        }
    }
    return nullptr;
}

// The queue holds a shared reference, so the node outlives its removal from the tree until its
// turn comes. IsDestroyed stays false meanwhile.
void Node::ScheduleDestroy() {
    destroyPending_ = true;
    Engine::Get().pendingDestroy_.push_back(shared_from_this());
}

namespace {

// Disables children before their parent, the reverse of the order in which a refresh runs.
void DisableSubtree(Node& node) {
    for (auto& child : node.Children()) DisableSubtree(*child);
    Lifecycle::DeactivateTree(node);
}

}  // namespace

// The whole subtree is disabled before any component is destroyed, so disabling callbacks can
// still reach their neighbours. A second call returns at once.
void Node::DestroyNow() {
    if (IsDestroyed()) return;
    auto keep = shared_from_this();
    DisableSubtree(*this);
    std::function<void(Node&)> teardown = [&](Node& n) {
        // Iterates over a copy, because a callback may change the child list.
        auto children = n.children_;
        for (auto& child : children) teardown(*child);
        // Indexes and rereads the size, because a callback may add a component, which could
        // invalidate an iterator.
        for (size_t i = 0; i < n.components_.size(); ++i) {
            Component& c = *n.components_[i];
            if (c.IsDestroyed()) continue;
            Lifecycle::Destroyed(c);
            // Marked after its callback, so handles to the component still resolve while that
            // runs.
            c.MarkDestroyed();
            Lifecycle::Unregister(c);
        }
        n.activeInHierarchy_ = false;
        n.MarkDestroyed();
    };
    teardown(*this);
    // Only the top node is unlinked; its descendants stay in their parents' lists and are released
    // with them.
    Detach();
    scene_ = nullptr;
}

}  // namespace engine
