/*
 * Brings the real game to a state worth timing by stepping frames until a condition holds.
 * StartBuiltGame has to come first, since LoadLevelWithItsTargets relies on the managers the
 * running start scene provides. Both give up after StepUntil's default 3000 steps and return
 * whether the state was reached.
 */
#include "support/built_game.h"

#include <filesystem>

#include "app/command_line.h"
#include "app/start_scene.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/task/main_thread.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/main_layer.h"
#include "startup/application_initializer.h"
#include "widgets/how_to_play_layer.h"

namespace bench {

bool StartBuiltGame(int width, int height, const std::string& dataFolder) {
    engine::Debug::SetEnabled(false);
    engine::platform::Device::SetScreenSize(width, height);
    engine::MainThread::SetWaitForBackgroundWork(true);
    namespace fs = std::filesystem;
    engine::platform::Paths::SetPackagedFolder(engine::platform::Paths::ExecutableFolder() / "assetpack");
    const fs::path data = fs::temp_directory_path() / dataFolder;
    fs::create_directories(data);
    engine::platform::Paths::SetWritableFolder(data);
    // The scene template is loaded once per process; each call makes a new instance from it.
    static const std::shared_ptr<engine::Template> start = app::LoadStartScene();
    engine::Node* scene = app::InstantiateStartScene(*start);
    // The seed and the remote are set after the scene exists but before the first frame is
    // stepped.
    scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()->SetRandomSeed(1);
    Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(app::BuiltContentServerUrl());
    return StepUntil([] {
        auto* c = Tolmar::Layer::LayerManager::Instance()->GetLayerController(App::UI::LayerTag::Main);
        // The controller can be null in the first frames, and the cast accepts only the main
        // screen as the layer's content.
        return c && dynamic_cast<App::UI::MainLayer*>(c->CurrentContent());
    });
}

bool LoadLevelWithItsTargets(int level) {
    using App::GamePlay::GameManager;
    App::UI::HowToPlayLayer::MarkShown();  // the targets come up at once
    GameManager::Instance()->LoadLevel(level);
    return StepUntil([] {
        auto* game = GameManager::Instance()->Game();
        // The size is checked before the third slot is read, and a slot holding 0 counts as still
        // empty.
        return game && game->ActiveTargets().size() == 3 && game->ActiveTargets()[2] != 0;
    });
}

}  // namespace bench
