#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "data/db.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_target.h"
#include "layers/layer_controller.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "engine/input/wheel_pinch.h"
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
constexpr int kPopupPause = 40;  // frames a player takes to read a pop-up
constexpr int kDownloadRetries = 3;  // failed downloads of one level retried before going back
constexpr float kViewMargin = 30;
constexpr float kSmallTarget = 56;  // pixels on screen below which the bot zooms in
constexpr int kMaxTargetTries = 14;
constexpr int kMaxRevives = 3;

int Gold() { return App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold); }

std::shared_ptr<App::Config::GamePlayConst> Constants() {
    return App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
}

Tolmar::Layer::LayerContent* Current(int layer) {
    auto* manager = Tolmar::Layer::LayerManager::Instance();
    auto* controller = manager ? manager->GetLayerController(layer) : nullptr;
    return controller ? controller->CurrentContent() : nullptr;
}

// The button named `name` under a screen's node.
engine::ui::Button* FindButton(const engine::Node& root, const std::string& name) {
    for (auto* button : root.GetComponentsInChildren<engine::ui::Button>()) {
        if (button->GetNode()->Name() == name) return button;
    }
    return nullptr;
}

App::SDK::TestAdProvider* TestAds() {
    return dynamic_cast<App::SDK::TestAdProvider*>(&App::SDK::IAdMediationSdk::Current());
}

}  // namespace

AutoplayBot::AutoplayBot(std::ostream& out, AutoplaySettings settings)
    : _out(out), _settings(settings), _random(settings.seed) {}

AutoplayBot::~AutoplayBot() {
    if (_hook) engine::Engine::Get().RemoveHook(_hook);
}

void AutoplayBot::Attach() {
    _hook = engine::Engine::Get().AddHook(engine::FramePhase::EndOfFrame, [this] { Tick(); });
}

std::string AutoplayBot::Line(const LevelResult& r) {
    std::ostringstream line;
    line << "level " << r.level << ": " << (r.won ? "won" : "failed") << " in " << r.frames << " frames, " << r.taps
         << " taps, " << r.wrong << " wrong, " << r.hints << " hints, " << r.gold << " gold";
    return line.str();
}

void AutoplayBot::Finish() {
    if (_summaryPrinted) return;
    _summaryPrinted = true;
    _done = true;
    const auto won = std::count_if(_results.begin(), _results.end(), [](const LevelResult& r) { return r.won; });
    _out << "autoplay: " << _results.size() << " levels, " << won << " won, " << (_results.size() - won) << " failed"
         << std::endl;
}

void AutoplayBot::Tick() {
    if (_done) return;
    if (Game* game = GameManager::Instance()->Game()) WatchGame(*game);
    if (!_steps.empty()) {
        Step& step = _steps.front();
        if (step.wait > 0) {
            --step.wait;
            return;
        }
        auto action = std::move(step.action);
        _steps.pop_front();
        if (action) action();
        return;
    }
    if (++_idle < _settings.thinkFrames) return;
    _idle = 0;
    Decide();
}

void AutoplayBot::WatchGame(Game& game) {
    // A new Game may take the freed place of the last: the watched one is known by its handler's token.
    if (&game == _game && !_watched.expired()) return;
    // A new Game: the level the bot left is over, and this one begins.
    if (_current) EndLevel(_current->won);
    if (_done) return;
    _game = &game;
    if (_settings.levels && game.LevelID() > _settings.levels->second) {
        Finish();
        return;
    }
    _current = LevelResult{};
    _current->level = game.LevelID();
    _levelStartFrame = engine::Time::FrameCount();
    _endFrame.reset();
    _ended.reset();
    _goldAtStart = Gold();
    _hintUsed = false;
    _targetTries = _zooms = _lastTarget = 0;
    _nextLevel = game.LevelID() + 1;
    auto token = std::make_shared<char>();
    _watched = token;
    game.AddGameEndHandler([this, token](Game&, bool win) {
        if (_watched.lock() != token || !_current) return;
        _ended = win;
        if (win) _current->won = true;
        if (!_endFrame || win) _endFrame = engine::Time::FrameCount();
    });
}

