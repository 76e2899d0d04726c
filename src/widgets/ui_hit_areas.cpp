/*
 * Registers two UI graphics with the engine and decides when a hole image draws outside its masks
 * instead of inside them.
 */
#include "widgets/ui_hit_areas.h"

#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_mask.h"

namespace App::UI::Utility {

void UIRaycastTarget::Register(engine::Registration<UIRaycastTarget>& r) { r.Base<engine::ui::Graphic>(); }

bool HoleImage::InvertsMask() const {
    if (!Maskable()) return false;
    // A disabled mask on the node counts as none, so switching it off brings the inversion back.
    const auto* ownMask = GetComponent<engine::ui::RectMask>();
    return !ownMask || !ownMask->Enabled();
}

void HoleImage::Register(engine::Registration<HoleImage>& r) { r.Base<engine::ui::Image>(); }

}  // namespace App::UI::Utility

ENGINE_REGISTER_COMPONENT(App::UI::Utility::UIRaycastTarget);
ENGINE_REGISTER_COMPONENT(App::UI::Utility::HoleImage);
