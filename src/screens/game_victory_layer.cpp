/*
 * Shows the result of a won level and decides how the player leaves it. Loading stores the gift
 * flag, and Start fades the screen in and launches one coroutine chain: progress first, then, for
 * a completed stage, the gift, the fade-out and the reward screen. If the stage is not completed
 * or no gift is shown, the chain ends after the progress and the two buttons lead on. The stage
 * flag set by the progress step steers both the buttons and the rest of the chain.
 */
#include "screens/game_victory_layer.h"

#include <optional>

#include "config/config_manager.h"
#include "config/level_stage_config_table.h"
#include "engine/core/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "gameplay/game.h"
#include "gameplay/game_manager.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"
#include "screens/owned_task.h"
#include "screens/screen_text.h"
#include "screens/title_bar_layer.h"

namespace App::UI {

using App::GamePlay::GameManager;
using engine::tween::Ease;

void GameVictoryLayer::Create(bool showGift) { engine::Forget(ShowAsync(showGift)); }

engine::Task<> GameVictoryLayer::ShowAsync(bool showGift) {
    engine::Ptr<Tolmar::Layer::LayerContent> content =
        co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, ResourcePath);
    // The cast gives null for a failed load or another type of content, and then no flag is set.
    if (auto* victory = dynamic_cast<GameVictoryLayer*>(content.TryGet())) victory->_showGift = showGift;
}

void GameVictoryLayer::Start() {
    if (auto* group = _canvasGroup.TryGet()) {
        group->SetAlpha(0);
        engine::ui::DoFade(group, 1.f, 0.3f);
    }
    PlayAnimation();
}

void GameVictoryLayer::OnDestroy() {
    // Stops the tweens running on the canvas group, so that no fade outlives the screen.
    if (auto* group = _canvasGroup.TryGet()) engine::tween::Kill(group);
}

void GameVictoryLayer::PlayAnimation() { ForgetOwned(this, PostAnimationAsync()); }

engine::Task<> GameVictoryLayer::PostAnimationAsync() {
    // The screen can be destroyed during any wait. This pointer then reads as null, so it is
    // tested after each await before a member is touched.
    engine::Ptr<GameVictoryLayer> self = this;
    co_await PlayRefreshProgressAsync();
    // When no stage was completed the chain stops here and the screen stays open, waiting for a
    // button.
    if (self.IsNull() || !_levelStageComplete) co_return;
    co_await PlayGiftAnimationAsync();
    if (self.IsNull()) co_return;
    if (auto* group = _canvasGroup.TryGet()) co_await engine::ui::DoFade(group, 0.f, 0.3f).AsTask();
    if (self.IsNull()) co_return;
    Close();
    // The path is a static constant, so this load needs nothing from the screen that has just been
    // closed.
    co_await Tolmar::Layer::LayerManager::Instance()->LoadContentAsync(LayerTag::Popup, LevelPassRewardPath);
}

engine::Task<> GameVictoryLayer::PlayRefreshProgressAsync() {
    engine::Ptr<GameVictoryLayer> self = this;
    App::GamePlay::Game* game = GameManager::Instance()->Game();
    auto stages = App::Config::ConfigManager::Instance().GetConfig<App::Config::LevelStageConfigTable>();
    if (!game || !stages) co_return;
    const int passed = game->LevelID();
    std::shared_ptr<App::Config::LevelStageConfig> stage;
    // Picks the lowest stage end that is not below the passed level, whatever the order of the
    // rows. With ends at 5, 10 and 20, level 7 falls in the stage ending at 10, and so does level
    // 10 itself.
    for (const auto& [id, row] : stages->Rows()) {
        if (row->Level() >= passed && (!stage || row->Level() < stage->Level())) stage = row;
    }
    // A level past the last stage belongs to none: nothing to show, nothing to complete.
    if (!stage) co_return;
    // The stage starts after the end of the row whose id is one less. For the first stage, or when
    // that row is missing, counting starts from 0.
    int previous = 0;
    if (stage->Id() > 1) {
        if (auto row = stages->GetRowData(stage->Id() - 1)) previous = row->Level();
    }
    // Only the last level of a stage completes it, and only when the gift is shown. The buttons
    // are then locked, as the chain itself leads to the reward screen and a press would cut it
    // short.
    _levelStageComplete = stage->Level() == passed && _showGift;
    if (auto* button = _btnContinue.TryGet()) button->SetInteractable(!_levelStageComplete);
    if (auto* button = _btnHome.TryGet()) button->SetInteractable(!_levelStageComplete);

    // With a previous end of 5, a stage end of 10 and level 7 passed, progress is 2 of 5 and the
    // bar value 0.4. A count of zero or less gives a full bar instead of a division by zero.
    const int progress = passed - previous;
    const int count = stage->Level() - previous;
    const float value = count > 0 ? static_cast<float>(progress) / static_cast<float>(count) : 1.f;
    engine::ui::RichText* text = _progressText.TryGet();
    engine::ui::Image* bar = _progressBar.TryGet();
    if (!_showGift) {
        if (text) text->SetText(FormatText(ProgressFormat, progress, count));
        if (bar) bar->SetFillAmount(value);
        co_return;
    }
    // Starts one level short, at 1/5 and 0.2 in the example above, so that the bar visibly gains
    // the level just won once the star lands.
    if (text) text->SetText(FormatText(ProgressFormat, progress - 1, count));
    if (bar) bar->SetFillAmount(count > 0 ? static_cast<float>(progress - 1) / static_cast<float>(count) : 0.f);
    co_await PlayStarProgressAnimationAsync();
    if (self.IsNull() || _progressBar.IsNull()) co_return;
    engine::Ptr<engine::ui::RichText> label = _progressText;
    // The fill is not awaited, so the chain can go on while the bar still moves. The callback
    // holds the label by pointer and not the screen, which may be gone by then.
    engine::ui::DoFillAmount(_progressBar.Get(), value, 0.3f).OnComplete([label, progress, count] {
        if (auto* t = label.TryGet()) t->SetText(FormatText(ProgressFormat, progress, count));
    });
}

