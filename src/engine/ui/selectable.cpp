/*
 * Turns pointer and permission state into the look of a control. Pointer events, the interactable
 * flag and canvas group changes update flags and then call EvaluateAndTransition, which derives
 * one SelectionState from them, skips it when it is already shown, and otherwise has
 * DoStateTransition apply it as a tint or a sprite. Changes to what a state looks like, such as
 * new colours or another target, leave the state itself alone, so they ask for an instant
 * transition to get past that check.
 */
#include "engine/ui/selectable.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine::ui {

// Copies the settings alone; pointer flags and the shown state are not carried over, so a copy of
// a held control is not itself held.
Selectable::Selectable(const Selectable& other)
    : UIBehaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      interactable_(other.interactable_),
      transition_(other.transition_),
      colors_(other.colors_),
      spriteState_(other.spriteState_),
      targetGraphic_(other.targetGraphic_) {}

void Selectable::Awake() {
    // A graphic on the same node serves as the target when none was assigned.
    if (targetGraphic_.IsNull()) targetGraphic_ = Ptr<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    // The groups are read again before evaluating, because IsInteractable relies on this cached
    // answer. The transition is instant, so the control appears in its state without a fade.
    groupsAllowInteraction_ = CanvasGroup::Combined(GetNode()).interactable;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    UIBehaviour::OnDisable();
    InstantClearState();
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // Forgets the press, so switching the control back on while the pointer is held does not show
    // it pressed. Whether the pointer is inside is kept, as that still holds.
    if (!interactable) pointerDown_ = false;
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && groupsAllowInteraction_; }

void Selectable::OnCanvasGroupChanged() {
    const bool allow = CanvasGroup::Combined(GetNode()).interactable;
    // A group change that leaves the combined answer the same needs no transition.
    if (allow == groupsAllowInteraction_) return;
    groupsAllowInteraction_ = allow;
    EvaluateAndTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Ptr<Graphic> graphic) {
    targetGraphic_ = std::move(graphic);
    EvaluateAndTransition(true);
}

// Null when the target is not an Image, in which case a sprite swap does nothing.
Image* Selectable::GetImage() const { return dynamic_cast<Image*>(targetGraphic_.TryGet()); }

// The order is the priority: a blocked control shows Disabled whatever the pointer does, and a
// press outranks hovering. A press whose pointer has slid off still counts as Pressed here.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Stricter than the Pressed state, since the pointer must also be inside. After sliding off with
// the press held, neither this nor IsHighlighted is true.
bool Selectable::IsPressed() const {
    return IsActiveAndEnabled() && IsInteractable() && pointerDown_ && pointerInside_;
}
bool Selectable::IsHighlighted() const {
    return IsActiveAndEnabled() && IsInteractable() && pointerInside_ && !pointerDown_;
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that began while blocked is not remembered, so it does not appear when the control
    // is allowed again.
    if (!IsInteractable()) return;
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Taken even while the control is blocked; otherwise the press would stay set after the
    // release.
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Tracked while blocked too, so a control that becomes interactable under the pointer is
    // highlighted at once.
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

// Shows Normal even when the control is not interactable, which is why it bypasses
// EvaluateAndTransition. Clearing shown_ makes the next evaluation apply its state, whatever was
// shown before.
void Selectable::InstantClearState() {
    pointerInside_ = false;
    pointerDown_ = false;
    shown_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!IsActiveAndEnabled()) return;
    const SelectionState state = CurrentSelectionState();
    // Repeated events in the same state would otherwise restart the fade.
    if (shown_ && state == shownState_ && !instant) return;
    shown_ = true;
    shownState_ = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition_) {
        case Transition::None:
            return;
        case Transition::ColorTint: {
            Graphic* g = targetGraphic_.TryGet();
            if (!g) return;
            Color tint;
            switch (state) {
                case SelectionState::Normal:
                    tint = colors_.normalColor;
                    break;
                case SelectionState::Highlighted:
                    tint = colors_.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    tint = colors_.pressedColor;
                    break;
                case SelectionState::Selected:
                    tint = colors_.selectedColor;
                    break;
                case SelectionState::Disabled:
                    tint = colors_.disabledColor;
                    break;
            }
            const float m = colors_.colorMultiplier;
            // The multiplier scales alpha as well: at 0.5, opaque white becomes half-transparent
            // grey.
            g->CrossFadeColor(Color(tint.r * m, tint.g * m, tint.b * m, tint.a * m), instant ? 0 : colors_.fadeDuration,
                              true, true);
            return;
        }
        case Transition::SpriteSwap: {
            Image* image = GetImage();
            if (!image) return;
            // Stays null for Normal, which has no sprite in SpriteState, and that null is passed
            // on as the override.
            Ptr<Sprite> sprite;
            switch (state) {
                case SelectionState::Highlighted:
                    sprite = spriteState_.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sprite = spriteState_.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sprite = spriteState_.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sprite = spriteState_.disabledSprite;
                    break;
                default:
                    break;
            }
            image->SetOverrideSprite(sprite);
            return;
        }
    }
}

void ColorBlock::Register(RecordRegistration<ColorBlock>& r) {
    r.Field("normalColor", &ColorBlock::normalColor);
    r.Field("highlightedColor", &ColorBlock::highlightedColor);
    r.Field("pressedColor", &ColorBlock::pressedColor);
    r.Field("selectedColor", &ColorBlock::selectedColor);
    r.Field("disabledColor", &ColorBlock::disabledColor);
    r.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    r.Field("fadeDuration", &ColorBlock::fadeDuration);
}

void SpriteState::Register(RecordRegistration<SpriteState>& r) {
    r.Field("highlightedSprite", &SpriteState::highlightedSprite);
    r.Field("pressedSprite", &SpriteState::pressedSprite);
    r.Field("selectedSprite", &SpriteState::selectedSprite);
    r.Field("disabledSprite", &SpriteState::disabledSprite);
}

// The configured settings are registered; pointer flags and the shown state exist at run time
// alone.
void Selectable::Register(Registration<Selectable>& r) {
    r.Base<UIBehaviour>();
    r.Field("interactable", &Selectable::interactable_);
    r.Field("transition", &Selectable::transition_);
    r.Field("colors", &Selectable::colors_);
    r.Field("spriteState", &Selectable::spriteState_);
    r.Field("targetGraphic", &Selectable::targetGraphic_);
}

}  // namespace engine::ui

ENGINE_REGISTER_RECORD(engine::ui::ColorBlock);
ENGINE_REGISTER_RECORD(engine::ui::SpriteState);
ENGINE_REGISTER_COMPONENT(engine::ui::Selectable);
