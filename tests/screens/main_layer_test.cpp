// The home screen: the saved level on the start button, the title bar brought up with it, single touch.
#include <gtest/gtest.h>

#include "data/db.h"
#include "engine/input/input.h"
#include "layers/layer_tag.h"
#include "screen_fixture.h"
#include "screens/main_layer.h"
#include "screens/title_bar_layer.h"

namespace screens_test {
namespace {

using App::UI::LayerTag;
using App::UI::MainLayer;
using App::UI::TitleBarLayer;

// SetUp and the helpers come from ScreenTest, so each test starts with a newly built scene.
class MainLayerTest : public ScreenTest {};

TEST_F(MainLayerTest, TheStartButtonShowsTheSavedLevelEachTimeTheScreenIsEnabled) {
    App::Data::DB::User().SetLevel(12);
    auto* main = dynamic_cast<MainLayer*>(Open(LayerTag::Main, "ui/main/MainLayer"));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->LevelText(), nullptr);
    EXPECT_EQ(main->LevelText()->GetNode()->Name(), "LevelText") << "the first label under the start button";
    EXPECT_EQ(main->LevelText()->GetText(), "Level 12");

    // The screen stays open across this change, so only the data moves to 13. Switching the node
    // off and on is what makes the screen read the level again.
    App::Data::DB::User().SetLevel(13);
    EXPECT_EQ(main->LevelText()->GetText(), "Level 12") << "read when enabled, not followed";
    main->GetNode()->SetActive(false);
    main->GetNode()->SetActive(true);
    EXPECT_EQ(main->LevelText()->GetText(), "Level 13");
}

// No level is set here, so the label shows what the data holds from its own start.
TEST_F(MainLayerTest, ANewPlayerSeesLevelOne) {
    auto* main = dynamic_cast<MainLayer*>(Open(LayerTag::Main, "ui/main/MainLayer"));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->LevelText(), nullptr);
    EXPECT_EQ(main->LevelText()->GetText(), "Level 1");
}

TEST_F(MainLayerTest, ShowingTheScreenTurnsMultiTouchOffAndBringsUpTheTitleBar) {
    // The gold goes in before the screen opens, because a bar on show does not follow the bag.
    App::Data::DB::Bag().ChangeItemCount(App::Data::BagItemType::Gold, 250);
    // SetUp turned multi-touch on; without this check the later false could come from a flag that
    // was off all along.
    ASSERT_TRUE(engine::input::Input::MultiTouchEnabled());
    ASSERT_NE(Open(LayerTag::Main, "ui/main/MainLayer"), nullptr);
    EXPECT_FALSE(engine::input::Input::MultiTouchEnabled());

    ASSERT_TRUE(StepUntil([] { return TitleBarLayer::Instance() != nullptr; })) << "the bar loads in the background";
    TitleBarLayer* bar = TitleBarLayer::Instance();
    ASSERT_NE(bar, nullptr);
    // The fixture creates the Main and Popup layers only, so finding the bar here also shows that
    // its layer was made along the way.
    EXPECT_EQ(Current(LayerTag::TitleBar), bar);
    EXPECT_TRUE(bar->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(bar->GetNode()->FindChild("SafeArea/Bar/Gold")->GetComponent<engine::ui::Text>()->GetText(), "250");
    // The message is evaluated only when the expectation fails, so front() is not reached with an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MainLayerTest, TheButtonsComeFromTheTemplate) {
    auto* main = dynamic_cast<MainLayer*>(Open(LayerTag::Main, "ui/main/MainLayer"));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->StartLevelButton(), nullptr);
    ASSERT_NE(main->SettingButton(), nullptr);
    EXPECT_EQ(main->StartLevelButton()->GetNode()->Name(), "PlayButton");
    EXPECT_EQ(main->SettingButton()->GetNode()->Name(), "SettingsButton");
}

}  // namespace
}  // namespace screens_test
