#pragma once
// GameVictoryLayer: the pop-up of a won level. It shows the progress through the level stage (a star flies
// into the stage's gift as the bar fills); when the level completes its stage the gift flies out and the
// level-pass reward screen follows, otherwise the player goes on or goes home.

#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "layers/popup_layer_content.h"

namespace App::UI {

class GameVictoryLayer : public Veltrin::UI::Layer::PopupLayerContent {
public:
    static constexpr const char* ResourcePath = "ui/gameplay/GameVictoryLayer";
    static constexpr const char* LevelPassRewardPath = "ui/gameplay/LevelPassRewardLayer";
    static constexpr const char* ProgressFormat = "{0}/{1}";

    static void Create(bool showGift);
    static engine::Task<> ShowAsync(bool showGift);

    engine::Task<> PostAnimationAsync();
    engine::Task<> PlayRefreshProgressAsync();
    engine::Task<> PlayStarProgressAnimationAsync();
    engine::Task<> PlayGiftAnimationAsync();
    void PlayAnimation();
    void EnterHome();
    void Continue();

    bool LevelStageComplete() const { return _levelStageComplete; }
    engine::ui::RichText* ProgressText() const { return _progressText.TryGet(); }
    engine::ui::Image* ProgressBar() const { return _progressBar.TryGet(); }
    engine::ui::Button* ContinueButton() const { return _btnContinue.TryGet(); }
    engine::ui::Button* HomeButton() const { return _btnHome.TryGet(); }

    static void Register(engine::Registration<GameVictoryLayer>& r);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ptr<engine::ui::Image> _progressBar;
    engine::Ptr<engine::ui::RichText> _progressText;
    engine::Ptr<engine::Transform> _gift;
    engine::Ptr<engine::Transform> _giftTargetPos;
    engine::Ptr<engine::ui::Button> _btnContinue;
    engine::Ptr<engine::ui::Button> _btnHome;
    engine::Ptr<engine::ui::Image> _star;
    engine::Ptr<engine::ui::CanvasGroup> _canvasGroup;
    bool _showGift = false;
    bool _levelStageComplete = false;
    bool _left = false;
};

}  // namespace App::UI
