#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for a node and everything under it. Groups
// multiply down the hierarchy (a group with `ignoreParentGroups` starts afresh): a graphic draws with the
// product of the alphas above it, a selectable is interactable only while every group above it is, and a
// group with `blocksRaycasts` off lets pointers through to what lies beneath.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = mathf::Clamp01(alpha); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore);

    // The groups above and at `node`, folded: alpha product, and whether everything lets pointers and
    // interaction through.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const Node* node);
    // Applies this group (when enabled) on top of the effect of the groups above it.
    Effect Apply(Effect above) const;

    static void Register(Registration<CanvasGroup>& r);

protected:
    void OnEnable() override { NotifySelectables(); }
    void OnDisable() override { NotifySelectables(); }

private:
    void NotifySelectables();

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
