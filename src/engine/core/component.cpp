/*
 * Carries out enabling, naming and destruction for components, leaving the callbacks to Lifecycle.
 * Destruction can take two steps: ScheduleDestroy queues the component with the engine, and the
 * engine's end-of-frame pass calls DestroyNow, which detaches it from its node.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::GetTransform() const { return node_ ? node_->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored even without a node, but callbacks run only for a component that has one
    // and is not destroyed.
    if (!node_ || IsDestroyed()) return;
    if (enabled) {
        Lifecycle::Activate(*this);
    } else {
        Lifecycle::Disable(*this);
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy(); }

std::string Component::Describe() const {
    std::string text = type_ ? type_->name : TypeName();
    if (node_) text += " at " + node_->Path();
    return text;
}

void Component::ScheduleDestroy() {
    destroyPending_ = true;
    Engine::Get().pendingDestroy_.push_back(shared_from_this());
}

void Component::DestroyNow() {
    if (IsDestroyed()) return;
    if (node_ && node_->GetTransform() == this) {
        Debug::LogError("Destroying the transform component is not allowed: " + Describe());
        destroyPending_ = false;
        return;
    }
    // Erasing the component from its node may drop the last other reference, so this one keeps it
    // alive until the function returns.
    auto keep = shared_from_this();
    Lifecycle::Disable(*this);
    Lifecycle::Destroyed(*this);
    MarkDestroyed();
    Lifecycle::Unregister(*this);
    if (node_) {
        auto& list = node_->components_;
        std::erase_if(list, [this](const std::shared_ptr<Component>& c) { return c.get() == this; });
    }
}

}  // namespace engine