void AutoplayBot::EndLevel(bool won) {
    if (!_current) return;
    LevelResult result = *_current;
    result.won = won;
    result.frames = _endFrame.value_or(engine::Time::FrameCount()) - _levelStartFrame;
    result.gold = Gold() - _goldAtStart;
    _results.push_back(result);
    _out << Line(result) << std::endl;
    _current.reset();
    if (_settings.levels && result.level >= _settings.levels->second) Finish();
}

void AutoplayBot::Decide() {
    if (HandleDownload()) return;
    if (HandleConsent()) return;
    if (HandleAd()) return;
    if (HandleGuide()) return;
    if (HandlePopup()) return;
    if (HandleMain()) return;
    if (Game* game = GameManager::Instance()->Game()) Play(*game);
}

bool AutoplayBot::HandleAd() {
    App::SDK::TestAdProvider* ads = TestAds();
    App::SDK::TestAdOverlay* overlay = ads ? ads->Overlay() : nullptr;
    if (!overlay || !overlay->Showing()) return false;
    // Watched to the end, as the reward needs; then closed like a player closes it.
    if (overlay->Remaining() <= 0 && overlay->CloseButton()) TapNode(*overlay->CloseButton()->GetNode());
    return true;
}

bool AutoplayBot::HandleMain() {
    auto* main = dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main));
    if (!main || !Tolmar::Layer::LayerManager::Instance()->IsLayerVisible(LayerTag::Main)) return false;
    if (GameManager::Instance()->Game()) return false;
    // Back on the main screen: the level the bot was in is over.
    if (_current) EndLevel(_current->won);
    if (_done) return true;
    if (!_started) {
        _started = true;
        _nextLevel = GameManager::PlayableLevel(_settings.levels ? _settings.levels->first : App::Data::DB::User().Level());
        // A player looks at the main screen a moment before tapping play.
        Then(kPopupPause, [this] { StartNext(_nextLevel); });
        return true;
    } else if (GameManager::PlayableLevel(_nextLevel) != _nextLevel) {
        Finish();  // past the last level of the table
        return true;
    }
    StartNext(_nextLevel);
    return true;
}

void AutoplayBot::StartNext(int level) {
    // The play button starts the saved level; a range, or a level left unfinished, is chosen by saving it.
    if (App::Data::DB::User().Level() != level) App::Data::DB::User().SetLevel(level);
    auto* main = dynamic_cast<App::UI::MainLayer*>(Current(LayerTag::Main));
    if (main && main->StartLevelButton()) TapNode(*main->StartLevelButton()->GetNode());
    Then(30, nullptr);
}

