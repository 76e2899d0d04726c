#pragma once
// Selectable: the base of buttons and toggles. It follows the pointer over and pressing it, and shows its
// state (normal, highlighted, pressed, disabled) on its target graphic: by fading the graphic's tint to the
// state's colour, or by giving an image the state's sprite. It is interactable when its own flag is set and
// every canvas group above it is interactable.
//
// Subclasses that override the pointer handlers, OnEnable or OnDisable call this class's too.

#include "engine/bundle/sprite.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Image;

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color selectedColor = Color::FromBytes(245, 245, 245);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    static void Register(RecordRegistration<ColorBlock>& r);
};

struct SpriteState {
    Ptr<Sprite> highlightedSprite;
    Ptr<Sprite> pressedSprite;
    Ptr<Sprite> selectedSprite;
    Ptr<Sprite> disabledSprite;

    static void Register(RecordRegistration<SpriteState>& r);
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& other);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& GetSpriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& state) { spriteState_ = state; }
    Ptr<Graphic> TargetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Ptr<Graphic> graphic);
    // The target graphic as an image, or null.
    Image* GetImage() const;

    SelectionState CurrentSelectionState() const;
    bool IsPressed() const;
    bool IsHighlighted() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    // A canvas group above changed its interactability.
    void OnCanvasGroupChanged();

    static void Register(Registration<Selectable>& r);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows `state`; `instant` skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Back to the normal look at once, forgetting the pointer.
    virtual void InstantClearState();
    void EvaluateAndTransition(bool instant = false);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    Ptr<Graphic> targetGraphic_;

private:
    bool groupsAllowInteraction_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool shown_ = false;
    SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::Transition> {
    static constexpr std::pair<std::string_view, engine::ui::Transition> members[] = {
        {"None", engine::ui::Transition::None},
        {"ColorTint", engine::ui::Transition::ColorTint},
        {"SpriteSwap", engine::ui::Transition::SpriteSwap},
    };
};
