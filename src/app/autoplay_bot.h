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

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "layers/layer_content.h"

namespace App::GamePlay {
class Game;
class LevelTarget;
}  // namespace App::GamePlay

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
    struct Step {
        int wait = 0;
        std::function<void()> action;
    };

    void Tick();
    void Decide();
    bool HandleAd();
    bool HandleMain();
    bool HandlePopup();
    bool HandleGuide();
    bool HandleConsent();
    // The waiting overlay of a level's download: waits, taps Retry on a failure (Back after a few).
    bool HandleDownload();
    // A pop-up the bot answers: read for a moment from `seenFrame` (set on first sight), then `button` tapped
    // (none: not ready yet), and the next tap a moment after.
    void ReadThenTap(int64_t& seenFrame, const engine::Node* button);
    void Play(App::GamePlay::Game& game);
    void WatchGame(App::GamePlay::Game& game);
    void EndLevel(bool won);
    void StartNext(int level);

    void Tap(engine::Vector2 screen, int pointer = 0);
    void TapNode(const engine::Node& node);
    void Drag(engine::Vector2 from, engine::Vector2 to);
    void Wheel(engine::Vector2 at, float notches);
    void Then(int wait, std::function<void()> action) { _steps.push_back({wait, std::move(action)}); }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_random) < p; }
    std::optional<engine::Vector2> TapPoint(App::GamePlay::LevelTarget& target) const;
    std::optional<engine::Vector2> WrongPoint();
    engine::Rect ViewRect() const;
    engine::Vector2 ToScreen(engine::Vector3 world) const;

    std::ostream& _out;
    AutoplaySettings _settings;
    std::mt19937_64 _random;
    engine::Engine::HookId _hook = 0;
    std::deque<Step> _steps;
    int _idle = 0;

    bool _started = false, _done = false, _summaryPrinted = false;
    int _nextLevel = 0;                // the level the bot means to play next
    App::GamePlay::Game* _game = nullptr;  // the Game it watches (compared, not used, once gone)
    std::weak_ptr<char> _watched;          // lives as long as that Game's end handler
    std::optional<LevelResult> _current;
    int64_t _levelStartFrame = 0;
    std::optional<int64_t> _endFrame;
    std::optional<bool> _ended;  // the Game reported its end: won or lost
    int _goldAtStart = 0;
    bool _hintUsed = false, _failedOnce = false;
    int _targetTries = 0, _zooms = 0, _lastTarget = 0;
    int64_t _popupSeen = -1;
    engine::Ptr<Tolmar::Layer::LayerContent> _popup;
    bool _popupActed = false;
    int64_t _guideSeen = -1;  // the frame the guide was seen or last turned
    int64_t _consentSeen = -1;  // the frame the consent question was seen or last answered
    int64_t _downloadSeen = -1;  // the frame a failed download's message was seen
    int _downloadRetries = 0;
    std::vector<LevelResult> _results;
};

}  // namespace app
