/*
 * Shows the fail popup and turns its three buttons into one way out. Playing on passes through a
 * rewarded ad to PlayOn, while retrying and leaving pass through an optional interstitial to
 * ReplayGame and ExitGame. The shared _left flag is set by the first choice that takes effect and
 * blocks the others.
 */
#include "screens/game_fail_layer.h"

#include "config/ad_const.h"
#include "config/config_manager.h"
#include "data/db.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "services/ad_manager.h"

namespace App::UI {

using App::GamePlay::GameManager;

void GameFailLayer::Create() { engine::Forget(ShowAsync()); }

engine::Task<> GameFailLayer::ShowAsync() {
    co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, ResourcePath);
}

void GameFailLayer::Start() {
    if (auto* background = _background.TryGet()) {
        // The alpha set in the template is read before it is zeroed, because it is the value the
        // fade has to reach.
        const float alpha = background->GetColor().a;
        background->SetColor(engine::Color(0, 0, 0, 0));
        engine::ui::DoFade(background, alpha, 0.3f);
    }
    if (auto* content = _content.TryGet()) {
        content->SetLocalScale(engine::Vector3::Zero());
        engine::tween::DoScale(content, 1.f, 0.3f).SetEase(engine::tween::Ease::OutBack);
    }
}

// The comparison is strict: with a start level of 5, level 5 shows no ad and level 6 does. Without
// a loaded AdConst there is none.
bool GameFailLayer::NeedInterstitialAd() {
    auto ads = App::Config::ConfigManager::Instance().GetConfig<App::Config::AdConst>();
    return ads && ads->FailInterstitialStartLevel() < App::Data::DB::User().Level();
}

// _left is not set yet, so the buttons still work if the ad brings no reward. PlayOn checks it
// again, because another choice may have been made meanwhile.
void GameFailLayer::ClickConfirm() {
    if (_left) return;
    engine::Ptr<GameFailLayer> self = this;
    App::Ad::AdManager::Instance().ShowRewardedAd(PlayOnPlacement, nullptr, [self] {
        if (auto* layer = self.TryGet()) layer->PlayOn();
    });
}

void GameFailLayer::PlayOn() {
    if (_left) return;
    _left = true;
    if (App::GamePlay::Game* game = GameManager::Instance()->Game()) game->RestoreHp(1);
    Close();
}

void GameFailLayer::ClickCancel() {
    if (_left) return;
    // Set before the ad is requested, so further taps while it is showing do nothing.
    _left = true;
    engine::Ptr<GameFailLayer> self = this;
    auto replay = [self] {
        if (auto* layer = self.TryGet()) layer->ReplayGame();
    };
    if (NeedInterstitialAd()) {
        App::Ad::AdManager::Instance().ShowInterstitialAd(RetryPlacement, replay);
    } else {
        replay();
    }
}

void GameFailLayer::OnClickClose() {
    if (_left) return;
    _left = true;
    engine::Ptr<GameFailLayer> self = this;
    auto leave = [self] {
        if (auto* layer = self.TryGet()) layer->ExitGame();
    };
    if (NeedInterstitialAd()) {
        App::Ad::AdManager::Instance().ShowInterstitialAd(RetryPlacement, leave);
    } else {
        leave();
    }
}

// After Close neither this method nor ExitGame uses the layer's members.
void GameFailLayer::ReplayGame() {
    Close();
    GameManager::Instance()->ReplayGame();
}

void GameFailLayer::ExitGame() {
    Close();
    GameManager::Instance()->ExitLevel();
}

void GameFailLayer::Register(engine::Registration<GameFailLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_background", &GameFailLayer::_background);
    r.Field("_content", &GameFailLayer::_content);
    // The buttons' handlers are registered under these strings, so renaming a method in C++ leaves
    // its registered name unchanged.
    r.Method("ClickConfirm", &GameFailLayer::ClickConfirm);
    r.Method("ClickCancel", &GameFailLayer::ClickCancel);
    r.Method("OnClickClose", &GameFailLayer::OnClickClose);
}

ENGINE_REGISTER_COMPONENT(GameFailLayer);

}  // namespace App::UI
