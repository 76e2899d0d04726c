#pragma once
// AutoplayBot (--autoplay): plays the game as a player would, through the pointer input. It taps the play
// button, reads where the active targets are, pans and zooms the view until the one it wants is on screen
// and taps it; now and then (seeded) it taps a wrong spot or asks for a hint; it claims the stage and level
// rewards (sometimes through a test ad, which it watches to the end), takes the revive when it fails, and
// goes on to the next level. Headless, it prints one line per level and a summary:
//
//   level N: won|failed in F frames, T taps, W wrong, H hints, G gold
//   autoplay: L levels, X won, Y failed
//
// F counts frames of simulated time from the level's loading to its end; T taps on the play area, W of them
// wrong; G is the change of gold from the level's start to the moment the bot leaves its result screens.
// A level that does not end within its frame limit, or whose target the bot cannot bring on screen, is a
// failure the bot reports and leaves; it never waits for ever.
//
// The bot is one task on the frame loop: a player's loop of looking at the screen, taking the step it asks
// for (wait, find the button by its path, tap it, wait), and thinking a moment. Its frames are end-of-frame
// waits, so it sees each frame after the game has drawn it.

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "layers/layer_content.h"

namespace App::GamePlay {
class Game;
class LevelTarget;
}  // namespace App::GamePlay

namespace engine {
class Node;
}

namespace app {

struct AutoplaySettings {
    std::optional<std::pair<int, int>> levels;  // none: from the saved level on
    uint64_t seed = 1;
    double wrongTapChance = 0.03;  // per tap, while hit points allow
    double hintChance = 0.05;      // per target, at most one hint a level
    double adRewardChance = 0.4;   // a reward claimed through an ad
    int failLevel = 0;             // tap wrong in this level until it is lost once (tests)
    int64_t levelFrameLimit = 36000;
    int thinkFrames = 6;  // frames between two decisions, as a player's pace
};

struct LevelResult {
    int level = 0;
    bool won = false;
    int64_t frames = 0;
    int taps = 0, wrong = 0, hints = 0, gold = 0;
    // What the gold change is made of, for checking it.
    int rewards = 0;      // stage-clear and level-pass gold granted
    int hintsBought = 0;  // hints paid with gold
    int revives = 0;
};

class AutoplayBot {
public:
    AutoplayBot(std::ostream& out, AutoplaySettings settings);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;

    // Starts playing once the main screen is up; call once the start scene exists.
    void Attach();
    // Every level of the range is finished (or the level table ran out) and the summary is printed.
    bool Done() const { return _done; }
    // Prints the summary if it has not been printed (a run that ended by its frame count).
    void Finish();
    const std::vector<LevelResult>& Results() const { return _results; }

    static std::string Line(const LevelResult& result);

private:
    // The level being played, from its Game's appearance to the bot leaving its result screens.
    struct Level {
        LevelResult result;
        int64_t startFrame = 0;
        std::optional<int64_t> endFrame;  // the frame its Game reported the end (a win's, if it was won)
        std::optional<bool> ended;        // what its Game reported last: won or lost
        int goldAtStart = 0;
        bool hintUsed = false;
        int targetTries = 0, zooms = 0, lastTarget = 0;
    };
    // A screen the bot reads before it answers: since the frame it was first seen, or last answered.
    struct Reading {
        int64_t since = -1;
        bool answered = false;   // a pop-up is answered once
        bool Done(int64_t now);  // read long enough
    };

    engine::Task<> Run();
    // `count` frames pass; at each the bot notices a new level's Game.
    engine::Task<> Frames(int count);
    // The step the screen asks for, taken; false when nothing on screen is the bot's to answer.
    engine::Task<bool> WatchAd();
    engine::Task<bool> AnswerConsent();
    // The waiting overlay of a level's download: waits; on a failure taps Retry, and Back after a few.
    engine::Task<bool> AnswerDownload();
    engine::Task<bool> TurnGuide();
    engine::Task<bool> AnswerPopup();
    engine::Task<bool> StartFromMain();
    engine::Task<> StartLevel(int level);
    engine::Task<> Play(App::GamePlay::Game& game);

    void WatchGame(App::GamePlay::Game& game);
    void EndLevel(bool won);

    engine::Task<> Tap(engine::Vector2 screen);
    engine::Task<> Tap(const engine::Node& button);
    engine::Task<> Drag(engine::Vector2 from, engine::Vector2 to);
    void Wheel(engine::Vector2 at, float notches);

    bool Chance(double p) { return engine::Random::UniformUnit(_random) < p; }
    std::optional<engine::Vector2> TapPoint(App::GamePlay::LevelTarget& target) const;
    std::optional<engine::Vector2> WrongPoint();
    engine::Rect ViewRect() const;
    engine::Vector2 ToScreen(engine::Vector3 world) const;

    std::ostream& _out;
    AutoplaySettings _settings;
    std::mt19937_64 _random;
    engine::CancellationTokenSource _stop;
    engine::Task<> _run;

    bool _started = false, _done = false, _failedOnce = false;
    int _nextLevel = 0;                    // the level the bot means to play next
    App::GamePlay::Game* _game = nullptr;  // the Game it watches (compared, not used, once gone)
    engine::Connection _gameEnd;           // to that Game's end: connected while the Game lives
    std::optional<Level> _level;
    engine::Ptr<Tolmar::Layer::LayerContent> _popup;  // the pop-up being read
    Reading _popupReading, _guideReading, _consentReading, _downloadReading;
    int _downloadRetries = 0;  // failed downloads answered in this run
    std::vector<LevelResult> _results;
};

}  // namespace app
