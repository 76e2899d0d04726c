#pragma once
// AnimatedButton: a button whose pressed look is a sprite of its own and a zoom, in place of the engine's
// colour and sprite transitions. RectTransformValueChange: says when its rectangle changed size.

#include "engine/bundle/sprite.h"
#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace App::UI::Widgets {

class AnimatedButton : public engine::ui::Button {
public:
    static void Register(engine::Registration<AnimatedButton>& r);

protected:
    void DoStateTransition(engine::ui::SelectionState state, bool instant) override;
    void InstantClearState() override;

private:
    bool NeedsZoom() const;
    void ZoomTo(engine::Vector3 scale, bool instant);

    engine::Ptr<engine::Sprite> _selectedSprite;
    engine::Ptr<engine::ui::Text> _label;
    engine::Vector3 _selectedZoom{1, 1, 1};
    float _zoomDuration = 0;
};

class RectTransformValueChange : public engine::ui::UIBehaviour {
public:
    engine::ui::UIEvent<engine::RectTransform*> DimensionsChange;

    static void Register(engine::Registration<RectTransformValueChange>& r);

protected:
    void OnRectTransformDimensionsChange() override;
};

}  // namespace App::UI::Widgets
