/*
 * Plays the game from one coroutine that polls the screen and feeds pointer and wheel input. Each
 * pass of Run pauses, then offers the screen to the answer steps in a fixed order; the first that
 * returns true ends the pass, and Play acts only when none does. Waits go through Frames, which
 * also calls WatchGame, so a new Game is noticed even in the middle of a tap. WatchGame opens the
 * level record, Play and AnswerPopup fill it in, and EndLevel moves it to the results. Finish
 * prints the summary and cancels the token Frames waits on, which ends the coroutine.
 */
#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "data/db.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/wheel_pinch.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/task/awaiters.h"
#include "engine/ui/button.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_target.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/active_target_slot.h"
#include "screens/game_fail_layer.h"
#include "screens/game_play_layer.h"
#include "screens/game_victory_layer.h"
#include "screens/level_pass_reward_layer.h"
#include "screens/main_layer.h"
#include "screens/stage_clear_layer.h"
#include "services/ad_manager.h"
#include "services/ad_test_provider.h"
#include "services/desktop_consent_popup.h"
#include "widgets/how_to_play_layer.h"
#include "widgets/wait_loading.h"

namespace app {

using App::GamePlay::Game;
using App::GamePlay::GameManager;
using App::GamePlay::LevelTarget;
using App::UI::LayerTag;
using engine::Vector2;
using engine::input::Input;

namespace {

constexpr int kTapPointer = 0;
constexpr int kReadFrames = 40;      // frames a player takes to read a pop-up
constexpr int kDownloadRetries = 3;  // failed downloads of a run retried before going back
// Screen distance kept free along the edges of the play area, both for target taps and for wrong
// ones.
constexpr float kViewMargin = 30;
constexpr float kSmallTarget = 56;  // pixels on screen below which the bot zooms in
constexpr int kMaxTargetTries = 14;
constexpr int kMaxRevives = 3;

int Gold() { return App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold); }

// Callers check for null and then skip the amount they would have counted.
std::shared_ptr<App::Config::GamePlayConst> Constants() {
    return App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
}

// A missing manager or controller gives null, and the callers' dynamic_cast also turns a screen of
// another type into null, so a single test covers every case.
Tolmar::Layer::LayerContent* Current(int layer) {
    auto* manager = Tolmar::Layer::LayerManager::Instance();
    auto* controller = manager ? manager->GetLayerController(layer) : nullptr;
    return controller ? controller->CurrentContent() : nullptr;
}

// The bot's one way to find what to tap: the button at `path` under a screen's node, if it is shown.
engine::ui::Button* ButtonAt(const engine::Node& screen, std::string_view path) {
    engine::Node* node = screen.FindChild(path);
    return node && node->ActiveInHierarchy() ? node->GetComponent<engine::ui::Button>() : nullptr;
}

// Null when the current ad provider is of another type; WatchAd then finds nothing to watch.
App::SDK::TestAdProvider* TestAds() {
    return dynamic_cast<App::SDK::TestAdProvider*>(&App::SDK::IAdMediationSdk::Current());
}

int64_t Now() { return engine::Time::FrameCount(); }

}  // namespace

// The first call only starts the clock: a screen first seen at frame 100 counts as read from frame
// 140. Callers assign {} when the screen is gone, or set since to Now() after a tap so that the
// next answer waits another 40 frames.
bool AutoplayBot::Reading::Done(int64_t now) {
    if (since < 0) since = now;
    return now - since >= kReadFrames;
}

// The random choices all draw from this one generator, so an extra or a skipped draw shifts the
// ones that follow.
AutoplayBot::AutoplayBot(std::ostream& out, AutoplaySettings settings)
    : _out(out), _settings(settings), _random(settings.seed) {}

// The coroutine reads the members through this, so it is told to stop before they are destroyed.
AutoplayBot::~AutoplayBot() { _stop.Cancel(); }

void AutoplayBot::Attach() { _run = Run(); }

// Rewards, bought hints and revives stay in the result but are left out of the line.
std::string AutoplayBot::Line(const LevelResult& r) {
    std::ostringstream line;
    line << "level " << r.level << ": " << (r.won ? "won" : "failed") << " in " << r.frames << " frames, " << r.taps
         << " taps, " << r.wrong << " wrong, " << r.hints << " hints, " << r.gold << " gold";
    return line.str();
}

