#pragma once
// GamePlayLayer: the gameplay screen on layer 32, around the play area: hit points, the running segment's
// "{0}/{1}" and bar, the row of segment marks with its total bar and the gift, the hint price, the wrong-tap
// marker and the pause button. It paces the level: the first segment starts after the level is loaded and
// each next one after the stage-clear screen has closed.

#include <vector>

#include "engine/bundle/sprite.h"
#include "engine/core/node.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "events/event_subscriber.h"
#include "layers/layer_content.h"
#include "screens/game_play_operate_area.h"
#include "screens/level_segment_mark.h"

namespace App::UI {

class GamePlayLayer : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* ResourcePath = "ui/gameplay/GamePlayLayer";
    static constexpr const char* ProgressFormat = "{0}/{1}";

    void OnShown() override;
    void RefreshTipConsume();
    void UpdateCurrentSegmentProgress();
    // The counter and bar of one stage: found of all.
    void ShowSegmentProgress(int segment);
    // Opens the pause screen without waiting (bound to the pause button).
    void OpenPause();
    // The back action during play pauses.
    void OnBack() override { OpenPause(); }

    engine::Task<> PostLevelLoadedAsync();
    engine::Task<> PlaySegmentStartAnimationAsync(int segment);
    engine::Task<> PlayGiftAnimationAsync(int segment);
    engine::Task<> PostSegmentFinishedAsync(int finishedSegment);

    const std::vector<engine::Ptr<LevelSegmentMark>>& LevelSegmentMarks() const { return _levelSegmentMarks; }
    GamePlayOperateArea* OperateArea() const { return _operateArea.TryGet(); }
    engine::ui::Text* HpText() const { return _hpText.TryGet(); }
    // "Level N" of the level being played, in the current language.
    engine::ui::Text* LevelText() const { return _levelText.TryGet(); }
    engine::ui::Text* SegmentProgressText() const { return _segmentProgressText.TryGet(); }
    engine::ui::Image* SegmentProgressBar() const { return _segmentProgressBar.TryGet(); }
    engine::ui::Image* TotalProgressBar() const { return _totalProgressBar.TryGet(); }
    engine::RectTransform* SegmentRoot() const { return _segmentRoot.TryGet(); }
    engine::RectTransform* Error() const { return _error.TryGet(); }
    engine::Node* TipCoinIcon() const { return _tipCoinIcon.TryGet(); }
    engine::Node* TipAdIcon() const { return _tipAdIcon.TryGet(); }
    engine::ui::RichText* TipCoinCount() const { return _tipCoinCount.TryGet(); }
    engine::Node* ActiveTargetSlotRoot() const { return _activeTargetSlotRoot.TryGet(); }

    static void Register(engine::Registration<GamePlayLayer>& r);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    void OnSegmentFinished(int segment);
    void OnHitWrong(engine::Vector2 position);
    void ShowHp();

    engine::Ptr<engine::Node> _activeTargetSlotRoot;
    engine::Ptr<engine::RectTransform> _segmentRoot;
    engine::Ptr<LevelSegmentMark> _segmentMarkTemplate;
    engine::Ptr<engine::Node> _activeSegment;
    engine::Ptr<engine::ui::Image> _segmentProgressBar;
    engine::Ptr<engine::ui::Text> _segmentProgressText;
    engine::Ptr<engine::ui::Image> _segmentRewardIcon;
    engine::Ptr<engine::RectTransform> _error;
    engine::Ptr<engine::RectTransform> _segmentActiveMarkPlaceholder;
    engine::Ptr<engine::RectTransform> _segmentRewardPlaceholder;
    engine::Ptr<engine::ui::Image> _totalProgressBar;
    engine::Ptr<engine::ui::Text> _hpText;
    engine::Ptr<engine::ui::Text> _levelText;
    engine::Ptr<GamePlayOperateArea> _operateArea;
    engine::Ptr<engine::Sprite> _normalGiftSprite;
    engine::Ptr<engine::Sprite> _endLevelGiftSprite;
    engine::Ptr<engine::Node> _tipCoinIcon;
    engine::Ptr<engine::ui::RichText> _tipCoinCount;
    engine::Ptr<engine::Node> _tipAdIcon;
    std::vector<engine::Ptr<LevelSegmentMark>> _levelSegmentMarks;
    Tolmar::EventCenter::EventSubscriber _eventSubscriber;
    engine::Vector3 _segmentRewardOriginPosition;
};

}  // namespace App::UI
