// The shared title bar: loaded once, re-attached and hidden; the gold it shows; the coin flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db.h"
#include "engine/core/random.h"
#include "layers/layer_tag.h"
#include "screen_fixture.h"
#include "screens/title_bar_layer.h"

namespace screens_test {
namespace {

using App::Data::BagItemType;
using App::Data::DB;
using App::UI::LayerTag;
using App::UI::TitleBarLayer;

class TitleBarTest : public ScreenTest {
protected:
    // Runs the show to its end and reports a failed one, but still returns the instance, which may
    // then be null.
    TitleBarLayer* ShowBar() {
        auto show = TitleBarLayer::ShowAsync();
        Finish(show);
        ExpectSucceeded(show);
        return TitleBarLayer::Instance();
    }
    static std::string Gold(TitleBarLayer& bar) {
        return bar.GetNode()->FindChild("SafeArea/Bar/Gold")->GetComponent<engine::ui::Text>()->GetText();
    }
    static int CoinCount(TitleBarLayer& bar) {
        int coins = 0;
        // Each comparison adds 0 or 1. Only children that are switched on count, so an inactive
        // child of the same name is left out.
        for (const auto& child : bar.GetNode()->Children()) coins += child->Name() == "Coin" && child->ActiveSelf();
        return coins;
    }
};

TEST_F(TitleBarTest, ShowsTheSavedGold) {
    DB::Bag().ChangeItemCount(BagItemType::Gold, 1234);
    TitleBarLayer* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Gold(*bar), "1234");
    EXPECT_EQ(Current(LayerTag::TitleBar), bar);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TitleBarTest, HideBeforeTheFirstShowDoesNothing) {
    TitleBarLayer::Hide();
    EXPECT_EQ(TitleBarLayer::Instance(), nullptr);
    // The fixture makes no title bar layer, so a controller found here could only have come from
    // Hide.
    EXPECT_EQ(Manager().GetLayerController(LayerTag::TitleBar), nullptr) << "nothing was made";
}

TEST_F(TitleBarTest, HidingKeepsTheBarAndShowingAgainReattachesIt) {
    TitleBarLayer* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    engine::Ptr<TitleBarLayer> first = bar;

    TitleBarLayer::Hide();
    // Destruction takes effect at the end of a frame, so frames must pass before the bar can be
    // said to have survived.
    Step(2);
    ASSERT_FALSE(first.IsNull()) << "hidden, not destroyed";
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
    EXPECT_EQ(TitleBarLayer::Instance(), bar);

    // Gold that came in while it was hidden shows when it comes back.
    DB::Bag().ChangeItemCount(BagItemType::Gold, 40);
    EXPECT_EQ(ShowBar(), bar);
    EXPECT_TRUE(bar->GetNode()->ActiveSelf());
    EXPECT_EQ(Gold(*bar), "40");
    EXPECT_EQ(ShowBar(), bar) << "showing a shown bar re-attaches the same one";
    EXPECT_TRUE(bar->GetNode()->ActiveSelf());
    // A second load would have put another child on the layer.
    EXPECT_EQ(Manager().GetLayer(LayerTag::TitleBar)->GetNode()->ChildCount(), 1) << "loaded once";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TitleBarTest, AShownBarDoesNotFollowTheBagSoTheCoinsCanCountUpToIt) {
    DB::Bag().ChangeItemCount(BagItemType::Gold, 100);
    TitleBarLayer* bar = ShowBar();
    // The bag now holds 120 while the label stays at 100, which leaves the coins a gap to count
    // through.
    DB::Bag().ChangeItemCount(BagItemType::Gold, 20);
    EXPECT_EQ(Gold(*bar), "100") << "the reward is granted before its coins fly";
}

// The coin flight for a reward of `reward` gold onto 500 gold.
struct FlightCase {
    int reward;
    // For a reward of 45 this is 2 with a share of 22: the first landing shows 522, and the last
    // coin brings the odd 1 as well, ending at 545.
    int coins;
    int share;  // the gold each coin adds as it lands, but the last
};

class CollectGoldTest : public TitleBarTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(CollectGoldTest, FliesOneCoinPerShareAndEndsAtTheBagsGold) {
    const FlightCase& c = GetParam();
    // A fixed seed makes the engine's random numbers repeat from run to run.
    engine::Random::InitState(7);
    DB::Bag().ChangeItemCount(BagItemType::Gold, 500);
    TitleBarLayer* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    DB::Bag().ChangeItemCount(BagItemType::Gold, c.reward);  // granted first, as the reward screens do

