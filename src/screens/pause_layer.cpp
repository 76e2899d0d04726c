/*
 * Sends the home button to the quit screen and may start an interstitial as the pop-up closes.
 */
#include "screens/pause_layer.h"

#include "config/ad_const.h"
#include "config/config_manager.h"
#include "data/db.h"
#include "engine/core/registry.h"
#include "engine/task/task.h"
#include "screens/game_quit_layer.h"
#include "services/ad_manager.h"

namespace App::UI {

void PauseLayer::OnClickHome() { engine::Forget(GameQuitLayer::ShowAsync()); }

void PauseLayer::OnClose() {
    auto ads = App::Config::ConfigManager::Instance().GetConfig<App::Config::AdConst>();
    // Without the config no ad is shown. The start level itself counts: with a start level of 5,
    // level 4 closes without an ad and level 5 asks for one.
    if (ads && App::Data::DB::User().Level() >= ads->PauseInterstitialStartLevel()) {
        App::Ad::AdManager::Instance().ShowInterstitialAd(PauseReturnPlacement, nullptr);
    }
    PopupLayerContent::OnClose();
}

void PauseLayer::Register(engine::Registration<PauseLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Method("OnClickHome", &PauseLayer::OnClickHome);
}

ENGINE_REGISTER_COMPONENT(PauseLayer);

}  // namespace App::UI
