/*
 * Pays out gold for a cleared stage and closes after the payout animation. Both claims change the
 * bag first and then run DoClaimRewardAnimationAsync, which fades the content, lets the title bar
 * fly the coins and ends in CloseOnce. For the ad claim the two steps sit in separate callbacks
 * joined by _rewarded, so the reward callback has to run before the closing one. _claimed keeps a
 * second claim out, and _closed a second close.
 */
#include "screens/stage_clear_layer.h"

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "data/db.h"
#include "engine/core/registry.h"
#include "engine/task/when_all.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "screens/owned_task.h"
#include "screens/screen_text.h"
#include "services/ad_manager.h"

namespace App::UI {

namespace {

std::shared_ptr<App::Config::GamePlayConst> Constants() {
    return App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
}

void AddGold(int count) { App::Data::DB::Bag().ChangeItemCount(App::Data::BagItemType::Gold, count); }

}  // namespace

void StageClearLayer::Start() {
    if (auto* group = _rootCanvasGroup.TryGet()) {
        group->SetAlpha(0);
        engine::ui::DoFade(group, 1.f, 0.5f);
    }
    // Without the config both amounts fall back to 0, here and in the claims, so the labels read
    // +0.
    auto constants = Constants();
    const int normal = constants ? constants->SegmentNormalRewardCount() : 0;
    const int ad = constants ? constants->SegmentAdRewardCount() : 0;
    if (auto* label = _normalRewardLabel.TryGet()) label->SetText(FormatText(RewardFormat, normal));
    if (auto* label = _adRewardLabel.TryGet()) label->SetText(FormatText(RewardFormat, ad));
}

void StageClearLayer::OnDestroy() {
    if (auto* group = _canvasGroup.TryGet()) engine::tween::Kill(group);
}

void StageClearLayer::SetInfo(int stage) {
    // Stages are counted from 0 in the code, so stage 0 is shown as 1.
    if (auto* text = _stageClearText.TryGet()) text->SetText(FormatText(StageClearFormat, stage + 1));
}

void StageClearLayer::ClaimRewardNormal() {
    // One claim per screen: the buttons stay on screen while the coins fly.
    if (_claimed) return;
    _claimed = true;
    auto constants = Constants();
    const int gold = constants ? constants->SegmentNormalRewardCount() : 0;
    // The gold goes into the bag before the coins fly: the title bar works its starting number out
    // as the bag's gold minus this amount, and the player keeps the reward if the screen goes away
    // midway.
    AddGold(gold);
    ForgetOwned(this, DoClaimRewardAnimationAsync(gold));
}

void StageClearLayer::ClaimRewardAd() {
    if (_claimed) return;
    engine::Ptr<StageClearLayer> self = this;
    const bool shown = App::Ad::AdManager::Instance().ShowRewardedAd(
        Placement,
        [self] {
            StageClearLayer* layer = self.TryGet();
            if (!layer) return;
            // No reward was earned, so the screen closes without gold or animation.
            if (!layer->_rewarded) {
                layer->CloseOnce();
                return;
            }
            auto constants = Constants();
            ForgetOwned(layer, layer->DoClaimRewardAnimationAsync(constants ? constants->SegmentAdRewardCount() : 0));
        },
        [self] {
            StageClearLayer* layer = self.TryGet();
            if (!layer) return;
            layer->_rewarded = true;
            auto constants = Constants();
            AddGold(constants ? constants->SegmentAdRewardCount() : 0);
        });
    // An ad that could not be shown leaves the screen unclaimed, so either button still works.
    if (shown) _claimed = true;
}

engine::Task<> StageClearLayer::DoClaimRewardAnimationAsync(int goldCount) {
    engine::Ptr<StageClearLayer> self = this;
    std::vector<engine::Task<>> fades;
    // The fade and the shrinking icon run together; a part that is missing is simply left out.
    if (auto* group = _canvasGroup.TryGet()) fades.push_back(engine::ui::DoFade(group, 0.f, 0.5f).AsTask());
    if (auto* icon = _goldIcon.TryGet()) {
        fades.push_back(engine::tween::DoScale(icon, 0.f, 0.5f).SetEase(engine::tween::Ease::InBack).AsTask());
    }
    co_await engine::WhenAll(std::move(fades));
    // Each wait can outlast the screen, so self is checked again before members are used.
    if (self.IsNull()) co_return;
    if (TitleBarLayer* bar = _titleBarLayer.TryGet()) co_await bar->PlayCollectGoldAnimationAsync(goldCount);
    if (self.IsNull()) co_return;
    CloseOnce();
}

void StageClearLayer::CloseOnce() {
    if (_closed) return;
    _closed = true;
    Close();
}

void StageClearLayer::Register(engine::Registration<StageClearLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Field("_stageClearText", &StageClearLayer::_stageClearText);
    r.Field("_rootCanvasGroup", &StageClearLayer::_rootCanvasGroup);
    r.Field("_canvasGroup", &StageClearLayer::_canvasGroup);
    r.Field("_titleBarLayer", &StageClearLayer::_titleBarLayer);
    r.Field("_adRewardLabel", &StageClearLayer::_adRewardLabel);
    r.Field("_normalRewardLabel", &StageClearLayer::_normalRewardLabel);
    r.Field("_goldIcon", &StageClearLayer::_goldIcon);
    r.Method("ClaimRewardNormal", &StageClearLayer::ClaimRewardNormal);
    r.Method("ClaimRewardAd", &StageClearLayer::ClaimRewardAd);
}

ENGINE_REGISTER_COMPONENT(StageClearLayer);

}  // namespace App::UI
