/*
 * Drives the gameplay screen from gameplay events: handlers registered in Awake refresh the labels
 * and bars, and two coroutines pace the level. A loaded level rebuilds the row of segment marks,
 * then PostLevelLoadedAsync places them, plays the opening animation and starts the first segment.
 * When a segment other than the last finishes, PostSegmentFinishedAsync animates the gift, waits
 * for the stage-clear popup to close and starts the next one. Progress and hit points are read
 * from the current game when they are shown, not kept here. Both coroutines hold a weak pointer to
 * the layer, since it may be destroyed while they wait.
 */
#include "screens/game_play_layer.h"

#include <string>

#include "config/ad_const.h"
#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "data/db.h"
#include "engine/core/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_events.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "localisation/language_extend.h"
#include "screens/active_target_slot.h"
#include "screens/game_sounds.h"
#include "screens/owned_task.h"
#include "screens/pause_layer.h"
#include "screens/stage_clear_layer.h"
#include "screens/title_bar_layer.h"
#include "screens/ui_world.h"
#include "services/ad_manager.h"
#include "widgets/how_to_play_layer.h"

namespace App::UI {

using App::GamePlay::GameManager;
using engine::Vector3;
using engine::tween::Ease;
using Tolmar::EventCenter::EventHandler;

namespace {

// The result can be null, so callers check it, and coroutines fetch it again after a wait instead
// of keeping the pointer.
App::GamePlay::Game* CurrentGame() { return GameManager::Instance()->Game(); }

std::string Progress(int done, int full) {
    // Both placeholders must stay in the format: find would return npos for a lost one, and
    // replace would then throw. Progress(3, 8) gives "3/8".
    std::string text = GamePlayLayer::ProgressFormat;
    text.replace(text.find("{0}"), 3, std::to_string(done));
    text.replace(text.find("{1}"), 3, std::to_string(full));
    return text;
}

}  // namespace

void GamePlayLayer::Awake() {
    if (engine::Node* root = _activeTargetSlotRoot.TryGet()) {
        int i = 0;
        // Slots are numbered from 0 in the order the search returns them, so that order decides
        // which index a slot gets.
        for (ActiveTargetSlot* slot : root->GetComponentsInChildren<ActiveTargetSlot>(true)) slot->Init(i++);
    }
    if (auto* bar = _totalProgressBar.TryGet()) bar->SetFillAmount(0);
    // Draws the hint price once at the start; after this it is redrawn when the gold count
    // changes.
    RefreshTipConsume();

    using namespace App::GamePlay;
    // The handlers below capture this, so they must not outlive the layer; _eventSubscriber holds
    // them and OnDestroy disposes it.
    _eventSubscriber.Subscribe(EventHandler<LevelLoadedEvent>([this](LevelLoadedEvent&) { OnLevelLoaded(); }));
    _eventSubscriber.Subscribe(EventHandler<LevelTargetCollectedEvent>(
        [this](LevelTargetCollectedEvent&) { UpdateCurrentSegmentProgress(); }));
    _eventSubscriber.Subscribe(
        EventHandler<LevelSegmentStartedEvent>([this](LevelSegmentStartedEvent&) { UpdateCurrentSegmentProgress(); }));
    // The segment number comes from the event, because the game's own current segment has already
    // changed by then.
    _eventSubscriber.Subscribe(EventHandler<LevelSegmentFinishedEvent>(
        [this](LevelSegmentFinishedEvent& e) { OnSegmentFinished(e.Segment()); }));
    _eventSubscriber.Subscribe(
        EventHandler<LevelHitWrongEvent>([this](LevelHitWrongEvent& e) { OnHitWrong(e.Position()); }));
    _eventSubscriber.Subscribe(EventHandler<RestoreHpEvent>([this](RestoreHpEvent&) { ShowHp(); }));
    _eventSubscriber.Subscribe(EventHandler<App::Data::BagItemChangeEvent>([this](App::Data::BagItemChangeEvent& e) {
        // Other bag items do not affect whether the hint can be paid for.
        if (e.ItemId() == static_cast<int>(App::Data::BagItemType::Gold)) RefreshTipConsume();
    }));
}

void GamePlayLayer::Start() {
    // The icon's resting place, recorded before an animation moves it; PlayGiftAnimationAsync
    // flies the gift back to this point.
    if (auto* icon = _segmentRewardIcon.TryGet()) _segmentRewardOriginPosition = icon->GetTransform()->Position();
    auto ads = App::Config::ConfigManager::Instance().GetConfig<App::Config::AdConst>();
    // The comparison is strict: with a start level of 5 the banner first shows at level 6. Without
    // the config there is no banner.
    if (ads && ads->BannerAdStartLevel() < App::Data::DB::User().Level()) App::Ad::AdManager::Instance().ShowBanner();
}

void GamePlayLayer::OnShown() {
    LayerContent::OnShown();
    TitleBarLayer::Hide();
}

void GamePlayLayer::OnDestroy() {
    _eventSubscriber.Dispose();
    // Called whether or not Start showed a banner, so the layer need not remember it.
    App::Ad::AdManager::Instance().HideBanner();
}

// Shows either the coin icon with the price or the ad icon, never both. The test matches the one
// in GamePlayOperateArea::OnClickHelp, so the two must change together: at a price of 50, 50 gold
// shows the coin and 49 the ad.
void GamePlayLayer::RefreshTipConsume() {
    auto constants = App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>();
    // Without the constants the price is 0, which any gold count of 0 or more covers.
    const int price = constants ? constants->TipConsume() : 0;
    const bool enough = App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold) >= price;
    if (auto* ad = _tipAdIcon.TryGet()) ad->SetActive(!enough);
    if (auto* coin = _tipCoinIcon.TryGet()) coin->SetActive(enough);
    if (auto* label = _tipCoinCount.TryGet()) {
        label->SetText(std::to_string(price));
        label->GetNode()->SetActive(enough);
    }
}