void AutoplayBot::Finish() {
    // Reached from several steps and from the bot's owner; the flag keeps the summary to one line,
    // whoever comes first.
    if (_done) return;
    _done = true;
    // Only levels closed by EndLevel are counted; one still being played has no entry yet.
    const auto won = std::count_if(_results.begin(), _results.end(), [](const LevelResult& r) { return r.won; });
    _out << "autoplay: " << _results.size() << " levels, " << won << " won, " << (_results.size() - won) << " failed"
         << std::endl;
    _stop.Cancel();  // the bot's next wait ends its task
}

engine::Task<> AutoplayBot::Run() {
    for (;;) {
        // This pause lets steps return true without waiting themselves, as AnswerDownload does
        // while a level loads. It needs thinkFrames above zero, or such a pass would repeat within
        // the same frame.
        co_await Frames(_settings.thinkFrames);
        // What is on screen, in the order a player answers it: the download screen, the consent question, an
        // ad, the guide, a pop-up, the main screen, the level.
        try {
            // True means the screen belongs to this step, even if it only waited. The rest of the
            // pass is then skipped, so the bot taps nothing that lies behind it.
            if (co_await AnswerDownload()) continue;
            if (co_await AnswerConsent()) continue;
            if (co_await WatchAd()) continue;
            if (co_await TurnGuide()) continue;
            if (co_await AnswerPopup()) continue;
            if (co_await StartFromMain()) continue;
            if (Game* game = GameManager::Instance()->Game()) co_await Play(*game);
        } catch (const engine::OperationCanceled&) {
            // A cancelled wait inside a step arrives here as an exception; rethrown, it ends the
            // coroutine instead of being logged as a broken screen.
            throw;
        } catch (...) {
            // A screen that breaks a step costs that step, not the run.
            engine::Debug::LogException(std::current_exception(), "autoplay");
        }
    }
}

engine::Task<> AutoplayBot::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        co_await engine::WaitForEndOfFrame(_stop.Token());
        // Runs after each awaited frame, so any co_await on Frames, Tap or Drag may close _level
        // or replace it with another level's record. Code that resumes from a wait must test
        // _level again before using it.
        if (Game* game = GameManager::Instance()->Game()) WatchGame(*game);
    }
}

void AutoplayBot::WatchGame(Game& game) {
    // A new Game may take the freed place of the last: the watched one still holds the bot's listener.
    if (&game == _game && _gameEnd.Connected()) return;
    // A new Game: the level the bot left is over, and this one begins.
    if (_level) EndLevel(_level->result.won);
    // EndLevel calls Finish when the level it closed was the last of the range; no new record may
    // be opened after the summary.
    if (_done) return;
    _game = &game;
    // The range includes its last level: with levels 3 to 5, a Game for level 6 ends the run
    // before a record is opened for it.
    if (_settings.levels && game.LevelID() > _settings.levels->second) {
        Finish();
        return;
    }
    _level = Level{};
    _level->result.level = game.LevelID();
    _level->startFrame = Now();
    _level->goldAtStart = Gold();
    // Set when the level begins, so a level that is lost or abandoned is not chosen again from the
    // main screen.
    _nextLevel = game.LevelID() + 1;
    _gameEnd = game.GameEndHandlers().Connect([this](Game&, bool win) {
        if (!_level) return;
        // A Game can report more than one end, because a revive continues a lost level. Lost at
        // frame 900 and won at 1500, it leaves ended and won true and endFrame 1500; lost at 900
        // and again at 1200, it keeps endFrame 900.
        _level->ended = win;
        if (win) _level->result.won = true;
        if (!_level->endFrame || win) _level->endFrame = Now();
    });
}

void AutoplayBot::EndLevel(bool won) {
    if (!_level) return;
    LevelResult result = _level->result;
    result.won = won;
    // A level left through ExitLevel may have no reported end; its length then runs up to this
    // call.
    result.frames = _level->endFrame.value_or(Now()) - _level->startFrame;
    result.gold = Gold() - _level->goldAtStart;
    _results.push_back(result);
    _out << Line(result) << std::endl;
    _level.reset();
    // The copy is read here because the record has just been reset.
    if (_settings.levels && result.level >= _settings.levels->second) Finish();
}

