#include "gameplay/game_manager.h"

#include <optional>

#include "config/config_manager.h"
#include "config/level_config_table.h"
#include "data/db.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/memory.h"
#include "engine/task/awaiters.h"
#include "gameplay/level_download.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"

namespace App::GamePlay {

using App::UI::LayerTag;
using Tolmar::Layer::LayerManager;

namespace {

std::shared_ptr<App::Config::LevelConfigTable> LevelTable() {
    return App::Config::ConfigManager::Instance().GetConfig<App::Config::LevelConfigTable>();
}

}  // namespace

void GameManager::LoadLevel(int32_t levelID) {
    auto table = LevelTable();
    std::shared_ptr<App::Config::LevelConfig> row = table ? table->GetRowData(levelID) : nullptr;
    if (!row) {
        engine::Debug::LogError("Level " + std::to_string(levelID) + " not found");
        return;
    }
    _game = std::make_shared<GamePlay::Game>(*row);
    _gameEnd = _game->GameEndHandlers().Connect([this](GamePlay::Game& game, bool win) { OnGameEnd(game, win); });
    engine::Forget(LoadLevelAsync());
}

engine::Task<> GameManager::LoadLevelAsync() {
    // Held for the whole load: a replay or an exit meanwhile drops the manager's reference.
    std::shared_ptr<GamePlay::Game> game = _game;
    if (!game) co_return;
    _lastLoadError.clear();
    const int32_t levelID = game->LevelID();
    if (auto missing = LevelDownload::MissingBundles(levelID); !missing.empty()) {
        // The player watches the download, and is asked what to do when it fails.
        std::function<void(const std::string&)> failed = [this, levelID](const std::string& why) {
            _lastLoadError = "Level " + std::to_string(levelID) + " could not be loaded: " + why;
            engine::Debug::LogError(_lastLoadError);
            _loadFailed.Invoke(_lastLoadError);
        };
        LevelDownload::Result fetched =
            co_await LevelDownload::RunAsync(levelID, std::move(missing), std::move(failed));
        if (_game != game) co_return;
        if (fetched.choice != LevelDownload::Choice::Ready) {
            BackToMain();
            if (fetched.choice == LevelDownload::Choice::PlayOlder) LoadLevel(fetched.olderLevel);
            co_return;
        }
        _lastLoadError.clear();
    }
    try {
        LayerManager* layers = LayerManager::Instance();
        engine::Ptr<Tolmar::Layer::LayerContent> screen =
            co_await layers->LoadContentAsync(LayerTag::GamePlay, GamePlayLayerPath);
        if (_game != game) co_return;  // left, replayed or replaced meanwhile
        // The scene is still built without its screen, so a level can be looked at before the screen exists.
        if (screen.IsNull())
            engine::Debug::LogError(std::string("The gameplay screen ") + GamePlayLayerPath + " is missing");
        engine::Node* root = engine::Node::Create("GameRoot");
        _root = root->GetTransform();
        co_await game->LoadGameAsync(root->GetTransform(), {});
        if (_game != game) co_return;
        layers->SetLayerVisible(LayerTag::Main, false);
        // The next level comes while this one is played.
        engine::Forget(LevelDownload::PrefetchAsync(levelID + 1));
    } catch (const std::exception& error) {
        _lastLoadError = "Level " + std::to_string(game->LevelID()) + " could not be loaded: " + error.what();
    }
    if (_lastLoadError.empty()) co_return;
    engine::Debug::LogError(_lastLoadError);
    // Only the level that failed goes: a newer load may have replaced it meanwhile.
    if (_game != game) co_return;
    BackToMain();
    _loadFailed.Invoke(_lastLoadError);
}

void GameManager::NextLevel() {
    if (!_game) return;
    const int32_t next = _game->LevelID() + 1;
    DropGame();
    LoadLevel(next);
    // Past the last level nothing starts: the player goes back to the main screen.
    if (!_game) BackToMain();
}

void GameManager::ReplayGame() {
    if (!_game) return;
    const int32_t levelID = _game->LevelID();
    if (auto* controller = LayerManager::Instance()->GetLayerController(LayerTag::GamePlay)) controller->CloseAll();
    DropGame();
    LoadLevel(levelID);
}

void GameManager::ExitLevel() {
    if (!_game) return;
    BackToMain();
}

void GameManager::BackToMain() {
    LayerManager* layers = LayerManager::Instance();
    if (auto* controller = layers->GetLayerController(LayerTag::GamePlay)) controller->CloseAll();
    layers->SetLayerVisible(LayerTag::Main, true);
    DropGame();
}

void GameManager::DropGame() {
    if (!_game) return;
    _game->UnloadGame();
    _game.reset();
    // The level's root goes with it: collected targets (with their trails and effects) were moved out of the
    // scene to it and would otherwise outlive the level.
    if (engine::Transform* root = _root.TryGet()) engine::Object::Destroy(root->GetNode());
    _root.Reset();
    engine::Forget(ReturnFreePagesNextFrame());
}

engine::Task<> GameManager::ReturnFreePagesNextFrame() {
    // By then the level's nodes are destroyed and its pictures freed; the heaps keep their pages otherwise.
    co_await engine::NextFrame();
    engine::platform::ReturnFreePages();
}

void GameManager::OnGameEnd(GamePlay::Game& game, bool win) {
    if (!win) {
        ResultScreensHooks().fail.Invoke();
        return;
    }
    // A level won before (replayed from the levels screen) has paid its stage's gift already: no gift, and
    // the saved level stays where the player had got to; any other win raises it by one.
    App::Data::UserDataBlock& user = App::Data::DB::User();
    const bool firstWin = game.LevelID() >= user.Level();
    ResultScreensHooks().victory.Invoke(firstWin);
    if (firstWin) user.SetLevel(user.Level() + 1);
}

GameManager::ResultScreens& GameManager::ResultScreensHooks() {
    static ResultScreens screens;
    return screens;
}

int32_t GameManager::PlayableLevel(int32_t savedLevel) {
    auto table = LevelTable();
    if (!table || table->Rows().Contains(savedLevel)) return savedLevel;
    std::optional<int32_t> last;
    for (const auto& [id, row] : table->Rows()) {
        if (id < savedLevel && (!last || id > *last)) last = id;
    }
    return last.value_or(savedLevel);
}

}  // namespace App::GamePlay