// Reads the value from the game instead of the event, so loading, restoring and wrong taps can
// share it.
void GamePlayLayer::ShowHp() {
    App::GamePlay::Game* game = CurrentGame();
    if (auto* text = _hpText.TryGet(); text && game) text->SetText(std::to_string(game->HP()));
}

// Resets the hit points, level text and segment row for the new game. If the row or the template
// is missing the mark list stays empty; the start animation then ends at once and the first
// segment still starts.
void GamePlayLayer::OnLevelLoaded() {
    App::GamePlay::Game* game = CurrentGame();
    if (!game) return;
    ShowHp();
    if (engine::ui::Text* label = _levelText.TryGet()) {
        const foundation::FormatArguments level = Language::FormatArgs(game->LevelID());
        Language::LanguageExtendText::SetLangBy(label, level);
        // The number is an argument of the text, so a language change writes it again.
        engine::Ptr<engine::ui::Text> labelRef = label;
        // The handler keeps a weak pointer, as a language change can come after the label is gone.
        Language::LanguageExtendText::OnLangEvent(label, Language::LanguageManager::MakeEventFunc([labelRef, level] {
                                                      if (engine::ui::Text* live = labelRef.TryGet())
                                                          Language::LanguageExtendText::SetLangBy(live, level);
                                                  }));
    }
    _levelSegmentMarks.clear();
    engine::RectTransform* row = _segmentRoot.TryGet();
    LevelSegmentMark* prototype = _segmentMarkTemplate.TryGet();
    if (row && prototype) {
        for (int i = 0; i < game->SegmentCount(); ++i) {
            engine::Node* node = engine::Node::Instantiate(*prototype->GetNode(), row->GetNode());
            auto* mark = node->GetComponent<LevelSegmentMark>();
            // The segment number equals the mark's index in the vector;
            // PlaySegmentStartAnimationAsync looks marks up by it.
            mark->SetSegment(i);
            _levelSegmentMarks.emplace_back(mark);
        }
    }
    // Done after the marks are instantiated, so that marks added under the same parent cannot end
    // up behind it in the sibling order.
    if (auto* active = _activeSegment.TryGet()) active->GetTransform()->SetAsLastSibling();
    ForgetOwned(this, PostLevelLoadedAsync());
}

