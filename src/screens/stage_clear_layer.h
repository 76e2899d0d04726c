#pragma once
// StageClearLayer: the pop-up after every segment but a level's last. It grants the stage's gold into the
// bag, or the larger amount for a rewarded ad watched to the end, flies the coins into its own title bar and
// closes, which lets the gameplay screen start the next segment.

#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "layers/popup_layer_content.h"
#include "screens/title_bar_layer.h"

namespace App::UI {

class StageClearLayer : public Veltrin::UI::Layer::PopupLayerContent {
public:
    static constexpr const char* ResourcePath = "ui/gameplay/StageClearLayer";
    static constexpr const char* Placement = "StageClearReward";
    static constexpr const char* StageClearFormat = "Stage <color=#F6BE26>{0}</color> cleared!";
    static constexpr const char* RewardFormat = "<sprite=0>+{0}";

    void SetInfo(int stage);
    void ClaimRewardNormal();
    void ClaimRewardAd();
    engine::Task<> DoClaimRewardAnimationAsync(int goldCount);

    bool Rewarded() const { return _rewarded; }
    engine::ui::RichText* StageClearText() const { return _stageClearText.TryGet(); }
    engine::ui::RichText* AdRewardLabel() const { return _adRewardLabel.TryGet(); }
    engine::ui::RichText* NormalRewardLabel() const { return _normalRewardLabel.TryGet(); }

    static void Register(engine::Registration<StageClearLayer>& r);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CloseOnce();

    engine::Ptr<engine::ui::RichText> _stageClearText;
    engine::Ptr<engine::ui::CanvasGroup> _rootCanvasGroup;
    engine::Ptr<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ptr<TitleBarLayer> _titleBarLayer;
    engine::Ptr<engine::ui::RichText> _adRewardLabel;
    engine::Ptr<engine::ui::RichText> _normalRewardLabel;
    engine::Ptr<engine::RectTransform> _goldIcon;
    bool _rewarded = false;
    bool _claimed = false;
    bool _closed = false;
};

}  // namespace App::UI