bool AutoplayBot::HandlePopup() {
    Tolmar::Layer::LayerContent* popup = Current(LayerTag::Popup);
    if (!popup) {
        _popup = nullptr;
        return false;
    }
    if (_popup.IsNull() || _popup.Raw() != popup) {
        _popup = popup;
        _popupSeen = engine::Time::FrameCount();
        _popupActed = false;
    }
    // A player reads it first, and answers it once.
    if (_popupActed || engine::Time::FrameCount() - _popupSeen < kPopupPause) return true;
    const engine::Node& node = *popup->GetNode();
    auto constants = Constants();
    auto& ads = App::Ad::AdManager::Instance();

    if (auto* stage = dynamic_cast<App::UI::StageClearLayer*>(popup)) {
        const bool ad = ads.IsRewardedAdReady() && Chance(_settings.adRewardChance);
        if (engine::ui::Button* button = FindButton(node, ad ? "Ad" : "Normal")) {
            TapNode(*button->GetNode());
            _popupActed = true;
            if (_current && constants) {
                _current->rewards += ad ? constants->SegmentAdRewardCount() : constants->SegmentNormalRewardCount();
            }
        }
        (void)stage;
        Then(60, nullptr);
        return true;
    }
    if (auto* victory = dynamic_cast<App::UI::GameVictoryLayer*>(popup)) {
        engine::ui::Button* next = victory->ContinueButton();
        if (next && next->Interactable() && !victory->LevelStageComplete()) {
            TapNode(*next->GetNode());
            _popupActed = true;
            Then(30, nullptr);
        }
        return true;
    }
    if (auto* reward = dynamic_cast<App::UI::LevelPassRewardLayer*>(popup)) {
        engine::ui::Button* adButton = reward->AdRewardButton();
        engine::ui::Button* normal = reward->NormalRewardButton();
        if (!adButton || !normal || !adButton->Interactable()) return true;
        const bool ad = ads.IsRewardedAdReady() && Chance(_settings.adRewardChance);
        TapNode(*(ad ? adButton : normal)->GetNode());
        _popupActed = true;
        engine::Ptr<App::UI::LevelPassRewardLayer> layer = reward;
        // The cursor stops on the tap's frame: the amount is known on the next.
        Then(2, [this, layer, ad, constants] {
            if (!_current) return;
            if (ad) {
                if (auto* alive = layer.TryGet()) _current->rewards += alive->ResultCount();
            } else if (constants) {
                _current->rewards += constants->LevelStageNormalRewardCount();
            }
        });
        Then(60, nullptr);
        return true;
    }
    if (dynamic_cast<App::UI::GameFailLayer*>(popup)) {
        const bool canRevive = ads.IsRewardedAdReady() && _current && _current->revives < kMaxRevives;
        if (canRevive) {
            if (engine::ui::Button* button = FindButton(node, "Continue")) TapNode(*button->GetNode());
            ++_current->revives;
            _popupActed = true;
        } else if (engine::ui::Button* close = FindButton(node, "Close")) {
            if (_current) _current->won = false;
            TapNode(*close->GetNode());
            _popupActed = true;
        }
        Then(30, nullptr);
        return true;
    }
    return true;  // another pop-up (pause, quit): the bot opened none, so it waits
}

bool AutoplayBot::HandleConsent() {
    App::SDK::DesktopConsentPopup* popup = App::SDK::DesktopConsentPopup::Showing();
    if (!popup) {
        _consentSeen = -1;
        return false;
    }
    // The windowed game asks on screen: declined, as a run without --consent answers.
    ReadThenTap(_consentSeen, popup->NoButton() ? popup->NoButton()->GetNode() : nullptr);
    return true;
}

bool AutoplayBot::HandleDownload() {
    App::UI::WaitLoading* overlay = App::UI::WaitLoading::Instance();
    if (!overlay || !overlay->GetNode()->ActiveInHierarchy()) return false;
    if (!overlay->ShowsFailure()) {
        _downloadSeen = -1;
        return true;  // a level is downloading: wait
    }
    // A player retries a failed download a few times, then gives up and goes back.
    const bool giveUp = _downloadRetries >= kDownloadRetries;
    const engine::ui::Button* button = giveUp ? overlay->BackButton() : overlay->RetryButton();
    const bool taps = button && _downloadSeen >= 0 && engine::Time::FrameCount() - _downloadSeen >= kPopupPause;
    ReadThenTap(_downloadSeen, button ? button->GetNode() : nullptr);
    if (taps) {
        _out << "autoplay: the download failed; " << (giveUp ? "back" : "retry") << std::endl;
        if (giveUp) Then(kPopupPause, [this] { Finish(); });
        ++_downloadRetries;
    }
    return true;
}