engine::Task<bool> AutoplayBot::AnswerConsent() {
    App::SDK::DesktopConsentPopup* popup = App::SDK::DesktopConsentPopup::Showing();
    if (!popup) {
        _consentReading = {};
        co_return false;
    }
    // The windowed game asks on screen: declined, as a run without --consent answers.
    const bool read = _consentReading.Done(Now());
    if (engine::ui::Button* no = ButtonAt(*popup->GetNode(), "Card/No"); no && read) {
        // Restarts the clock instead of marking the question answered: if the popup is still up
        // after the tap, it is tapped again 40 frames later.
        _consentReading.since = Now();
        co_await Tap(*no->GetNode());
    }
    co_return true;
}

engine::Task<bool> AutoplayBot::AnswerDownload() {
    App::UI::WaitLoading* overlay = App::UI::WaitLoading::Instance();
    if (!overlay || !overlay->GetNode()->ActiveInHierarchy()) co_return false;
    if (!overlay->ShowsFailure()) {
        // Clears the clock while loading goes on, so a later failure gets its full reading time.
        _downloadReading = {};
        co_return true;  // a level is downloading: wait
    }
    // A player retries a failed download a few times, then gives up and goes back.
    const bool giveUp = _downloadRetries >= kDownloadRetries;
    // The count covers the whole run, not one level: failures one to three tap Retry, the fourth
    // taps Back and ends the run.
    engine::ui::Button* button = ButtonAt(*overlay->GetNode(), giveUp ? "Failure/Back" : "Failure/Retry");
    // The clock is only consulted once the button is shown, so the reading time starts with the
    // button and not with the overlay.
    if (!button || !_downloadReading.Done(Now())) co_return true;
    _downloadReading.since = Now();
    _out << "autoplay: the download failed; " << (giveUp ? "back" : "retry") << std::endl;
    ++_downloadRetries;
    co_await Tap(*button->GetNode());
    // Must follow the tap: Finish cancels the token the tap waits on, and the pointer would
    // otherwise stay down.
    if (giveUp) Finish();
    co_return true;
}

engine::Task<bool> AutoplayBot::WatchAd() {
    App::SDK::TestAdProvider* ads = TestAds();
    App::SDK::TestAdOverlay* overlay = ads ? ads->Overlay() : nullptr;
    if (!overlay || !overlay->Showing()) co_return false;
    // Watched to the end, as the reward needs; then closed like a player closes it.
    if (overlay->Remaining() <= 0) {
        if (engine::ui::Button* close = ButtonAt(*overlay->GetNode(), "Ad/Close")) co_await Tap(*close->GetNode());
    }
    co_return true;
}

engine::Task<bool> AutoplayBot::TurnGuide() {
    auto* guide = dynamic_cast<App::UI::HowToPlayLayer*>(Current(LayerTag::Guide));
    if (!guide) {
        _guideReading = {};
        co_return false;
    }
    // Each page read, then turned; the last page's button closes it.
    const bool read = _guideReading.Done(Now());
    // A negative page means there is nothing to turn yet; the guide still holds the pass, and the
    // bot looks again on the next.
    engine::ui::Button* next = guide->CurrentPage() >= 0 ? ButtonAt(*guide->GetNode(), "Panel/Next") : nullptr;
    if (next && read) {
        // Each page gets its own reading time.
        _guideReading.since = Now();
        co_await Tap(*next->GetNode());
    }
    co_return true;
}