    auto flight = bar->PlayCollectGoldAnimationAsync(c.reward);
    // Checked before any frame is stepped: the coins and their animations are made during the call
    // itself.
    EXPECT_EQ(CoinCount(*bar), c.coins);
    EXPECT_EQ(bar->StarAnimationList().size(), static_cast<size_t>(c.coins));
    std::vector<int> shown;  // the label's values, from the first landing on
    // The frame limit ends the loop for a flight that does not finish, and the check after it then
    // reports the flight.
    for (int frame = 0; frame < 200 && !flight.IsCompleted(); ++frame) {
        Step();
        const int value = std::stoi(Gold(*bar));
        // Keeps changes only, and skips the starting 500. Coins that land in the same frame leave
        // a single entry, so the list can be shorter than the number of coins.
        if (value != 500 && (shown.empty() || shown.back() != value)) shown.push_back(value);
    }
    ExpectSucceeded(flight);
    Step();  // landed coins go at the end of the frame
    const int total = 500 + c.reward;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), total);
    // The last entry is left out because it holds the remainder and need not be a whole number of
    // shares.
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        // Integer division gives the number of coins landed, and multiplying back exposes a
        // partial share: with a share of 20, 540 gives 2 and matches, while 550 also gives 2 and
        // fails against 540.
        const int landed = (shown[i] - 500) / c.share;
        EXPECT_EQ(shown[i], 500 + landed * c.share) << "counts up by whole shares";
        EXPECT_GE(landed, 1);
        // While values are still to come at least one coin is in the air, so the count stays below
        // the total.
        EXPECT_LT(landed, c.coins);
        EXPECT_LT(shown[i], shown[i + 1]);
    }
    EXPECT_EQ(CoinCount(*bar), 0) << "every coin is gone once it landed";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// 7 and 19 fly as a single coin, 45 leaves a remainder, and 100 splits evenly into 5 coins of 20.
// 2000 flies 50 coins of 40, where shares of 20 would have taken 100 coins.
INSTANTIATE_TEST_SUITE_P(Rewards, CollectGoldTest,
                         testing::Values(FlightCase{7, 1, 7}, FlightCase{19, 1, 19}, FlightCase{45, 2, 22},
                                         FlightCase{100, 5, 20}, FlightCase{2000, 50, 40}),
                         [](const auto& info) { return "Gold" + std::to_string(info.param.reward); });

TEST_F(TitleBarTest, CoinsLeaveTheStartPointSmallAndLandOnTheIcon) {
    TitleBarLayer* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    // A reward of 7 flies exactly one coin, so the search below finds that coin and entry 0 of the
    // animation list is its flight.
    DB::Bag().ChangeItemCount(BagItemType::Gold, 7);
    auto flight = bar->PlayCollectGoldAnimationAsync(7);
    engine::Node* coin = nullptr;
    for (const auto& child : bar->GetNode()->Children()) {
        if (child->Name() == "Coin" && child->ActiveSelf()) coin = child.get();
    }
    ASSERT_NE(coin, nullptr);
    engine::Transform* t = coin->GetTransform();
    // No frame has run since the call, so the coin still has its starting size and place.
    EXPECT_EQ(t->LocalScale(), (engine::Vector3{0.6f, 0.6f, 0.6f}));
    const engine::Vector3 start = bar->GetNode()->FindChild("CoinStart")->GetTransform()->Position();
    EXPECT_NEAR(t->Position().x, start.x, 0.01f);
    EXPECT_NEAR(t->Position().y, start.y, 0.01f);

    engine::tween::TweenSequence flightOfCoin = bar->StarAnimationList()[0];
    flightOfCoin.Kill(true);  // straight to the landing
    const engine::Vector3 icon = bar->GetNode()->FindChild("SafeArea/Bar/GoldIcon")->GetTransform()->Position();
    // The landed coin is removed at the end of the frame, so its transform can still be read until
    // the Step below.
    EXPECT_NEAR(t->Position().x, icon.x, 0.01f);
    EXPECT_NEAR(t->Position().y, icon.y, 0.01f);
    EXPECT_EQ(Gold(*bar), "7");
    // With its only coin landed, the flight ends without another frame.
    EXPECT_TRUE(flight.IsCompleted());
    Step();
    EXPECT_EQ(CoinCount(*bar), 0);
}

TEST_F(TitleBarTest, DestroyingTheBarMidFlightEndsTheFlightQuietly) {
    TitleBarLayer* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    DB::Bag().ChangeItemCount(BagItemType::Gold, 100);
    auto flight = bar->PlayCollectGoldAnimationAsync(100);
    Step(10);
    engine::Object::Destroy(bar->GetNode());
    Step();
    EXPECT_TRUE(flight.IsCompleted()) << "killing the flights completes them";
    ExpectSucceeded(flight);
    EXPECT_EQ(TitleBarLayer::Instance(), nullptr);
    // Keeps frames running well past the destruction, so that a callback left over from the flight
    // would get its turn and show in the log.
    Step(120);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace screens_test
