/*
 * Maintains the list of enabled render components and numbers each component as it is constructed.
 * A component remembers its own slot, or -1 when unlisted, so enabling and disabling need no
 * search.
 */
#include "engine/render/render_component.h"

#include "engine/core/registry.h"

namespace engine::render {

namespace {

uint64_t NextCreationOrder() {
    static uint64_t next = 0;
    return ++next;
}

std::vector<RenderComponent*>& EnabledList() {
    static auto* list = new std::vector<RenderComponent*>();  // never destroyed: components may outlive statics
    return *list;
}

}  // namespace

RenderComponent::RenderComponent() : creationOrder_(NextCreationOrder()) {}

RenderComponent::RenderComponent(const RenderComponent& other)
    : Component(other), sortingOrder_(other.sortingOrder_), creationOrder_(NextCreationOrder()) {}

// Leaves no pointer to a destroyed component in the list; it does nothing if the component was
// already disabled.
RenderComponent::~RenderComponent() { RenderComponent::OnDisable(); }

const std::vector<RenderComponent*>& RenderComponent::Enabled() { return EnabledList(); }

void RenderComponent::OnEnable() {
    if (enabledSlot_ >= 0) return;
    auto& list = EnabledList();
    enabledSlot_ = static_cast<int32_t>(list.size());
    list.push_back(this);
}

void RenderComponent::OnDisable() {
    if (enabledSlot_ < 0) return;
    auto& list = EnabledList();
    // Swap with the last: the pass sorts anyway.
    RenderComponent* last = list.back();
    // Removing A from [A, B, C] puts C in slot 0 and leaves [C, B], so C's stored slot must change
    // with it.
    list[static_cast<size_t>(enabledSlot_)] = last;
    last->enabledSlot_ = enabledSlot_;
    list.pop_back();
    // Must come after the write to last->enabledSlot_, since last may be this component.
    enabledSlot_ = -1;
}

void RenderComponent::Register(Registration<RenderComponent>& r) {
    r.Field("sortingOrder", &RenderComponent::sortingOrder_);
}

}  // namespace engine::render

ENGINE_REGISTER_COMPONENT(engine::render::RenderComponent);