// Runs from the loaded level to the start of its first segment. StartSegment comes last, so play
// waits for the how-to-play screen and the opening animation.
engine::Task<> GamePlayLayer::PostLevelLoadedAsync() {
    engine::Ptr<GamePlayLayer> self = this;
    co_await engine::NextFrame();
    if (self.IsNull()) co_return;
    // A new player reads how to play before the first targets come up.
    if (co_await HowToPlayLayer::ShowOnFirstRunAsync()) {
        co_await engine::WaitUntil([] { return !HowToPlayLayer::Showing(); });
        if (self.IsNull()) co_return;
    }
    // A missing row gives width 0, which puts all marks at x = 0.
    const float width = _segmentRoot.IsNull() ? 0.f : _segmentRoot->Size().x;
    const int count = static_cast<int>(_levelSegmentMarks.size());
    for (auto& ptr : _levelSegmentMarks) {
        LevelSegmentMark* mark = ptr.TryGet();
        if (!mark) continue;
        mark->GetNode()->SetActive(true);
        engine::Transform* t = mark->GetTransform();
        // Spreads the marks evenly from end to end: a width of 600 with four marks gives 0, 200,
        // 400 and 600. A single mark stays at 0, which also avoids dividing by zero.
        const float x = count > 1 ? width / static_cast<float>(count - 1) * static_cast<float>(mark->Segment()) : 0.f;
        t->SetLocalPosition({x, t->LocalPosition().y, 0});
    }
    co_await PlaySegmentStartAnimationAsync(0);
    if (self.IsNull()) co_return;
    if (App::GamePlay::Game* game = CurrentGame()) game->StartSegment();
}

// Returns without animating when the index is out of range or the mark or placeholder is gone, so
// callers can go on to StartSegment in either case.
engine::Task<> GamePlayLayer::PlaySegmentStartAnimationAsync(int segment) {
    if (segment < 0 || segment >= static_cast<int>(_levelSegmentMarks.size())) co_return;
    LevelSegmentMark* mark = _levelSegmentMarks[static_cast<size_t>(segment)].TryGet();
    if (!mark || _segmentActiveMarkPlaceholder.IsNull()) co_return;
    const engine::Vector2 placeholder = _segmentActiveMarkPlaceholder->Position().xy();
    // Both animations run together and the wait ends with the longer one.
    co_await engine::WhenAll(mark->PlaySegmentStartAnimation(placeholder), PlayGiftAnimationAsync(segment));
}

engine::Task<> GamePlayLayer::PlayGiftAnimationAsync(int segment) {
    engine::ui::Image* icon = _segmentRewardIcon.TryGet();
    App::GamePlay::Game* game = CurrentGame();
    if (!icon || !game) co_return;
    engine::Ptr<engine::ui::Image> iconPtr = icon;
    // The last segment gets its own sprite: with three segments that is segment 2, as 2 + 1 equals
    // the count.
    icon->SetSprite(segment + 1 == game->SegmentCount() ? _endLevelGiftSprite : _normalGiftSprite);
    co_await engine::NextFrame();
    if (iconPtr.IsNull() || _segmentRewardPlaceholder.IsNull()) co_return;
    engine::Transform* t = icon->GetTransform();
    // PostSegmentFinishedAsync leaves the icon faded out and enlarged, so colour, position and
    // scale are all set again before the gift pops up.
    icon->SetColor(engine::Color::White());
    t->SetPosition(_segmentRewardPlaceholder->Position());
    t->SetLocalScale(Vector3::Zero());
    auto sequence = engine::tween::Sequence();
    sequence.SetTarget(t);
    sequence.AppendInterval(0.2f);
    sequence.Append(engine::tween::DoScale(t, 4.f, 0.3f).SetEase(Ease::OutBack));
    sequence.AppendInterval(0.3f);
    sequence.Append(engine::tween::DoMove(t, _segmentRewardOriginPosition, 0.5f).SetEase(Ease::InBack));
    // Joined to the move, so the gift shrinks to normal size while it flies home. The whole
    // sequence takes 0.2 + 0.3 + 0.3 + 0.5 = 1.3 seconds.
    sequence.Join(engine::tween::DoScale(t, 1.f, 0.5f));
    co_await sequence.AsTask();
}

