/*
 * Wraps the general tween functions for UI components by supplying a getter and a setter for the
 * animated property. The component is passed as the tween's target, while the lambdas reach it
 * through a captured Ptr.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine::ui {

tween::Tween DoColor(Graphic* graphic, Color to, float duration) {
    Ptr<Graphic> g(graphic);
    return tween::DoColor(
        graphic, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, to, duration);
}

tween::Tween DoFade(Graphic* graphic, float to, float duration) {
    Ptr<Graphic> g(graphic);
    // The accessors carry the whole colour, though only its alpha is animated.
    return tween::DoAlpha(
        graphic, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, to, duration);
}

tween::Tween DoFade(CanvasGroup* group, float to, float duration) {
    Ptr<CanvasGroup> g(group);
    // The spelled-out std::function types give DoAlpha plain float accessors, unlike the colour
    // ones used for a graphic.
    return tween::DoAlpha(group, std::function<float()>([g] { return g->Alpha(); }),
                          std::function<void(float)>([g](float a) { g->SetAlpha(a); }), to, duration);
}

tween::Tween DoFillAmount(Image* image, float to, float duration) {
    Ptr<Image> i(image);
    return tween::DoFillAmount(
        image, [i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration);
}

}  // namespace engine::ui
