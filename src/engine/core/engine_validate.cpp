// Engine::Validate: the engine's bookkeeping checked against itself (engine.h).
#include <string>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace engine {

namespace {

std::string Named(const Node& node) { return "node \"" + node.Name() + "\""; }

}  // namespace

// Validators run in the order they were added, and nothing removes one, so whatever a validator
// captures must stay valid for as long as the engine can validate.
void Engine::AddValidator(std::function<void()> validator) { validators_.push_back(std::move(validator)); }

void Engine::Validate() const {
#if ENGINE_ASSERTS
    ENGINE_ASSERT(!inFrame_, "Engine::Validate ran inside a frame, where lists are mid-pass: call it between frames");
    // The pointer to member lets one check serve all three lists. A null entry passes as a hole;
    // otherwise the entry at index 3 must belong to a component whose slot is 3. A component
    // listed twice fails here, since its one slot cannot match both indexes.
    auto checkList = [](const std::vector<Component*>& list, int32_t Component::*slot, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Component* c = list[i];
            ENGINE_ASSERT(!c || c->*slot == static_cast<int32_t>(i),
                          std::string("an entry of the ") + name + " list disagrees with its component's slot: " +
                              "change the list only through Lifecycle::Register/Unregister and Compact");
        }
    };
    checkList(startList_, &Component::startSlot_, "start");
    checkList(updateList_, &Component::updateSlot_, "update");
    checkList(lateUpdateList_, &Component::lateUpdateSlot_, "late-update");

    // The reverse direction: from a component to its list entry. A negative slot means the
    // component is not in that list. The bounds test comes before the indexing, so a stale slot
    // past the end fails the assert instead of reading outside the vector.
    auto checkSlot = [](const Component& c, int32_t slot, const std::vector<Component*>& list, const char* name) {
        ENGINE_ASSERT(slot < 0 || (static_cast<size_t>(slot) < list.size() && list[slot] == &c),
                      std::string("a component's ") + name + " slot points at another entry: a component leaves " +
                          "the list through Lifecycle::Unregister, which clears its slot");
    };
    // Walks a subtree depth first, parents before children. The lambda receives itself as `self`
    // because a lambda cannot name itself, and `scene` is handed down unchanged, so every
    // descendant is compared with the scene that holds its root.
    auto checkTree = [&](auto& self, const Node& node, const Scene* scene) -> void {
        ENGINE_ASSERT(node.scene_ == scene, Named(node) + " belongs to another scene than its root: move nodes " +
                                                "with SetParent, which carries the scene down the subtree");
        // The emptiness test must stay first, because front() on an empty vector is undefined.
        ENGINE_ASSERT(!node.components_.empty() && node.components_.front().get() == node.transform_,
                      Named(node) + " does not start with its Transform: the transform is added at creation and " +
                          "never removed");
        for (const auto& component : node.components_) {
            ENGINE_ASSERT(component && component->node_ == &node,
                          Named(node) + " holds a component that names another node: add components with " +
                              "AddComponent, never by moving them between nodes");
            checkSlot(*component, component->startSlot_, startList_, "start");
            checkSlot(*component, component->updateSlot_, updateList_, "update");
            checkSlot(*component, component->lateUpdateSlot_, lateUpdateList_, "late-update");
        }
        for (const auto& child : node.children_) {
            ENGINE_ASSERT(child && child->parent_ == &node,
                          Named(node) + " lists a child whose parent is another node: reparent only with SetParent");
            self(self, *child, scene);
        }
    };
    // Both scenes are dereferenced without a null test, so each must exist whenever validation
    // runs.
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        for (const auto& root : scene->Roots()) {
            ENGINE_ASSERT(root && root->parent_ == nullptr,
                          "a scene root has a parent: a node with a parent leaves the roots (SetParent does that)");
            checkTree(checkTree, *root, scene);
        }
    }
#endif
    // Outside the #if, so added validators are called even where the engine's own checks are
    // compiled out.
    for (const auto& validator : validators_) validator();
}

}  // namespace engine