void GamePlayLayer::UpdateCurrentSegmentProgress() {
    App::GamePlay::Game* game = CurrentGame();
    // A count of zero has to stop here, since the fallback below would otherwise ask for segment
    // -1.
    if (!game || game->SegmentCount() == 0) return;
    // A negative current segment means none is running; the last one is shown then, segment 2 of
    // three.
    ShowSegmentProgress(game->CurrentSegment() < 0 ? game->SegmentCount() - 1 : game->CurrentSegment());
}

void GamePlayLayer::ShowSegmentProgress(int segment) {
    App::GamePlay::Game* game = CurrentGame();
    if (!game) return;
    const int full = game->GetSegmentFullTargetCount(segment);
    const int left = game->GetSegmentRemainingTargetCount(segment);
    if (auto* bar = _segmentProgressBar.TryGet()) {
        // With 8 targets and 5 left the bar stands at 3 / 8 = 0.375. A segment without targets
        // shows an empty bar instead of dividing by zero.
        bar->SetFillAmount(full > 0 ? static_cast<float>(full - left) / static_cast<float>(full) : 0.f);
    }
    if (auto* text = _segmentProgressText.TryGet()) text->SetText(Progress(full - left, full));
}

void GamePlayLayer::OnSegmentFinished(int segment) {
    App::GamePlay::Game* game = CurrentGame();
    if (!game) return;
    const int count = game->SegmentCount();
    // The game has moved on to the next stage already; the counter shows this one full until that one starts.
    ShowSegmentProgress(segment);
    if (auto* bar = _totalProgressBar.TryGet()) {
        // Uses the same count - 1 division as the mark positions, so finishing a segment fills the
        // bar to the fraction where the next mark sits. With four segments the first three give
        // 1/3, 2/3 and 1.
        bar->SetFillAmount(count > 1 ? static_cast<float>(segment + 1) / static_cast<float>(count - 1) : 1.f);
    }
    // After the last segment the game manager opens the victory screen.
    if (segment + 1 < count) ForgetOwned(this, PostSegmentFinishedAsync(segment));
}

// Bridges two segments: gift animation, stage-clear popup, start animation, then StartSegment. The
// next segment must not start earlier, as the counter would switch to it behind the popup.
engine::Task<> GamePlayLayer::PostSegmentFinishedAsync(int finishedSegment) {
    engine::Ptr<GamePlayLayer> self = this;
    engine::ui::Image* icon = _segmentRewardIcon.TryGet();
    if (!icon) co_return;
    engine::Ptr<engine::ui::Image> iconPtr = icon;
    engine::Transform* t = icon->GetTransform();
    auto sequence = engine::tween::Sequence();
    sequence.SetTarget(t);
    sequence.AppendInterval(0.2f);
    sequence.Append(engine::tween::DoScale(t, 2.f, 0.3f).SetEase(Ease::OutBack));
    sequence.AppendInterval(0.3f);
    // The target is the UI position of the world origin, worked out once while the sequence is
    // being built.
    sequence.Append(engine::tween::DoMove(t, WorldToUi(Vector3::Zero(), *t), 0.3f).SetEase(Ease::InBack));
    sequence.AppendInterval(0.3f);
    sequence.Append(engine::tween::DoScale(t, 5.f, 0.3f));
    co_await sequence.AsTask();
    // The raw icon pointer is used again below, so the weak one is checked after the wait.
    if (iconPtr.IsNull()) co_return;
    co_await engine::ui::DoFade(icon, 0.f, 0.5f).AsTask();
    if (self.IsNull()) co_return;

    engine::Ptr<Tolmar::Layer::LayerContent> content =
        co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup,
                                                                           StageClearLayer::ResourcePath);
    // The cast gives null both for content that failed to load and for content of another type.
    StageClearLayer* stageClear = dynamic_cast<StageClearLayer*>(content.TryGet());
    if (!stageClear) co_return;
    stageClear->SetInfo(finishedSegment);
    // Shared with the listener, which may outlive this coroutine's frame; a reference to a local
    // could dangle.
    auto closed = std::make_shared<bool>(false);
    stageClear->OnCloseEvent().AddListener([closed] { *closed = true; });
    // A named predicate: a capturing lambda made inside the co_await would be destroyed twice by the compiler.
    std::function<bool()> isClosed = [closed] { return *closed; };
    co_await engine::WaitUntil(isClosed);
    co_await engine::Delay(0.4);
    if (self.IsNull()) co_return;
    // The index is in range, because OnSegmentFinished starts this coroutine only when another
    // segment follows.
    co_await PlaySegmentStartAnimationAsync(finishedSegment + 1);
    if (self.IsNull()) co_return;
    if (App::GamePlay::Game* game = CurrentGame()) game->StartSegment();
}

