/*
 * Runs component callbacks as their state allows, catching what they throw, and keeps the engine's
 * start and per-frame lists. Activate leads a component through Awake and then Enable, with
 * awoken_ and live_ recording how far it came; Disable and Destroyed read the same flags. Register
 * stores each list index in the component, and Unregister and RunPerFrame use it to blank the
 * entry. The base-callback flags are plain globals, so updates must not run on two threads at
 * once.
 */
#include "engine/core/lifecycle.h"

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {
namespace {
// Set by the base class's empty Update/LateUpdate, so the engine learns a class has none.
bool baseUpdateRan = false;
bool baseLateUpdateRan = false;
}  // namespace

// An override must not call this version: the flag would then mark its class as having no Update,
// and the component would leave the list.
void Component::Update() { baseUpdateRan = true; }
void Component::LateUpdate() { baseLateUpdateRan = true; }

void Lifecycle::LogFailure(Component& c, const char* callback) {
    // Call only from a catch block; elsewhere std::current_exception is null.
    Debug::LogException(std::current_exception(), c.Describe() + " (" + callback + ")");
}

template <class F>
void Lifecycle::Guard(Component& c, const char* callback, F&& fn) {
    try {
        fn();
    } catch (...) {
        LogFailure(c, callback);
    }
}

void Lifecycle::Awake(Component& c) {
    if (c.awoken_ || c.IsDestroyed()) return;
    // Set before the call, so a callback that comes back here does nothing, and an Awake that
    // throws is not retried but still gets OnDestroy.
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
}

void Lifecycle::Enable(Component& c) {
    if (c.live_ || !c.enabled_ || c.IsDestroyed()) return;
    c.live_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void Lifecycle::Disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Lifecycle::Destroyed(Component& c) {
    if (!c.awoken_) return;
    Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
}

// Checks nothing itself: the caller must decide that the start is due.
void Lifecycle::Start(Component& c) {
    c.started_ = true;
    Guard(c, "Start", [&] { c.Start(); });
}

namespace {

// Runs one per-frame callback; when it turns out to be the base class's empty one, the class is marked as
// having none and the component leaves that list for good.
template <class Call>
void RunPerFrame(Component& c, const char* name, bool& baseRan, bool& typeHas, int32_t& slot,
                 std::vector<Component*>& list, bool& holes, Call call) {
    baseRan = false;
    Lifecycle::Guard(c, name, call);
    // An override that throws leaves the flag false, so its component stays listed.
    if (!baseRan) return;
    // Register reads this, so later components of the class do not join the list; those already in
    // it leave on their own next call.
    typeHas = false;
    if (slot >= 0) {
        // Blanked, not erased, so the slots of the components behind it stay right.
        list[slot] = nullptr;
        slot = -1;
        holes = true;
    }
}

}  // namespace

void Lifecycle::Update(Component& c) {
    Engine& e = Engine::Get();
    RunPerFrame(c, "Update", baseUpdateRan, c.type_->hasUpdate, c.updateSlot_, e.updateList_, e.updateHoles_,
                [&] { c.Update(); });
}

void Lifecycle::LateUpdate(Component& c) {
    Engine& e = Engine::Get();
    RunPerFrame(c, "LateUpdate", baseLateUpdateRan, c.type_->hasLateUpdate, c.lateUpdateSlot_, e.lateUpdateList_,
                e.updateHoles_, [&] { c.LateUpdate(); });
}

void Lifecycle::Activate(Component& c) {
    Node* node = c.node_;
    if (!node || !node->ActiveInHierarchy() || c.IsDestroyed()) return;
    Awake(c);
    // Awake may have deactivated the node or destroyed the component.
    if (node->ActiveInHierarchy()) Enable(c);
}

void Lifecycle::ActivateTree(Node& node) {
    // Index loops: a callback may add components.
    for (size_t i = 0; i < node.components_.size() && node.ActiveInHierarchy(); ++i) {
        // A copy, because a callback that adds components may move the list's elements.
        auto keep = node.components_[i];
        Activate(*keep);
    }
}

void Lifecycle::DeactivateTree(Node& node) {
    for (size_t i = 0; i < node.components_.size(); ++i) {
        auto keep = node.components_[i];
        Disable(*keep);
    }
}

void Lifecycle::Register(Component& c) {
    ENGINE_ASSERT(c.updateSlot_ < 0 && c.lateUpdateSlot_ < 0 && c.startSlot_ < 0,
                  "a component joined the frame lists twice: Register runs once, when the component is added");
    Engine& e = Engine::Get();
    if (c.type_->hasUpdate) {
        c.updateSlot_ = static_cast<int32_t>(e.updateList_.size());
        e.updateList_.push_back(&c);
    }
    if (c.type_->hasLateUpdate) {
        c.lateUpdateSlot_ = static_cast<int32_t>(e.lateUpdateList_.size());
        e.lateUpdateList_.push_back(&c);
    }
    c.startSlot_ = static_cast<int32_t>(e.startList_.size());
    e.startList_.push_back(&c);
}

void Lifecycle::Unregister(Component& c) {
    Engine& e = Engine::Get();
    if (c.updateSlot_ >= 0) e.updateList_[c.updateSlot_] = nullptr;
    if (c.lateUpdateSlot_ >= 0) e.lateUpdateList_[c.lateUpdateSlot_] = nullptr;
    if (c.startSlot_ >= 0) e.startList_[c.startSlot_] = nullptr;
    c.updateSlot_ = c.lateUpdateSlot_ = c.startSlot_ = -1;
    // One flag serves the lists together; LateUpdate sets the same one.
    e.updateHoles_ = true;
}

}  // namespace engine
