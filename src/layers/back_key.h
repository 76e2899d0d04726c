#pragma once
// BackKey: the back action (Escape on the desktop, Android's back key) goes to the screen on top. Of the
// layers it is given, the highest that is shown and has a content on show gets LayerContent::OnBack, and no
// layer under it does: a pop-up that has no way back (a result screen) keeps the key from the screen below.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"

namespace Tolmar::Layer {

class LayerContent;

class BackKey : public engine::Component {
public:
    void SetLayers(std::vector<int32_t> layers) { _layers = std::move(layers); }
    // The content the back action would go to now, or null.
    LayerContent* Target() const;

    static void Register(engine::Registration<BackKey>& r);

protected:
    void Update() override;

private:
    std::vector<int32_t> _layers;
};

}  // namespace Tolmar::Layer
