// The result screens that the game manager opens at a level's end.
#include "gameplay/game_manager.h"
#include "screens/game_fail_layer.h"
#include "screens/game_victory_layer.h"

namespace App::UI {
namespace {

[[maybe_unused]] const bool registered = [] {
    auto& screens = App::GamePlay::GameManager::ResultScreensHooks();
    screens.victory.AddListener([](bool showGift) { GameVictoryLayer::Create(showGift); });
    screens.fail.AddListener([] { GameFailLayer::Create(); });
    return true;
}();

}  // namespace
}  // namespace App::UI