bool AutoplayBot::HandleGuide() {
    auto* guide = dynamic_cast<App::UI::HowToPlayLayer*>(Current(LayerTag::Guide));
    if (!guide) {
        _guideSeen = -1;
        return false;
    }
    // Each page turned in turn; the last page's button closes it.
    ReadThenTap(_guideSeen, guide->CurrentPage() >= 0 ? guide->GetNode()->FindChild("Panel/Next") : nullptr);
    return true;
}

void AutoplayBot::ReadThenTap(int64_t& seenFrame, const engine::Node* button) {
    const int64_t now = engine::Time::FrameCount();
    if (seenFrame < 0) seenFrame = now;
    if (!button || now - seenFrame < kPopupPause) return;
    TapNode(*button);
    seenFrame = now;
}

void AutoplayBot::Play(Game& game) {
    if (!_current || _ended.value_or(false)) return;
    auto* screen = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    App::UI::GamePlayOperateArea* area = screen ? screen->OperateArea() : nullptr;
    if (!area || !game.Root()) return;
    if (engine::Time::FrameCount() - _levelStartFrame > _settings.levelFrameLimit) {
        _current->won = false;
        GameManager::Instance()->ExitLevel();
        return;
    }
    if (area->HintRunning()) return;

    // The targets in the slots that are not flying already.
    std::vector<int32_t> shown;
    if (engine::Node* slots = screen->ActiveTargetSlotRoot()) {
        for (auto* slot : slots->GetComponentsInChildren<App::UI::ActiveTargetSlot>(true)) {
            if (slot->TargetID() != 0) shown.push_back(slot->TargetID());
        }
    }
    if (shown.empty()) return;

    const bool forcedFail = _settings.failLevel == game.LevelID() && !_failedOnce;
    if (forcedFail || (game.HP() > 2 && Chance(_settings.wrongTapChance))) {
        if (auto point = WrongPoint()) {
            if (forcedFail && game.HP() == 1) _failedOnce = true;
            ++_current->taps;
            ++_current->wrong;
            Tap(*point);
            Then(8, nullptr);
            return;
        }
    }
    if (!_hintUsed && Chance(_settings.hintChance)) {
        if (engine::ui::Button* hint = FindButton(*screen->GetNode(), "Hint")) {
            _hintUsed = true;
            ++_current->hints;
            auto constants = Constants();
            if (constants && Gold() >= constants->TipConsume()) ++_current->hintsBought;
            TapNode(*hint->GetNode());
            Then(20, nullptr);
            return;
        }
    }

    const int32_t id = shown.front();
    if (id != _lastTarget) {
        _lastTarget = id;
        _targetTries = 0;
    }
    LevelTarget* target = nullptr;
    for (auto* t : game.Root()->GetNode()->GetComponentsInChildren<LevelTarget>()) {
        if (t->Id == id) target = t;
    }
    if (!target || !target->PolygonCollider() || ++_targetTries > kMaxTargetTries) {
        // A target the bot cannot reach: the level is a failure, reported and left.
        _current->won = false;
        GameManager::Instance()->ExitLevel();
        return;
    }
    const engine::Rect view = ViewRect();
    auto point = TapPoint(*target);
    const engine::Rect bounds = target->SpriteRenderer() ? target->SpriteRenderer()->WorldBounds() : engine::Rect{};
    const Vector2 low = ToScreen({bounds.x, bounds.y, 0}), high = ToScreen({bounds.xMax(), bounds.yMax(), 0});
    const float size = std::max(std::fabs(high.x - low.x), std::fabs(high.y - low.y));
    engine::Rect inner{view.x + kViewMargin, view.y + kViewMargin, view.width - 2 * kViewMargin,
                       view.height - 2 * kViewMargin};
    if (point && inner.Contains(*point)) {
        const bool canZoom = area->SceneRoot() && area->SceneRoot()->LocalScale().x < area->SceneScaleMax() * 0.98f;
        if (size < kSmallTarget && canZoom && _zooms < 3) {
            ++_zooms;
            Wheel(*point, 3);
            Then(30, nullptr);
            return;
        }
        ++_current->taps;
        Tap(*point);
        Then(10, nullptr);
        return;
    }
    // Off screen: drag the scene so that the target comes towards the view's centre.
    const Vector2 centre = view.Center();
    const Vector2 where = point.value_or(ToScreen(target->GetTransform()->Position()));
    Vector2 delta = centre - where;
    const float limitX = view.width * 0.8f, limitY = view.height * 0.8f;
    delta.x = std::clamp(delta.x, -limitX, limitX);
    delta.y = std::clamp(delta.y, -limitY, limitY);
    Drag(centre - delta * 0.5f, centre + delta * 0.5f);
}