void GamePlayLayer::OnHitWrong(engine::Vector2 position) {
    ShowHp();
    PlaySound(Sounds::ItemWrong);
    engine::RectTransform* marker = _error.TryGet();
    if (!marker) return;
    // Stops the shake of an earlier wrong tap first; its closing callback would otherwise hide the
    // marker in the middle of this one.
    engine::tween::Kill(marker);
    marker->GetNode()->SetActive(true);
    marker->SetPosition(WorldToUi(Vector3(position), *marker));
    // A shake that was cut short can leave the marker tilted.
    marker->SetLocalRotation(0);
    auto sequence = engine::tween::Sequence();
    sequence.SetTarget(marker);
    // Pairs of angle and duration in seconds; the shake lasts 0.8 seconds in all, after which the
    // callback hides the marker.
    const float steps[][2] = {{8, 0.1f}, {-16, 0.2f}, {16, 0.2f}, {-16, 0.2f}, {8, 0.1f}};
    for (const auto& step : steps) {
        sequence.Append(engine::tween::DoLocalRotate(marker, step[0], step[1]).SetEase(Ease::Linear));
    }
    engine::Ptr<engine::RectTransform> markerPtr = marker;
    sequence.AppendCallback([markerPtr] {
        if (auto* m = markerPtr.TryGet()) m->GetNode()->SetActive(false);
    });
    sequence.SetEase(Ease::Linear);
}

void GamePlayLayer::OpenPause() {
    engine::Forget(
        Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, PauseLayer::ResourcePath));
}

// The strings are separate from the member pointers, so renaming a member does not change the name
// the engine knows. Runtime state such as the mark list and the gift's resting place is left out.
void GamePlayLayer::Register(engine::Registration<GamePlayLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_activeTargetSlotRoot", &GamePlayLayer::_activeTargetSlotRoot);
    r.Field("_segmentRoot", &GamePlayLayer::_segmentRoot);
    r.Field("_segmentMarkTemplate", &GamePlayLayer::_segmentMarkTemplate);
    r.Field("_activeSegment", &GamePlayLayer::_activeSegment);
    r.Field("_segmentProgressBar", &GamePlayLayer::_segmentProgressBar);
    r.Field("_segmentProgressText", &GamePlayLayer::_segmentProgressText);
    r.Field("_segmentRewardIcon", &GamePlayLayer::_segmentRewardIcon);
    r.Field("_error", &GamePlayLayer::_error);
    r.Field("_segmentActiveMarkPlaceholder", &GamePlayLayer::_segmentActiveMarkPlaceholder);
    r.Field("_segmentRewardPlaceholder", &GamePlayLayer::_segmentRewardPlaceholder);
    r.Field("_totalProgressBar", &GamePlayLayer::_totalProgressBar);
    r.Field("_hpText", &GamePlayLayer::_hpText);
    r.Field("_levelText", &GamePlayLayer::_levelText);
    r.Field("_operateArea", &GamePlayLayer::_operateArea);
    r.Field("_normalGiftSprite", &GamePlayLayer::_normalGiftSprite);
    r.Field("_endLevelGiftSprite", &GamePlayLayer::_endLevelGiftSprite);
    r.Field("_tipCoinIcon", &GamePlayLayer::_tipCoinIcon);
    r.Field("_tipCoinCount", &GamePlayLayer::_tipCoinCount);
    r.Field("_tipAdIcon", &GamePlayLayer::_tipAdIcon);
    r.Method("OpenPause", &GamePlayLayer::OpenPause);
}

ENGINE_REGISTER_COMPONENT(GamePlayLayer);

}  // namespace App::UI
