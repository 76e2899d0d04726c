#pragma once
// PauseLayer: the pause pop-up of the gameplay screen. Resuming closes it; the home button asks through the
// quit screen, which opens over it; the settings button opens the settings screen once that exists. From
// AdConst.PauseInterstitialStartLevel on, closing it shows the "PauseReturn" interstitial without waiting
// for it.

#include "engine/core/registration.h"
#include "layers/popup_layer_content.h"

namespace App::UI {

class PauseLayer : public Veltrin::UI::Layer::PopupLayerContent {
public:
    static constexpr const char* ResourcePath = "ui/gameplay/PauseLayer";
    static constexpr const char* PauseReturnPlacement = "PauseReturn";

    // Opens the quit screen without waiting; this screen stays open beneath it.
    void OnClickHome();
    // Shows the interstitial when it is due, then closes at once.
    void OnClose() override;

    static void Register(engine::Registration<PauseLayer>& r);
};

}  // namespace App::UI
