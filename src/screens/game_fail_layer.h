#pragma once
// GameFailLayer: the screen of a level lost. Playing on needs a rewarded ad watched to the end and gives one
// hit point back; retrying and leaving come after an interstitial from a configured level on.

#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "engine/ui/image.h"
#include "layers/layer_content.h"

namespace App::UI {

class GameFailLayer : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* ResourcePath = "ui/gameplay/GameFailLayer";
    static constexpr const char* PlayOnPlacement = "GameFailPlayOn";
    static constexpr const char* RetryPlacement = "GameFailRetry";

    static void Create();
    static engine::Task<> ShowAsync();

    void ClickConfirm();
    void ClickCancel();
    void OnClickClose();
    void PlayOn();
    void ReplayGame();
    void ExitGame();
    static bool NeedInterstitialAd();

    static void Register(engine::Registration<GameFailLayer>& r);

protected:
    void Start() override;

private:
    engine::Ptr<engine::ui::Image> _background;
    engine::Ptr<engine::RectTransform> _content;
    bool _left = false;
};

}  // namespace App::UI
