#include "widgets/ui_hit_areas.h"

#include "engine/core/registry.h"

namespace App::UI::Utility {

void UIRaycastTarget::Register(engine::Registration<UIRaycastTarget>& r) { r.Base<engine::ui::Graphic>(); }

void HoleImage::Register(engine::Registration<HoleImage>& r) { r.Base<engine::ui::Image>(); }

}  // namespace App::UI::Utility

ENGINE_REGISTER_COMPONENT(App::UI::Utility::UIRaycastTarget);
ENGINE_REGISTER_COMPONENT(App::UI::Utility::HoleImage);
