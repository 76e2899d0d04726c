/*
 * Shows the quit confirmation on the pop-up layer and, once confirmed, leaves the level before
 * clearing that layer.
 */
#include "screens/game_quit_layer.h"

#include "engine/core/registry.h"
#include "gameplay/game_manager.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"

namespace App::UI {

void GameQuitLayer::Create() { engine::Forget(ShowAsync()); }

engine::Task<> GameQuitLayer::ShowAsync() {
    co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, ResourcePath);
}

void GameQuitLayer::OnClickQuit() {
    App::GamePlay::GameManager::Instance()->ExitLevel();
    // The level is left first, whatever is on the layer. Without a controller CloseAll is skipped,
    // and Close still takes this screen away.
    if (auto* controller = Tolmar::Layer::LayerManager::Instance()->GetLayerController(LayerTag::Popup)) {
        controller->CloseAll();
    }
    Close();
}

void GameQuitLayer::Register(engine::Registration<GameQuitLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Method("OnClickQuit", &GameQuitLayer::OnClickQuit);
}

ENGINE_REGISTER_COMPONENT(GameQuitLayer);

}  // namespace App::UI
