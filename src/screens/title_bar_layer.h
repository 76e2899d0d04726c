#pragma once
// TitleBarLayer: the bar at the top that shows the player's gold. One shared bar lives on the title-bar
// layer: Show() loads it the first time and re-attaches the same one afterwards; Hide() only hides it, so it
// stays loaded. Reward screens embed bars of their own and play the coin flight on them.

#include <vector>

#include "engine/core/node.h"
#include "engine/core/registration.h"
#include "engine/core/transform.h"
#include "engine/task/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "layers/layer_content.h"

namespace App::UI {

class TitleBarLayer : public Tolmar::Layer::LayerContent {
public:
    static constexpr const char* ResourcePath = "ui/common/TitleBarLayer";
    // The collect animation: a coin per this much gold, within these bounds.
    static constexpr int GoldPerCoin = 20;
    static constexpr int MaxCoinCount = 50;
    static constexpr float CoinScale = 0.6f;
    static constexpr float CoinInterval = 0.01f;
    static constexpr float MinFlightDuration = 0.5f;
    static constexpr float MaxFlightDuration = 1.2f;
    static constexpr float MaxCurveOffset = 100.f;

    // Starts ShowAsync without waiting.
    static void Show();
    // Re-attaches the shared bar when it is alive; otherwise loads it onto the title-bar layer.
    static engine::Task<> ShowAsync();
    // Closes (hides) the shared bar; nothing before it was ever loaded.
    static void Hide();
    // The shared bar, or null.
    static TitleBarLayer* Instance() { return _instance.TryGet(); }

    // Activates the bar's node (without the base's behaviour).
    void OnShown() override;
    // Deactivates the bar's node; it is not destroyed.
    void OnClose() override;

    // Flies coins from the start point into the gold icon, counting the label up to the bag's gold. The
    // caller has already added `targetCount` gold to the bag. Completes when every coin has landed or its
    // flight was killed.
    engine::Task<> PlayCollectGoldAnimationAsync(int targetCount);

    // Every coin flight this bar started.
    const std::vector<engine::tween::TweenSequence>& StarAnimationList() const { return _starAnimationList; }

    static void Register(engine::Registration<TitleBarLayer>& r);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline engine::Ptr<TitleBarLayer> _instance;

    engine::Ptr<engine::ui::RichText> _goldText;
    engine::Ptr<engine::ui::Image> _goldIcon;
    engine::Ptr<engine::Transform> _startPos;
    // An inactive node of the bar copied for each flying coin.
    engine::Ptr<engine::Node> _coinTemplate;
    std::vector<engine::tween::TweenSequence> _starAnimationList;
};

}  // namespace App::UI