engine::Task<bool> AutoplayBot::AnswerPopup() {
    Tolmar::Layer::LayerContent* popup = Current(LayerTag::Popup);
    if (!popup) {
        _popup = nullptr;
        co_return false;
    }
    // A different pop-up, or the loss of the one being read, starts a fresh reading and clears
    // answered, so an answer given to one does not silence the next.
    if (_popup.IsNull() || _popup.Raw() != popup) {
        _popup = popup;
        _popupReading = {};
    }
    // A player reads it first, and answers it once.
    if (!_popupReading.Done(Now()) || _popupReading.answered) co_return true;
    // Used only before a branch's first wait, since the pop-up may be gone after it.
    const engine::Node& node = *popup->GetNode();
    auto constants = Constants();
    auto& ads = App::Ad::AdManager::Instance();

    if (dynamic_cast<App::UI::StageClearLayer*>(popup)) {
        // The chance is drawn only when an ad is ready, so with the same seed the later choices
        // also depend on ad readiness.
        const bool ad = ads.IsRewardedAdReady() && Chance(_settings.adRewardChance);
        if (engine::ui::Button* button = ButtonAt(node, ad ? "Panel/Ad" : "Panel/Normal")) {
            _popupReading.answered = true;
            // Counted before the tap, because its waits may close this level's record and open the
            // next one's.
            if (_level && constants) {
                _level->result.rewards +=
                    ad ? constants->SegmentAdRewardCount() : constants->SegmentNormalRewardCount();
            }
            co_await Tap(*button->GetNode());
        }
        co_await Frames(61);
        co_return true;
    }
    if (auto* victory = dynamic_cast<App::UI::GameVictoryLayer*>(popup)) {
        engine::ui::Button* next = ButtonAt(node, "Panel/Continue");
        // Until the button can be used, or while LevelStageComplete holds, the pop-up stays
        // unanswered and is checked again on later passes.
        if (next && next->Interactable() && !victory->LevelStageComplete()) {
            _popupReading.answered = true;
            co_await Tap(*next->GetNode());
            co_await Frames(31);
        }
        co_return true;
    }
    if (auto* reward = dynamic_cast<App::UI::LevelPassRewardLayer*>(popup)) {
        engine::ui::Button* adButton = ButtonAt(node, "Panel/Ad");
        engine::ui::Button* normal = ButtonAt(node, "Panel/Normal");
        // The ad button's state decides for both buttons: until it can be pressed, neither is
        // tapped.
        if (!adButton || !normal || !adButton->Interactable()) co_return true;
        const bool ad = ads.IsRewardedAdReady() && Chance(_settings.adRewardChance);
        _popupReading.answered = true;
        // The amount is read some five frames later, two within the tap and three after it. If the
        // layer is gone by then, TryGet gives null and nothing is added.
        engine::Ptr<App::UI::LevelPassRewardLayer> layer = reward;
        co_await Tap(*(ad ? adButton : normal)->GetNode());
        // The cursor stops on the tap's frame: the amount is known on the next.
        co_await Frames(3);
        if (_level) {
            // The ad reward is whatever the layer settled on, so it has to be read from there; the
            // normal one is a configured constant.
            if (ad) {
                if (auto* alive = layer.TryGet()) _level->result.rewards += alive->ResultCount();
            } else if (constants) {
                _level->result.rewards += constants->LevelStageNormalRewardCount();
            }
        }
        co_await Frames(61);
        co_return true;
    }
    if (dynamic_cast<App::UI::GameFailLayer*>(popup)) {
        // The first three failures of a level are revived while an ad is ready; the fourth, or one
        // without an ad, closes the screen.
        if (ads.IsRewardedAdReady() && _level && _level->result.revives < kMaxRevives) {
            ++_level->result.revives;
            _popupReading.answered = true;
            if (engine::ui::Button* revive = ButtonAt(node, "Panel/Continue")) co_await Tap(*revive->GetNode());
        } else if (engine::ui::Button* close = ButtonAt(node, "Panel/Close")) {
            // The record stays open here; StartFromMain or WatchGame closes it later, so gold that
            // arrives in between still counts.
            if (_level) _level->result.won = false;
            _popupReading.answered = true;
            co_await Tap(*close->GetNode());
        }
        co_await Frames(31);
        co_return true;
    }
    co_return true;  // another pop-up (pause, quit): the bot opened none, so it waits
}

