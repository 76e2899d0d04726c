/*
 * Plays a one-shot burst on each enabling, with one tween on the transform and one on the graphic
 * if there is one; disabling kills both, so a node enabled again starts afresh.
 */
#include "screens/effect_burst.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"

namespace App::UI {

void EffectBurst::OnEnable() {
    engine::Transform* t = GetTransform();
    t->SetLocalScale({fromScale, fromScale, fromScale});
    engine::tween::DoScale(t, toScale, duration).SetEase(engine::tween::Ease::OutQuad);
    if (auto* graphic = GetComponent<engine::ui::Graphic>()) {
        // Only the alpha is reset, since an earlier run may have faded it to 0; the tint is kept.
        engine::Color color = graphic->GetColor();
        color.a = 1;
        graphic->SetColor(color);
        engine::ui::DoFade(graphic, 0.f, duration).SetEase(engine::tween::Ease::InQuad);
    }
}

void EffectBurst::OnDisable() {
    engine::tween::Kill(GetTransform());
    // The fade is attached to the graphic, so killing the transform's tweens would miss it.
    if (auto* graphic = GetComponent<engine::ui::Graphic>()) engine::tween::Kill(graphic);
}

void EffectBurst::Register(engine::Registration<EffectBurst>& r) {
    r.Field("fromScale", &EffectBurst::fromScale);
    r.Field("toScale", &EffectBurst::toScale);
    r.Field("duration", &EffectBurst::duration);
}

ENGINE_REGISTER_COMPONENT(EffectBurst);

}  // namespace App::UI
