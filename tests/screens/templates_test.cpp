// The four screen templates of the game's content, as packed: each instantiates without an error and carries
// its screen component with every reference its template sets.
#include <gtest/gtest.h>

#include "layers/layer_tag.h"
#include "screen_fixture.h"
#include "screens/game_quit_layer.h"
#include "screens/main_layer.h"
#include "screens/pause_layer.h"
#include "screens/title_bar_layer.h"

namespace screens_test {
namespace {

using namespace App::UI;

// Opens each screen from the packed bundles and checks the component it carries. Open already
// fails the test when a load ends in an error; the cast then shows whether the content has the
// right class, the getters whether the template's references were resolved, and the captured log
// whether anything went wrong on the way.
class TemplatesTest : public ScreenTest {};

TEST_F(TemplatesTest, MainLayer) {
    auto* main = dynamic_cast<MainLayer*>(Open(LayerTag::Main, "ui/main/MainLayer"));
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->StartLevelButton(), nullptr);
    EXPECT_NE(main->SettingButton(), nullptr);
    EXPECT_NE(main->LevelText(), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TemplatesTest, TitleBarLayer) {
    // The fixture creates only the main and pop-up layers, so this open has to work without a
    // CreateLayer call for the title bar.
    auto* bar = dynamic_cast<TitleBarLayer*>(Open(LayerTag::TitleBar, "ui/common/TitleBarLayer"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetNode()->FindChild("Coin")->ActiveSelf()) << "the coin is a template, never shown";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TemplatesTest, PauseLayer) {
    auto* pause = dynamic_cast<PauseLayer*>(Open(LayerTag::Popup, "ui/gameplay/PauseLayer"));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->ImageMask(), nullptr);
    // Fatal, unlike a plain EXPECT, because the next check reads through the pointer.
    ASSERT_NE(pause->RootTrans(), nullptr);
    EXPECT_EQ(pause->RootTrans()->GetNode()->Name(), "Panel") << "the panel is what the opening scales";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TemplatesTest, GameQuitLayer) {
    // Like the pause screen, this one lies in the enciphered bundle, so opening it also needs the
    // password to match.
    EXPECT_NE(dynamic_cast<GameQuitLayer*>(Open(LayerTag::Popup, "ui/gameplay/GameQuitLayer")), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace screens_test