engine::Task<bool> AutoplayBot::StartFromMain() {
    auto* main = dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main));
    if (!main || !Tolmar::Layer::LayerManager::Instance()->IsLayerVisible(LayerTag::Main)) co_return false;
    // While a Game exists there is nothing to start, and the pass goes on to Play.
    if (GameManager::Instance()->Game()) co_return false;
    // Back on the main screen: the level the bot was in is over.
    if (_level) EndLevel(_level->result.won);
    // Closing the level may have finished the run.
    if (_done) co_return true;
    // The first start accepts whatever level PlayableLevel answers for the one wanted. Later
    // starts need it to answer the same number, and a different one ends the run.
    if (!_started) {
        _started = true;
        _nextLevel =
            GameManager::PlayableLevel(_settings.levels ? _settings.levels->first : App::Data::DB::User().Level());
        // A player looks at the main screen a moment before tapping play.
        co_await Frames(kReadFrames + 1);
    } else if (GameManager::PlayableLevel(_nextLevel) != _nextLevel) {
        Finish();  // past the last level of the table
        co_return true;
    }
    co_await StartLevel(_nextLevel);
    co_return true;
}

engine::Task<> AutoplayBot::StartLevel(int level) {
    // The play button starts the saved level; a range, or a level left unfinished, is chosen by saving it.
    if (App::Data::DB::User().Level() != level) App::Data::DB::User().SetLevel(level);
    auto* main = dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main));
    if (engine::ui::Button* play = main ? ButtonAt(*main->GetNode(), "PlayButton") : nullptr) {
        co_await Tap(*play->GetNode());
    }
    // Waited even if no button was found. If the main screen is still up without a Game
    // afterwards, StartFromMain tries the same level again.
    co_await Frames(31);
}

engine::Task<> AutoplayBot::Play(Game& game) {
    // Only a win stops play: after a loss ended holds false, which reads the same as no report,
    // because a revive can bring the level back.
    if (!_level || _level->ended.value_or(false)) co_return;
    Level& level = *_level;
    LevelResult& result = level.result;
    auto* screen = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    App::UI::GamePlayOperateArea* area = screen ? screen->OperateArea() : nullptr;
    if (!area || !game.Root()) co_return;
    if (Now() - level.startFrame > _settings.levelFrameLimit) {
        result.won = false;
        // The game is not touched after this call. The record is closed later, by StartFromMain
        // once the main screen is back or by WatchGame at the next Game.
        GameManager::Instance()->ExitLevel();
        co_return;
    }
    if (area->HintRunning()) co_return;

    // The targets in the slots that are not flying already.
    std::vector<int32_t> shown;
    if (engine::Node* slots = screen->ActiveTargetSlotRoot()) {
        for (auto* slot : slots->GetComponentsInChildren<App::UI::ActiveTargetSlot>(true)) {
            // An id of 0 marks a slot without a target to look for.
            if (slot->TargetID() != 0) shown.push_back(slot->TargetID());
        }
    }
    if (shown.empty()) co_return;

    // The steps below end the call: nothing of the level is touched after their first wait.
    const bool forcedFail = _settings.failLevel == game.LevelID() && !_failedOnce;
    // Random wrong taps need more than 2 hit points, so they stop well before the level is lost; a
    // forced failure goes on down to the last one.
    if (forcedFail || (game.HP() > 2 && Chance(_settings.wrongTapChance))) {
        if (auto point = WrongPoint()) {
            // Set before the tap on the last hit point, as the game is not read after the wait.
            // From then on the level is played normally, also after a revive.
            if (forcedFail && game.HP() == 1) _failedOnce = true;
            ++result.taps;
            ++result.wrong;
            co_await Tap(*point);
            co_await Frames(9);
            co_return;
        }
    }
    if (!level.hintUsed && Chance(_settings.hintChance)) {
        if (engine::ui::Button* hint = ButtonAt(*screen->GetNode(), "Bottom/Hint")) {
            level.hintUsed = true;
            ++result.hints;
            auto constants = Constants();
            // Compared before the tap, while the gold is still unspent; exactly the price is
            // enough.
            if (constants && Gold() >= constants->TipConsume()) ++result.hintsBought;
            co_await Tap(*hint->GetNode());
            co_await Frames(21);
            co_return;
        }
    }

    const int32_t id = shown.front();
    // The tries count for one target in a row, so a new front target starts again from zero.
    if (id != level.lastTarget) {
        level.lastTarget = id;
        level.targetTries = 0;
    }
    LevelTarget* target = nullptr;
    for (auto* t : game.Root()->GetNode()->GetComponentsInChildren<LevelTarget>()) {
        if (t->Id == id) target = t;
    }
    // Each tap, zoom or drag for the target costs one try, while wrong taps and hints return
    // earlier and cost none. Tries 1 to 14 act; the fifteenth gives up.
    if (!target || !target->PolygonCollider() || ++level.targetTries > kMaxTargetTries) {
        // A target the bot cannot reach: the level is a failure, reported and left.
        result.won = false;
        GameManager::Instance()->ExitLevel();
        co_return;
    }
    const engine::Rect view = ViewRect();
    auto point = TapPoint(*target);
    const engine::Rect bounds = target->SpriteRenderer() ? target->SpriteRenderer()->WorldBounds() : engine::Rect{};
    const Vector2 low = ToScreen({bounds.x, bounds.y, 0}), high = ToScreen({bounds.xMax(), bounds.yMax(), 0});
    // The longer side on screen; the absolute values keep it right whichever way the axes run.
    const float size = std::max(std::fabs(high.x - low.x), std::fabs(high.y - low.y));
    // A point inside the view but within the margin is dragged inwards, not tapped: a view 1000
    // wide starting at 0 accepts x from 30 to 970.
    engine::Rect inner{view.x + kViewMargin, view.y + kViewMargin, view.width - 2 * kViewMargin,
                       view.height - 2 * kViewMargin};
    if (point && inner.Contains(*point)) {
        // The 2% slack treats a scale just short of the maximum as full: with a maximum of 2,
        // zooming stops at 1.96. The limit of three zooms holds for the whole level, after which
        // small targets are tapped at the size they have.
        const bool canZoom = area->SceneRoot() && area->SceneRoot()->LocalScale().x < area->SceneScaleMax() * 0.98f;
        if (size < kSmallTarget && canZoom && level.zooms < 3) {
            ++level.zooms;
            Wheel(*point, 3);
            co_await Frames(31);
            co_return;
        }
        ++result.taps;
        co_await Tap(*point);
        co_await Frames(11);
        co_return;
    }
    // Off screen: drag the scene so that the target comes towards the view's centre.
    const Vector2 centre = view.Center();
    const Vector2 where = point.value_or(ToScreen(target->GetTransform()->Position()));
    Vector2 delta = centre - where;
    // The drag is centred on the view, so 80% of its size keeps both ends within 40% of the
    // centre. With a width of 1000 and the target 1200 to the right of the centre, delta.x becomes
    // -800 and the finger goes from x 900 to 100; later passes cover the rest.
    const float limitX = view.width * 0.8f, limitY = view.height * 0.8f;
    delta.x = std::clamp(delta.x, -limitX, limitX);
    delta.y = std::clamp(delta.y, -limitY, limitY);
    co_await Drag(centre - delta * 0.5f, centre + delta * 0.5f);
}

