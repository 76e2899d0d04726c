/*
 * Keeps a list of the enabled behaviours and, on each CheckDimensions call, compares their
 * rectangle size with the one last seen. OnEnable appends a behaviour and OnDisable takes it out,
 * with enabledSlot_ holding its index, or -1 while it is not listed. A behaviour destroyed while
 * listed leaves a null entry, which the walk skips.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace engine::ui {

namespace {

std::vector<UIBehaviour*>& EnabledList() {
    static auto* list = new std::vector<UIBehaviour*>();
    return *list;
}

}  // namespace

UIBehaviour::UIBehaviour(const UIBehaviour& other) : Component(other), lastSize_(other.lastSize_) {}

UIBehaviour::~UIBehaviour() {
    if (enabledSlot_ >= 0) EnabledList()[static_cast<size_t>(enabledSlot_)] = nullptr;
}

RectTransform* UIBehaviour::GetRectTransform() const { return GetNode() ? GetNode()->GetRectTransform() : nullptr; }

void UIBehaviour::OnEnable() {
    auto& list = EnabledList();
    enabledSlot_ = static_cast<int32_t>(list.size());
    list.push_back(this);
    // Taking the size now means that only a later change triggers the callback.
    if (RectTransform* rt = GetRectTransform()) lastSize_ = rt->Size();
}

void UIBehaviour::OnDisable() {
    auto& list = EnabledList();
    if (enabledSlot_ >= 0) {
        // Swap with the last entry so the list stays dense.
        const auto slot = static_cast<size_t>(enabledSlot_);
        UIBehaviour* last = list.back();
        list[slot] = last;
        // With A, B, C listed, disabling A moves C to slot 0 and leaves C, B. The moved entry is
        // null if its behaviour was destroyed.
        if (last) last->enabledSlot_ = enabledSlot_;
        list.pop_back();
        enabledSlot_ = -1;
    }
}

void UIBehaviour::CheckDimensions() {
    auto& list = EnabledList();
    // A callback may enable or disable behaviours: walk by index over what is there now.
    for (size_t i = 0; i < list.size(); ++i) {
        UIBehaviour* b = list[i];
        if (!b) continue;
        RectTransform* rt = b->GetRectTransform();
        if (!rt) continue;
        const Vector2 size = rt->Size();
        if (size == b->lastSize_) continue;
        // Stored before the callback, so one that throws is not called again for the same size.
        b->lastSize_ = size;
        try {
            b->OnRectTransformDimensionsChange();
        } catch (...) {
            Debug::LogException(std::current_exception(), b->Describe());
        }
    }
}

void UIBehaviour::Register(Registration<UIBehaviour>&) {}

}  // namespace engine::ui

ENGINE_REGISTER_COMPONENT(engine::ui::UIBehaviour);
