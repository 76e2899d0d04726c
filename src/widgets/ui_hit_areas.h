#pragma once
// UIRaycastTarget: an invisible graphic that still takes pointer hits over its rectangle (a larger hit area
// for a small button). HoleImage: an image shown only outside the rectangle masks that contain it, as a
// dimming layer with a window cut where the masks are; with an enabled mask of its own it is masked as any
// image is.

#include "engine/core/registration.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace App::UI::Utility {

class UIRaycastTarget : public engine::ui::Graphic {
public:
    void Draw(engine::render::Renderer&, float) override {}

    static void Register(engine::Registration<UIRaycastTarget>& r);
};

class HoleImage : public engine::ui::Image {
public:
    bool InvertsMask() const override;

    static void Register(engine::Registration<HoleImage>& r);
};

}  // namespace App::UI::Utility