engine::Rect AutoplayBot::ViewRect() const {
    auto* screen = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    App::UI::GamePlayOperateArea* area = screen ? screen->OperateArea() : nullptr;
    // The empty rectangle also makes WrongPoint give up, as its width of 0 fails the margin test.
    if (!area) return {};
    const auto& bounds = area->ViewBounds();
    const Vector2 a = ToScreen(bounds.center - bounds.extents), b = ToScreen(bounds.center + bounds.extents);
    // Built from minima and absolute differences, so it does not matter which corner ends up lower
    // on screen.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vector2 AutoplayBot::ToScreen(engine::Vector3 world) const {
    engine::render::Camera* camera = engine::render::Camera::Main();
    return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

// Samples the centres of a 9 by 9 grid over the sprite's bounds and keeps the hit nearest the
// middle, because an irregular outline may not cover its own centre. The search is in world
// coordinates, the answer in screen coordinates.
std::optional<Vector2> AutoplayBot::TapPoint(LevelTarget& target) const {
    engine::PolygonCollider2D* collider = target.PolygonCollider();
    engine::render::SpriteRenderer* renderer = target.SpriteRenderer();
    if (!collider || !renderer) return std::nullopt;
    const engine::Rect bounds = renderer->WorldBounds();
    const Vector2 centre = bounds.Center();
    std::optional<Vector2> best;
    float bestDistance = 0;
    constexpr int kGrid = 9;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            const Vector2 p{bounds.x + bounds.width * (static_cast<float>(i) + 0.5f) / kGrid,
                            bounds.y + bounds.height * (static_cast<float>(j) + 0.5f) / kGrid};
            // The collider found must be the target's own, which drops points outside its outline
            // and points where the query answers with another collider.
            if (engine::Physics2D::OverlapPoint(p) != collider) continue;
            const float distance = Vector2::Distance(p, centre);
            if (!best || distance < bestDistance) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    if (!best) return std::nullopt;
    return ToScreen(*best);
}

std::optional<Vector2> AutoplayBot::WrongPoint() {
    const engine::Rect view = ViewRect();
    engine::render::Camera* camera = engine::render::Camera::Main();
    // The width must exceed both margins, or the range for x below would be empty or reversed.
    if (!camera || view.width <= 2 * kViewMargin) return std::nullopt;
    auto* screen = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    const float scale = screen && screen->OperateArea() && screen->OperateArea()->SceneRoot()
                            ? screen->OperateArea()->SceneRoot()->LocalScale().x
                            : 1.f;
    // On a crowded scene all 30 attempts may fail; Play then goes on to its next choice in the
    // same call.
    for (int attempt = 0; attempt < 30; ++attempt) {
        const float x = engine::Random::UniformFloat(_random, view.x + kViewMargin, view.xMax() - kViewMargin);
        const float y = engine::Random::UniformFloat(_random, view.y + kViewMargin, view.yMax() - kViewMargin);
        const Vector2 screenPoint{x, y};
        const Vector2 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 10}).xy();
        // Clear of every active target, retry rings included.
        bool clear = !engine::Physics2D::OverlapPoint(world);
        // The play area also searches around a click, so a point that merely misses a target could
        // still count as a hit. The offsets are scaled with the scene, and after the first hit the
        // remaining queries are skipped.
        for (float offset : App::UI::GamePlayOperateArea::SearchOffsets) {
            for (Vector2 p : App::UI::GamePlayOperateArea::GetClickPositionWithOffset(world, offset * scale)) {
                clear = clear && !engine::Physics2D::OverlapPoint(p);
            }
        }
        if (clear) return screenPoint;
    }
    return std::nullopt;
}

