// "How to play" on the game's content: three pages, the next button turning them and closing on the last,
// the settings' help button opening it, the first run opening it once; and its look in English and Japanese.
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "game_ui_fixture.h"
#include "layers/layer_tag.h"
#include "widgets/how_to_play_layer.h"
#include "widgets/setting_layer.h"

namespace widgets_test {
namespace {

using App::UI::HowToPlayLayer;
using App::UI::LayerTag;

class HowToPlayTest : public GameUiTest {
protected:
    // Drawn, as in the game: the page view measures its laid-out viewport.
    void SetUp() override {
        GameUiTest::SetUp();
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
    }
    HowToPlayLayer* Shown() { return dynamic_cast<HowToPlayLayer*>(Current(LayerTag::Guide)); }
    HowToPlayLayer* OpenHowToPlay() {
        auto* layer = dynamic_cast<HowToPlayLayer*>(Open(LayerTag::Guide, HowToPlayLayer::ResourcePath));
        Step(30);  // the opening animation, and the page view measured at the end of its first frame
        return layer;
    }
    static std::string NextLabel(HowToPlayLayer* layer) {
        return layer->GetNode()
            ->GetTransform()
            ->Find("Panel/Next/Label")
            ->GetNode()
            ->GetComponent<engine::ui::Text>()
            ->GetText();
    }
};

TEST_F(HowToPlayTest, NextTurnsThePagesAndTheLastOneCloses) {
    HowToPlayLayer* layer = OpenHowToPlay();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->PageCount(), 3);
    EXPECT_EQ(layer->CurrentPage(), 0);
    EXPECT_EQ(NextLabel(layer), "Next");
    layer->OnClickNext();
    Step(60);
    EXPECT_EQ(layer->CurrentPage(), 1);
    layer->OnClickNext();
    Step(60);
    EXPECT_EQ(layer->CurrentPage(), 2);
    EXPECT_EQ(NextLabel(layer), "Let's play!");
    layer->OnClickNext();
    Step(30);
    EXPECT_EQ(Shown(), nullptr) << "closed on the last page";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(HowToPlayTest, TheFirstRunShowsItOnceAndTheSettingsAgain) {
    auto first = HowToPlayLayer::ShowOnFirstRunAsync();
    Finish(first);
    ASSERT_TRUE(first.Result());
    ASSERT_NE(Shown(), nullptr);
    Shown()->Close();
    Step(30);
    auto second = HowToPlayLayer::ShowOnFirstRunAsync();
    Finish(second);
    EXPECT_FALSE(second.Result()) << "remembered in the preferences";
    EXPECT_EQ(Shown(), nullptr);

    auto* settings = dynamic_cast<App::UI::Setting::SettingLayer*>(Open(LayerTag::Popup, "ui/setting/SettingLayer"));
    ASSERT_NE(settings, nullptr);
    settings->ClickHowToPlay();
    ASSERT_TRUE(StepUntil([this] { return Shown() != nullptr; }));
}

class HowToPlayScreenshotTest : public HowToPlayTest, public testing::WithParamInterface<std::string> {};

TEST_P(HowToPlayScreenshotTest, EachPage) {
    SwitchLanguage(GetParam());
    HowToPlayLayer* layer = OpenHowToPlay();
    ASSERT_NE(layer, nullptr);
    for (int page = 0; page < 3; ++page) {
        Step(2);
        ExpectMatchesReference(Frame(), "howtoplay_" + GetParam() + "_" + std::to_string(page), 40);
        layer->OnClickNext();
        Step(60);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HowToPlayScreenshotTest, testing::Values("English", "Japanese"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace widgets_test
