#pragma once
// LevelPassRewardLayer: the gift of a completed level stage. The plain claim grants a fixed amount; the
// rewarded ad grants the base amount times the multiplier the cursor stopped on. However it closes, the next
// level starts.

#include <vector>

#include "engine/core/registration.h"
#include "engine/task/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "layers/popup_layer_content.h"
#include "screens/multiple_cursor.h"
#include "screens/title_bar_layer.h"

namespace App::UI {

class LevelPassRewardLayer : public Veltrin::UI::Layer::PopupLayerContent {
public:
    static constexpr const char* ResourcePath = "ui/gameplay/LevelPassRewardLayer";
    static constexpr const char* Placement = "LevelPassReward";
    static constexpr const char* CoinIcon = "<sprite=0>";
    static constexpr const char* RewardFormat = "{0}+{1}";

    void ClaimRewardNormal();
    void ClaimRewardAd();
    engine::Task<> DoClaimRewardAnimationAsync(int goldCount);
    // The base close, then the next level.
    void OnClose() override;

    int ResultCount() const { return _resultCount; }
    MultipleCursor* Cursor() const { return _multipleCursor.TryGet(); }
    engine::ui::RichText* AdRewardLabel() const { return _adRewardLabel.TryGet(); }
    engine::ui::Button* AdRewardButton() const { return _adRewardButton.TryGet(); }
    engine::ui::Button* NormalRewardButton() const { return _normalRewardButton.TryGet(); }

    static void Register(engine::Registration<LevelPassRewardLayer>& r);

protected:
    void Start() override;

private:
    void SetButtonsInteractable(bool on);
    engine::Task<> ClaimAndCloseAsync(int goldCount);
    void OnMultiple(float multiple);

    engine::Ptr<MultipleCursor> _multipleCursor;
    engine::Ptr<engine::ui::RichText> _adRewardLabel;
    engine::Ptr<engine::ui::RichText> _normalRewardLabel;
    engine::Ptr<engine::ui::RichText> _coinText;
    engine::Ptr<engine::ui::Button> _adRewardButton;
    engine::Ptr<engine::ui::Button> _normalRewardButton;
    engine::Ptr<TitleBarLayer> _titleBarLayer;
    int _resultCount = 0;
    int _adRewardBaseCount = 0;
    int _normalRewardCount = 0;
    std::vector<engine::tween::TweenSequence> _starAnimationList;
    bool _rewarded = false;
};

}  // namespace App::UI
