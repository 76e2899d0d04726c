/*
 * Folds the canvas groups at and above a node into one effect, and tells the selectables below
 * when a change may affect whether they are interactable. Combined collects groups on the way up
 * and has Apply merge them on the way down.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignoreParentGroups_ == ignore) return;
    ignoreParentGroups_ = ignore;
    NotifySelectables();
}

CanvasGroup::Effect CanvasGroup::Apply(Effect above) const {
    if (!IsActiveAndEnabled()) return above;
    // With 0.5 above and an alpha of 0.8 here the result is 0.4; a group ignoring its parents
    // yields 0.8.
    Effect e = ignoreParentGroups_ ? Effect{} : above;
    e.alpha *= alpha_;
    e.interactable = e.interactable && interactable_;
    e.blocksRaycasts = e.blocksRaycasts && blocksRaycasts_;
    return e;
}

CanvasGroup::Effect CanvasGroup::Combined(const Node* node) {
    // Gather the groups from the node up, then fold them from the top down.
    std::vector<const CanvasGroup*> groups;
    for (const Node* n = node; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->IsDestroyed() && g->Enabled()) {
                groups.push_back(g);
            }
        }
    }
    Effect e;
    // Top first, because a group that ignores its parents must discard only what lies above it.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) e = (*it)->Apply(e);
    return e;
}

void CanvasGroup::NotifySelectables() {
    if (Node* n = GetNode()) {
        for (Selectable* s : n->GetComponentsInChildren<Selectable>(true)) s->OnCanvasGroupChanged();
    }
}

}  // namespace engine::ui
