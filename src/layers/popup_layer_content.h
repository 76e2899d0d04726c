#pragma once
// PopupLayerContent: the base of the pop-up screens. Showing fades the backdrop in from transparent and
// scales the panel up from nothing; closing fades the backdrop out (it stops blocking touches at once) and
// scales the panel down, and the node is destroyed when that ends. A pop-up that becomes the top of its
// stack again replays its opening.

#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "layers/layer_content.h"

namespace Veltrin::UI::Layer {

class PopupLayerContent : public Tolmar::Layer::LayerContent {
public:
    static constexpr float MaskFadeInDuration = 0.15f;
    static constexpr float PanelScaleInDuration = 0.18f;
    static constexpr float MaskFadeOutDuration = 0.08f;
    static constexpr float PanelScaleOutDuration = 0.1f;

    // The backdrop behind the panel; may be empty.
    engine::ui::Image* ImageMask() const { return _imageMask.TryGet(); }
    // The panel; may be empty, and then the pop-up closes without animation.
    engine::Transform* RootTrans() const { return _rootTrans.TryGet(); }

    // Activates the node and plays the opening (the base's OnShown is not called).
    void OnShown() override;
    // Plays the closing, then destroys the node.
    void OnClose() override;

    static void Register(engine::Registration<PopupLayerContent>& r);

private:
    engine::Ptr<engine::ui::Image> _imageMask;
    engine::Ptr<engine::Transform> _rootTrans;
};

}  // namespace Veltrin::UI::Layer