engine::Rect AutoplayBot::ViewRect() const {
    auto* screen = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    App::UI::GamePlayOperateArea* area = screen ? screen->OperateArea() : nullptr;
    if (!area) return {};
    const auto& bounds = area->ViewBounds();
    const Vector2 a = ToScreen(bounds.center - bounds.extents), b = ToScreen(bounds.center + bounds.extents);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vector2 AutoplayBot::ToScreen(engine::Vector3 world) const {
    engine::render::Camera* camera = engine::render::Camera::Main();
    return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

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
    if (!camera || view.width <= 2 * kViewMargin) return std::nullopt;
    auto* screen = dynamic_cast<App::UI::GamePlayLayer*>(Current(LayerTag::GamePlay));
    const float scale = screen && screen->OperateArea() && screen->OperateArea()->SceneRoot()
                            ? screen->OperateArea()->SceneRoot()->LocalScale().x
                            : 1.f;
    std::uniform_real_distribution<float> x(view.x + kViewMargin, view.xMax() - kViewMargin);
    std::uniform_real_distribution<float> y(view.y + kViewMargin, view.yMax() - kViewMargin);
    for (int attempt = 0; attempt < 30; ++attempt) {
        const Vector2 screenPoint{x(_random), y(_random)};
        const Vector2 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 10}).xy();
        // Clear of every active target, retry rings included.
        bool clear = !engine::Physics2D::OverlapPoint(world);
        for (float offset : App::UI::GamePlayOperateArea::SearchOffsets) {
            for (Vector2 p : App::UI::GamePlayOperateArea::GetClickPositionWithOffset(world, offset * scale)) {
                clear = clear && !engine::Physics2D::OverlapPoint(p);
            }
        }
        if (clear) return screenPoint;
    }
    return std::nullopt;
}

void AutoplayBot::Tap(Vector2 screen, int pointer) {
    Input::FeedPointerDown(pointer, screen);
    Then(1, [pointer, screen] { Input::FeedPointerUp(pointer, screen); });
}

void AutoplayBot::TapNode(const engine::Node& node) { Tap(node.GetTransform()->Position().xy(), kTapPointer); }

void AutoplayBot::Drag(Vector2 from, Vector2 to) {
    constexpr int kMoves = 8;
    constexpr int kHold = 10;  // the pan's smoothing catches up before the finger lifts
    Input::FeedPointerDown(kTapPointer, from);
    for (int i = 1; i <= kMoves; ++i) {
        const Vector2 p = Vector2::Lerp(from, to, static_cast<float>(i) / kMoves);
        Then(i == 1 ? 1 : 0, [p] { Input::FeedPointerMove(kTapPointer, p); });
    }
    Then(kHold, [to] { Input::FeedPointerUp(kTapPointer, to); });
    Then(4, nullptr);
}

void AutoplayBot::Wheel(Vector2 at, float notches) {
    const engine::Rect view = ViewRect();
    // Both fingers of the wheel's pinch land on the play area.
    const float half = engine::input::WheelPinch::kStartDistance * 0.5f * 1.4f;
    at.x = std::clamp(at.x, view.x + half, view.xMax() - half);
    Input::FeedWheel(at, notches);
}

}  // namespace app
