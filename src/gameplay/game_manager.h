#pragma once
// GameManager: starts, restarts, advances and ends levels. A level number becomes a Game over its row of the
// level table; the gameplay screen opens on layer 32, the Game builds the scene under a new "GameRoot", and
// the main screen's layer 33 is hidden until the player leaves.
//
// A level that cannot be built (its row names content that is missing, damaged, not downloadable or does
// not fit) ends its load with an error naming the content and brings the player back to the main screen,
// and the level can be tried again. After the last level of the table the player goes back to the main
// screen too.
//
// A level whose server-only content is not here yet is downloaded first, with the player watching
// (LevelDownload): a failed download is reported to the load-failed listener and the player chooses Retry,
// Back or an older level. Once a level is announced, the next one's content comes in the background.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "foundation/singleton.h"
#include "gameplay/game.h"

namespace App::GamePlay {

class GameManager : public Tolmar::Singleton::ComponentSingleton<GameManager> {
public:
    static constexpr const char* GamePlayLayerPath = "ui/gameplay/GamePlayLayer";

    // The "GameRoot" of the latest load, and the level being played (null when none).
    engine::Transform* Root() const { return _root.TryGet(); }
    GamePlay::Game* Game() const { return _game.get(); }

    // Starts the level with that id; "Level {0} not found" when the level table has no such row.
    void LoadLevel(int32_t levelID);
    // Opens the gameplay screen and builds the scene of the current Game. A failure brings the player back
    // to the main screen (LastLoadError tells why) instead of passing up.
    engine::Task<> LoadLevelAsync();
    // Unloads and starts the next level; after the last one, back to the main screen.
    void NextLevel();
    // Closes the gameplay screens, unloads and starts the same level again with a fresh Game.
    void ReplayGame();
    // Closes the gameplay screens, shows the main screen again and unloads.
    void ExitLevel();
    // Added to every new Game: a win raises the saved level by one and shows the victory screen with its
    // gift; a win of a level below the saved one (a replay) shows it without, and keeps the saved level.
    void OnGameEnd(GamePlay::Game& game, bool win);

    // The result screens a level's end opens: the victory screen (with its gift on a first win) or the
    // failure screen. The screens set them when the program starts, as gameplay cannot name them.
    struct ResultScreens {
        engine::Signal<bool> victory{"victory screen"};  // told whether to show the gift
        engine::Signal<> fail{"failure screen"};
    };
    static ResultScreens& ResultScreensHooks();

    // The level the main screen's play button starts for a saved level: the last level of the table once
    // every level is won.
    static int32_t PlayableLevel(int32_t savedLevel);

    // Why the latest load failed; empty after a load that succeeded or is still running.
    const std::string& LastLoadError() const { return _lastLoadError; }
    // Told why, after a failed load has brought the player back to the main screen (the engine log is off
    // in a game run, so whoever shows the message listens here).
    engine::Signal<const std::string&>& OnLoadFailed() { return _loadFailed; }

private:
    // The gameplay screens closed, the main screen shown, the Game unloaded and dropped.
    void BackToMain();
    // Unloads and drops the current Game and destroys its "GameRoot".
    void DropGame();
    static engine::Task<> ReturnFreePagesNextFrame();

    engine::Ptr<engine::Transform> _root;
    std::shared_ptr<GamePlay::Game> _game;
    std::string _lastLoadError;
    engine::Signal<const std::string&> _loadFailed{"load failure listener"};
    engine::Connection _gameEnd;  // to the current Game's end
};

}  // namespace App::GamePlay
