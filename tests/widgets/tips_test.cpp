// The toast, the floating message and the waiting overlay on the game's content.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game_ui_fixture.h"
#include "layers/layer_tag.h"
#include "localisation/language_extend.h"
#include "services/ad_manager.h"
#include "widgets/message_tip.h"
#include "widgets/tip_layer.h"
#include "widgets/wait_loading.h"

namespace widgets_test {
namespace {

using App::UI::MessageTip;
using App::UI::TipLayer;
using App::UI::WaitLoading;

class TipsTest : public GameUiTest {
protected:
    static std::string TipText() { return TipLayer::Instance()->TextContent()->GetText(); }
    static bool TipShown() { return TipLayer::Instance() && TipLayer::Instance()->GetNode()->ActiveInHierarchy(); }
};

TEST_F(TipsTest, TwoTipsBeforeTheFirstLoadShowOnlyTheFirst) {
    TipLayer::Show("UI_Settings_Music");
    TipLayer::Show("UI_Settings_Sound");
    ASSERT_TRUE(StepUntil([] { return TipLayer::Instance() != nullptr; }));
    EXPECT_EQ(TipText(), "Music");
    Step(5);
    EXPECT_EQ(TipText(), "Music");
}

TEST_F(TipsTest, TheToastFadesInStaysAndClosesAfterTwoPointTwoSeconds) {
    TipLayer::Show("UI_Settings_Music");
    ASSERT_TRUE(StepUntil([] { return TipLayer::Instance() != nullptr; }));
    Step(12 + 1);  // 0.2 s in
    EXPECT_FLOAT_EQ(TipLayer::Instance()->Group()->Alpha(), 1.f);
    Step(60 * 2 - 12);  // 2.0 s in: fading out
    EXPECT_TRUE(TipShown());
    EXPECT_LT(TipLayer::Instance()->Group()->Alpha(), 1.f);
    Step(14);  // past 2.2 s
    EXPECT_FALSE(TipShown());
    ASSERT_NE(TipLayer::Instance(), nullptr) << "the toast stays loaded for the next tip";
}

TEST_F(TipsTest, ATipWhileLoadedReplacesTheTextAndShowsAgain) {
    TipLayer::Show("UI_Settings_Music");
    ASSERT_TRUE(StepUntil([] { return TipLayer::Instance() != nullptr; }));
    Step(150);
    ASSERT_FALSE(TipShown());
    TipLayer* first = TipLayer::Instance();
    TipLayer::Show("UI_Settings_Vibration");
    Step(2);
    EXPECT_EQ(TipLayer::Instance(), first);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "Vibration");
}

TEST_F(TipsTest, NoRewardedAdShowsTheNoAdTipInTheCurrentLanguage) {
    SwitchLanguage("Japanese");
    App::Ad::AdManager::Instance().SetTipShower(&TipLayer::Show);
    bool called = false;
    EXPECT_FALSE(App::Ad::AdManager::Instance().ShowRewardedAd(
        "UseHelp", [&] { called = true; }, [&] { called = true; }));
    ASSERT_TRUE(StepUntil([] { return TipLayer::Instance() != nullptr; }));
    EXPECT_EQ(TipText(), "現在視聴できる広告がありません。しばらくしてからお試しください。");
    EXPECT_FALSE(called);
    App::Ad::AdManager::Instance().SetTipShower(nullptr);
}

TEST_F(TipsTest, TheMessageShowsItsFormattedTextAndGoesAfterTwoSeconds) {
    MessageTip::Create("UI_Main_Level", Language::FormatArgs(7));
    engine::Node* canvas = Manager().RootCanvas()->GetNode();
    auto find = [canvas]() -> MessageTip* { return canvas->GetComponentInChildren<MessageTip>(true); };
    ASSERT_TRUE(StepUntil([&] { return find() != nullptr; }));
    EXPECT_EQ(find()->MessageText()->GetText(), "Level 7");
    Step(60);
    EXPECT_NE(find(), nullptr);
    Step(62);
    EXPECT_EQ(find(), nullptr);
}

TEST_F(TipsTest, WaitingWithoutADelayStaysUntilHidden) {
    auto open = WaitLoading::OpenAsync(-1);
    Finish(open);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    WaitLoading* overlay = open.Result().TryGet();
    ASSERT_NE(overlay, nullptr);
    Step(600);
    EXPECT_TRUE(overlay->GetNode()->ActiveSelf());
    WaitLoading::Hide();
    EXPECT_FALSE(overlay->GetNode()->ActiveSelf());
}

TEST_F(TipsTest, WaitingHidesAfterItsDelayAndASecondOpenRestartsTheTimer) {
    auto open = WaitLoading::OpenAsync(3);
    Finish(open);
    WaitLoading* overlay = open.Result().TryGet();
    ASSERT_NE(overlay, nullptr);
    Step(120);  // 2 s
    auto again = WaitLoading::OpenAsync(3);
    Finish(again);
    EXPECT_EQ(again.Result().TryGet(), overlay) << "loaded once, reused";
    Step(150);  // 4.5 s from the first open, 2.5 s from the second
    EXPECT_TRUE(overlay->GetNode()->ActiveSelf());
    Step(40);
    EXPECT_FALSE(overlay->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace widgets_test
