/*
 * Plays a pop-up's opening and closing as tweens on the backdrop and the panel, and destroys the
 * node once the closing is over. Either reference may be empty, and its part of the animation is
 * then skipped. Both methods kill their target's running tween first, so two never drive the same
 * property.
 */
#include "layers/popup_layer_content.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_tweens.h"

namespace Veltrin::UI::Layer {

namespace tween = engine::tween;

void PopupLayerContent::OnShown() {
    GetNode()->SetActive(true);
    if (engine::ui::Image* mask = _imageMask.TryGet()) {
        // Completed rather than stopped: a fade cut short would leave a dimmer alpha as the one to fade up to.
        tween::Kill(mask, true);
        engine::Color color = mask->GetColor();
        // The current alpha is the fade's goal, so it is read before being zeroed: 0.6 drops to 0
        // and fades back to 0.6.
        const float alpha = color.a;
        color.a = 0;
        mask->SetColor(color);
        engine::ui::DoFade(mask, alpha, MaskFadeInDuration);
    }
    if (engine::Transform* panel = _rootTrans.TryGet()) {
        tween::Kill(panel);
        panel->SetLocalScale({0, 0, 0});
        tween::DoScale(panel, 1.f, PanelScaleInDuration).SetEase(tween::Ease::OutBack);
    }
}

void PopupLayerContent::OnClose() {
    if (engine::ui::Image* mask = _imageMask.TryGet()) {
        tween::Kill(mask);
        engine::ui::DoFade(mask, 0, MaskFadeOutDuration);
        mask->SetRaycastTarget(false);
    }
    engine::Transform* panel = _rootTrans.TryGet();
    // Without a panel there is no scale tween to destroy the node on completion, so it goes at
    // once.
    if (!panel) {
        engine::Object::Destroy(GetNode());
        return;
    }
    tween::Kill(panel);
    engine::Ptr<engine::Node> node = GetNode();
    tween::DoScale(panel, 0.f, PanelScaleOutDuration).SetEase(tween::Ease::InBack).OnComplete([node] {
        engine::Object::Destroy(node.TryGet());
    });
}

void PopupLayerContent::Register(engine::Registration<PopupLayerContent>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_imageMask", &PopupLayerContent::_imageMask);
    r.Field("_rootTrans", &PopupLayerContent::_rootTrans);
}

ENGINE_REGISTER_COMPONENT(PopupLayerContent);

}  // namespace Veltrin::UI::Layer