engine::Task<> AutoplayBot::Tap(Vector2 screen) {
    Input::FeedPointerDown(kTapPointer, screen);
    // Keeps press and release in different frames.
    co_await Frames(2);
    Input::FeedPointerUp(kTapPointer, screen);
}

engine::Task<> AutoplayBot::Tap(const engine::Node& button) {
    // Where the button is now: the node may be gone by the time the finger lifts.
    const Vector2 at = button.GetTransform()->Position().xy();
    // Given without ToScreen: a button's position is taken as screen coordinates already, unlike a
    // target's.
    co_await Tap(at);
}

engine::Task<> AutoplayBot::Drag(Vector2 from, Vector2 to) {
    constexpr int kMoves = 8;
    constexpr int kHold = 11;  // the pan's smoothing catches up before the finger lifts
    Input::FeedPointerDown(kTapPointer, from);
    for (int i = 1; i <= kMoves; ++i) {
        // The press gets two frames before the first move, the later moves one each. The last step
        // has a fraction of 8/8 and lands exactly on the end point.
        co_await Frames(i == 1 ? 2 : 1);
        Input::FeedPointerMove(kTapPointer, Vector2::Lerp(from, to, static_cast<float>(i) / kMoves));
    }
    co_await Frames(kHold);
    Input::FeedPointerUp(kTapPointer, to);
    co_await Frames(5);
}

void AutoplayBot::Wheel(Vector2 at, float notches) {
    const engine::Rect view = ViewRect();
    // Both fingers of the wheel's pinch land on the play area.
    const float half = engine::input::WheelPinch::kStartDistance * 0.5f * 1.4f;
    // Only x is moved, as the fingers spread sideways. The view must be at least twice half wide,
    // since std::clamp needs its lower bound not above the upper.
    at.x = std::clamp(at.x, view.x + half, view.xMax() - half);
    Input::FeedWheel(at, notches);
}

}  // namespace app
