/*
 * Gives a button its pressed look by overriding its sprite and scaling its node, and relays a
 * rectangle's dimension changes to listeners. DoStateTransition treats every state but pressed as
 * the normal look and leaves the scaling to ZoomTo. InstantClearState drops both effects at once.
 */
#include "widgets/animated_button.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace App::UI::Widgets {

using engine::Vector3;
using engine::ui::SelectionState;

bool AnimatedButton::NeedsZoom() const {
    const Vector3 d = _selectedZoom - Vector3{1, 1, 1};
    // A squared length, so the limit matches a distance of 1e-5. A zoom of 1.1 on x alone gives
    // about 0.01 and counts; the default gives 0, and state changes then leave the scale alone.
    return d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f;
}

void AnimatedButton::ZoomTo(Vector3 scale, bool instant) {
    engine::Transform* transform = GetTransform();
    // A tween left from the previous state would keep writing the scale against the new one.
    engine::tween::Kill(transform);
    if (instant || _zoomDuration <= 0) {
        transform->SetLocalScale(scale);
    } else {
        engine::tween::DoScale(transform, scale, _zoomDuration);
    }
}

void AnimatedButton::DoStateTransition(SelectionState state, bool instant) {
    engine::ui::Image* image = GetImage();
    const bool pressed = state == SelectionState::Pressed;
    // Outside the pressed state an empty pointer clears the override.
    if (!_selectedSprite.IsNull() && image)
        image->SetOverrideSprite(pressed ? _selectedSprite : engine::Ptr<engine::Sprite>());
    if (NeedsZoom()) ZoomTo(pressed ? _selectedZoom : Vector3{1, 1, 1}, instant);
}

void AnimatedButton::InstantClearState() {
    engine::ui::Button::InstantClearState();
    if (engine::ui::Image* image = GetImage()) image->SetOverrideSprite({});
    engine::tween::Kill(GetTransform(), true);
    // Set after the kill, so whatever scale the tween leaves behind is overwritten.
    GetTransform()->SetLocalScale({1, 1, 1});
}

void AnimatedButton::Register(engine::Registration<AnimatedButton>& r) {
    r.Base<engine::ui::Button>();
    r.Field("_selectedSprite", &AnimatedButton::_selectedSprite);
    r.Field("_label", &AnimatedButton::_label);
    r.Field("_selectedZoom", &AnimatedButton::_selectedZoom);
    r.Field("_zoomDuration", &AnimatedButton::_zoomDuration);
}

void RectTransformValueChange::OnRectTransformDimensionsChange() {
    engine::ui::UIBehaviour::OnRectTransformDimensionsChange();
    DimensionsChange.Invoke(GetNode()->GetRectTransform());
}

void RectTransformValueChange::Register(engine::Registration<RectTransformValueChange>& r) {
    r.Base<engine::ui::UIBehaviour>();
}

}  // namespace App::UI::Widgets

ENGINE_REGISTER_COMPONENT(App::UI::Widgets::AnimatedButton);
ENGINE_REGISTER_COMPONENT(App::UI::Widgets::RectTransformValueChange);
