/*
 * Shows the bag's gold in a bar and animates coins flying into it. ShowAsync loads the bar when
 * there is none and keeps it in _instance; closing only deactivates its node, so later calls
 * attach the same bar again, and OnEnable reads the bag afresh. PlayCollectGoldAnimationAsync
 * expects the reward to be in the bag already and counts the label up to that total as the coins
 * land.
 */
#include "screens/title_bar_layer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/db.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/task/when_all.h"
#include "foundation/tween_extend.h"
#include "layers/layer_manager.h"
#include "layers/layer_tag.h"

namespace App::UI {

namespace {

int BagGold() { return App::Data::DB::Bag().GetItem(App::Data::BagItemType::Gold); }

}  // namespace

void TitleBarLayer::Show() { engine::Forget(ShowAsync()); }

engine::Task<> TitleBarLayer::ShowAsync() {
    auto* manager = Tolmar::Layer::LayerManager::Instance();
    if (!_instance.IsNull()) {
        engine::Forget(manager->AttachContentToLayerAsync(LayerTag::TitleBar, _instance));
        co_return;
    }
    engine::Ptr<Tolmar::Layer::LayerContent> content =
        co_await manager->LoadContentAsync(LayerTag::TitleBar, ResourcePath);
    _instance = content.As<TitleBarLayer>();
}

void TitleBarLayer::Hide() {
    if (TitleBarLayer* bar = _instance.TryGet()) bar->Close();
}

void TitleBarLayer::OnShown() { GetNode()->SetActive(true); }

void TitleBarLayer::OnClose() { GetNode()->SetActive(false); }

void TitleBarLayer::OnEnable() {
    if (engine::ui::RichText* label = _goldText.TryGet()) label->SetText(std::to_string(BagGold()));
}

void TitleBarLayer::OnDestroy() {
    // Flights still under way end with the bar they belong to.
    for (auto& sequence : _starAnimationList) sequence.Kill();
}

engine::Task<> TitleBarLayer::PlayCollectGoldAnimationAsync(int targetCount) {
    engine::Transform* bar = GetTransform();
    // The coins become children of the bar, so both ends of the flight are converted to its local
    // space.
    const engine::Vector3 start = bar->InverseTransformPoint(_startPos->Position());
    const engine::Vector3 end = bar->InverseTransformPoint(_goldIcon->GetTransform()->Position());

    // At least one coin flies, which also keeps the division below from dividing by zero. If
    // GoldPerCoin were 10 and MaxCoinCount 8, 35 gold would give 3 coins of 11 each, with 2 left
    // over for the last.
    const int count = std::clamp(targetCount / GoldPerCoin, 1, MaxCoinCount);
    const int one = targetCount / count;

    // What the coins share: the count shown so far and how many have landed.
    struct Flight {
        int finalGold = 0;
        int shown = 0;
        int landed = 0;
    };
    auto flight = std::make_shared<Flight>();
    flight->finalGold = BagGold();
    // With 135 in the bag after that reward of 35, the count starts from 100 and the landings show
    // 111, 122 and then 135.
    flight->shown = flight->finalGold - targetCount;

    std::vector<engine::Task<>> flights;
    flights.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Node* coin = engine::Node::Instantiate(*_coinTemplate, GetNode());
        coin->SetActive(true);
        engine::Transform* coinTransform = coin->GetTransform();
        coinTransform->SetLocalScale({CoinScale, CoinScale, CoinScale});
        coinTransform->SetLocalPosition(start);

        engine::tween::TweenSequence sequence = engine::tween::Sequence();
        _starAnimationList.push_back(sequence);
        engine::Ptr<engine::Node> coinNode = coin;
        // Coin i waits i intervals, so the coins leave one after another.
        sequence.AppendInterval(static_cast<float>(i) * CoinInterval);
        sequence.AppendCallback([coinNode] {
            if (engine::Node* node = coinNode.TryGet()) node->SetActive(true);
        });

        // The control point lies halfway across, shifted at random, at the height of the end, so
        // the coins take different curves.
        const engine::Vector3 control{
            start.x + (end.x - start.x) * 0.5f + engine::Random::Range(-MaxCurveOffset, MaxCurveOffset), end.y, 0};
        const float duration = engine::Random::Range(MinFlightDuration, MaxFlightDuration);
        engine::Ptr<engine::ui::RichText> label = _goldText;
        auto move = TweenExtend::DOLocalBezier(coinTransform, duration, start, control, end);
        move.SetEase(engine::tween::Ease::InQuad).OnComplete([coinNode, label, flight, one, count] {
            engine::ui::RichText* text = label.TryGet();
            if (coinNode.IsNull() || !text) return;
            engine::Object::Destroy(coinNode.Get());
            flight->shown += one;
            // Flight times are random, so coins can land out of order; the last is found by
            // counting landings, and it shows the exact total, remainder included.
            const bool last = ++flight->landed == count;
            text->SetText(std::to_string(last ? flight->finalGold : flight->shown));
        });
        sequence.Append(move);
        flights.push_back(sequence.AsTask());
    }
    // The caller resumes once the sequences of all the coins have ended.
    co_await engine::WhenAll(std::move(flights));
}

void TitleBarLayer::Register(engine::Registration<TitleBarLayer>& r) {
    r.Base<Tolmar::Layer::LayerContent>();
    r.Field("_goldText", &TitleBarLayer::_goldText);
    r.Field("_goldIcon", &TitleBarLayer::_goldIcon);
    r.Field("_startPos", &TitleBarLayer::_startPos);
    r.Field("_coinTemplate", &TitleBarLayer::_coinTemplate);
}

ENGINE_REGISTER_COMPONENT(TitleBarLayer);

}  // namespace App::UI