engine::Task<> GameVictoryLayer::PlayStarProgressAnimationAsync() {
    engine::ui::Image* star = _star.TryGet();
    if (!star || _gift.IsNull()) co_return;
    engine::Transform* t = star->GetTransform();
    auto sequence = engine::tween::Sequence();
    sequence.SetTarget(t);
    sequence.AppendInterval(0.2f);
    sequence.Append(engine::ui::DoFade(star, 1.f, 0.5f));
    sequence.Append(engine::tween::DoScale(t, 2.f, 0.3f).SetEase(Ease::OutBack));
    sequence.AppendInterval(0.3f);
    sequence.Append(engine::tween::DoMove(t, _gift->Position(), 0.5f).SetEase(Ease::InBack));
    // Join runs the shrinking alongside the move, so the star vanishes just as it reaches the
    // gift. The steps add up to 1.8 seconds.
    sequence.Join(engine::tween::DoScale(t, 0.f, 0.5f).SetEase(Ease::InBack));
    co_await sequence.AsTask();
}

engine::Task<> GameVictoryLayer::PlayGiftAnimationAsync() {
    engine::Transform* gift = _gift.TryGet();
    // A missing gift or target ends this step at once, and the caller still goes on to the
    // fade-out and the reward screen.
    if (!gift || _giftTargetPos.IsNull()) co_return;
    gift->SetLocalScale(engine::Vector3::One());
    auto sequence = engine::tween::Sequence();
    sequence.SetTarget(gift);
    sequence.AppendInterval(0.2f);
    sequence.Append(engine::tween::DoScale(gift, 2.f, 0.3f).SetEase(Ease::OutBack));
    sequence.AppendInterval(0.3f);
    sequence.Append(engine::tween::DoMove(gift, _giftTargetPos->Position(), 0.5f).SetEase(Ease::InBack));
    // Two yoyo loops swell the gift from 2 to 3 and back to 2 once it has arrived.
    sequence.Append(engine::tween::DoScale(gift, 3.f, 0.3f).SetLoops(2, engine::tween::LoopType::Yoyo));
    co_await sequence.AsTask();
}

void GameVictoryLayer::Continue() {
    // A second press while the pop-up closes would skip a level.
    if (_left) return;
    _left = true;
    Close();
    GameManager::Instance()->NextLevel();
}

// Shares the flag with Continue, so only the first press of either button counts and the level
// cannot be both left and followed by the next.
void GameVictoryLayer::EnterHome() {
    if (_left) return;
    _left = true;
    Close();
    GameManager::Instance()->ExitLevel();
}

void GameVictoryLayer::Register(engine::Registration<GameVictoryLayer>& r) {
    r.Base<Veltrin::UI::Layer::PopupLayerContent>();
    r.Field("_progressBar", &GameVictoryLayer::_progressBar);
    r.Field("_progressText", &GameVictoryLayer::_progressText);
    r.Field("_gift", &GameVictoryLayer::_gift);
    r.Field("_giftTargetPos", &GameVictoryLayer::_giftTargetPos);
    r.Field("_btnContinue", &GameVictoryLayer::_btnContinue);
    r.Field("_btnHome", &GameVictoryLayer::_btnHome);
    r.Field("_star", &GameVictoryLayer::_star);
    r.Field("_canvasGroup", &GameVictoryLayer::_canvasGroup);
    r.Method("Continue", &GameVictoryLayer::Continue);
    r.Method("EnterHome", &GameVictoryLayer::EnterHome);
}

ENGINE_REGISTER_COMPONENT(GameVictoryLayer);

}  // namespace App::UI
