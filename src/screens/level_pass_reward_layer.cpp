/*
 * Pays out the stage gift and moves the game on. Start reads the two amounts from the config and
 * listens to the cursor, whose multiples keep the ad amount and its label up to date. Both claims
 * add the gold to the bag first, then play the collecting animation and close, so the payout does
 * not depend on the animation. Closing is what starts the next level.
 */
#include "screens/level_pass_reward_layer.h"

#include <string>

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "data/db.h"
#include "engine/core/registry.h"
#include "gameplay/game_manager.h"
#include "screens/owned_task.h"
#include "screens/screen_text.h"
#include "services/ad_manager.h"

namespace App::UI {

namespace {

void AddGold(int count) { App::Data::DB::Bag().ChangeItemCount(App::Data::BagItemType::Gold, count); }

}  // namespace

void LevelPassRewardLayer::Start() {
    if (auto* text = _coinText.TryGet()) {
        text->SetText(std::to_string(App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold)));
    }
    auto constants = App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
    // Without the config table both rewards are 0. The ad result starts at the plain base amount
    // and holds it until the cursor reports a multiple.
    _adRewardBaseCount = constants ? constants->LevelStageAdRewardCount() : 0;
    _normalRewardCount = constants ? constants->LevelStageNormalRewardCount() : 0;
    _resultCount = _adRewardBaseCount;
    if (auto* label = _normalRewardLabel.TryGet())
        label->SetText(FormatText(RewardFormat, CoinIcon, std::to_string(_normalRewardCount)));
    if (auto* label = _adRewardLabel.TryGet())
        label->SetText(FormatText(RewardFormat, CoinIcon, std::to_string(_adRewardBaseCount)));
    if (auto* cursor = _multipleCursor.TryGet()) cursor->AddCallBack([this](float multiple) { OnMultiple(multiple); });
}

// With a base of 50, a multiple of 2.5 gives 100, and one between 0 and 1 gives 0. The label
// changes with the result, so it shows what the ad claim would pay.
void LevelPassRewardLayer::OnMultiple(float multiple) {
    // The multiple is truncated first: a cell of 2.5 doubles the gift.
    _resultCount = _adRewardBaseCount * static_cast<int>(multiple);
    if (auto* label = _adRewardLabel.TryGet())
        label->SetText(FormatText(RewardFormat, CoinIcon, std::to_string(_resultCount)));
}

void LevelPassRewardLayer::SetButtonsInteractable(bool on) {
    if (auto* button = _adRewardButton.TryGet()) button->SetInteractable(on);
    if (auto* button = _normalRewardButton.TryGet()) button->SetInteractable(on);
}

void LevelPassRewardLayer::ClaimRewardNormal() {
    // The buttons are locked before the gold is added, so a second press during the animation
    // cannot pay again.
    SetButtonsInteractable(false);
    AddGold(_normalRewardCount);
    ForgetOwned(this, ClaimAndCloseAsync(_normalRewardCount));
}

void LevelPassRewardLayer::ClaimRewardAd() {
    // The cursor is stopped before the result is copied, and both callbacks use the copy, so the
    // amount paid is the one fixed at the press.
    if (auto* cursor = _multipleCursor.TryGet()) cursor->SetStop();
    const int result = _resultCount;
    engine::Ptr<LevelPassRewardLayer> self = this;
    const bool shown = App::Ad::AdManager::Instance().ShowRewardedAd(
        Placement,
        [self, result] {
            LevelPassRewardLayer* layer = self.TryGet();
            if (!layer) return;
            // This flag is set by the second callback, so the reward has to arrive before this one
            // runs for the animation to play. Without a reward the screen just closes and no gold
            // is added.
            if (!layer->_rewarded) {
                layer->Close();
                return;
            }
            ForgetOwned(layer, layer->ClaimAndCloseAsync(result));
        },
        [self, result] {
            LevelPassRewardLayer* layer = self.TryGet();
            if (!layer) return;
            layer->_rewarded = true;
            AddGold(result);
        });
    // When no ad is shown the buttons stay enabled, so the player can still take the plain reward.
    if (shown) SetButtonsInteractable(false);
}

engine::Task<> LevelPassRewardLayer::DoClaimRewardAnimationAsync(int goldCount) {
    // Without a title bar there is nothing to wait for, and the caller closes the screen straight
    // away.
    if (TitleBarLayer* bar = _titleBarLayer.TryGet()) co_await bar->PlayCollectGoldAnimationAsync(goldCount);
}

engine::Task<> LevelPassRewardLayer::ClaimAndCloseAsync(int goldCount) {
    co_await DoClaimRewardAnimationAsync(goldCount);
    Close();
}

void LevelPassRewardLayer::OnClose() {
    PopupLayerContent::OnClose();
    // The victory screen opens this one without advancing the level itself, so this call is what
    // carries the game on after a completed stage.
    App::GamePlay::GameManager::Instance()->NextLevel();
}

void LevelPassRewardLayer::Register(engine::Registration<LevelPassRewardLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Field("_multipleCursor", &LevelPassRewardLayer::_multipleCursor);
    r.Field("_adRewardLabel", &LevelPassRewardLayer::_adRewardLabel);
    r.Field("_normalRewardLabel", &LevelPassRewardLayer::_normalRewardLabel);
    r.Field("_coinText", &LevelPassRewardLayer::_coinText);
    r.Field("_adRewardButton", &LevelPassRewardLayer::_adRewardButton);
    r.Field("_normalRewardButton", &LevelPassRewardLayer::_normalRewardButton);
    r.Field("_titleBarLayer", &LevelPassRewardLayer::_titleBarLayer);
    r.Method("ClaimRewardNormal", &LevelPassRewardLayer::ClaimRewardNormal);
    r.Method("ClaimRewardAd", &LevelPassRewardLayer::ClaimRewardAd);
}

ENGINE_REGISTER_COMPONENT(LevelPassRewardLayer);

}  // namespace App::UI
