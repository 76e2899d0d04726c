// The pause and quit pop-ups on the pop-up layer, driven through their buttons as a player taps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "layers/layer_controller.h"
#include "layers/layer_tag.h"
#include "screen_fixture.h"
#include "screens/game_quit_layer.h"
#include "screens/pause_layer.h"

namespace screens_test {
namespace {

using App::UI::GameQuitLayer;
using App::UI::LayerTag;
using App::UI::PauseLayer;
using engine::Ptr;
using Tolmar::Layer::LayerContent;

class PopupTest : public ScreenTest {
protected:
    // Returns null when the load failed or the content is of another type, so callers assert on
    // the result before using it.
    PauseLayer* OpenPause() {
        auto* pause = dynamic_cast<PauseLayer*>(Open(LayerTag::Popup, "ui/gameplay/PauseLayer"));
        Step(20);  // the opening animation
        return pause;
    }
    // Taps the button at `path` of the screen and lets the screens load, open and close.
    void TapButton(LayerContent& screen, const std::string& path) {
        // A failed ASSERT returns from this helper only, and the calling test carries on. It also
        // needs a void function, which is why nothing is handed back.
        engine::Node* node = screen.GetNode()->FindChild(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_NE(node->GetComponent<engine::ui::Button>(), nullptr) << path;
        Tap(*node);
        // These steps come on top of the ones Tap makes after the press and after the release. By
        // the time the helper returns, a closing animation started by the tap has run out.
        for (int i = 0; i < 30; ++i) Step();
    }
    GameQuitLayer* QuitOverPause(PauseLayer& pause) {
        TapButton(pause, "Panel/Home");
        // The pause is already current when the wait begins, so a test for non-null would end it
        // at once; the cast waits for the quit screen itself. A wait that runs out shows as a null
        // return.
        StepUntil([this] { return dynamic_cast<GameQuitLayer*>(Current(LayerTag::Popup)) != nullptr; });
        return dynamic_cast<GameQuitLayer*>(Current(LayerTag::Popup));
    }
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        // The cast relies on the fixture giving the Popup layer a stack controller. Names come out
        // bottom first, so the screen on show is last.
        auto* stack = dynamic_cast<Tolmar::Layer::StackLayerController*>(Manager().GetLayerController(LayerTag::Popup));
        for (const auto& content : stack->ContentStack()) names.push_back(content->GetNode()->Name());
        return names;
    }
};

// Resume and the close cross both leave the level's pause at once.
class PauseCloseTest : public PopupTest, public testing::WithParamInterface<const char*> {};

TEST_P(PauseCloseTest, ClosesThePopupWithItsAnimation) {
    PauseLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    // The raw pointer cannot tell that its object is gone, while this one reports it through
    // IsNull.
    Ptr<PauseLayer> alive = pause;
    // A plain Tap, not TapButton: the extra steps there would finish the closing animation, and
    // the check that the pop-up leaves the layer before it is destroyed would lose its meaning.
    Tap(*pause->GetNode()->FindChild(GetParam()));
    EXPECT_EQ(ContentCount(LayerTag::Popup), 0) << "off the layer at once";
    Step(20);
    EXPECT_TRUE(alive.IsNull()) << "destroyed once its closing animation ended";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Test names may not contain a slash, so substr(6) drops the six characters of "Panel/":
// "Panel/Resume" becomes "Resume". A path with another prefix would need another offset.
INSTANTIATE_TEST_SUITE_P(Buttons, PauseCloseTest, testing::Values("Panel/Resume", "Panel/Close"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

TEST_F(PopupTest, HomeAsksThroughTheQuitScreenOverThePause) {
    PauseLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    GameQuitLayer* quit = QuitOverPause(*pause);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PauseLayer", "GameQuitLayer"}));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PopupTest, ConfirmingTheQuitClosesItAndThePauseBeneath) {
    PauseLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    Ptr<PauseLayer> pauseAlive = pause;
    GameQuitLayer* quit = QuitOverPause(*pause);
    ASSERT_NE(quit, nullptr);
    Ptr<GameQuitLayer> quitAlive = quit;

    // The steps inside TapButton outlast both closings, so the two screens can be checked as
    // destroyed straight away.
    TapButton(*quit, "Panel/Quit");
    EXPECT_EQ(ContentCount(LayerTag::Popup), 0);
    EXPECT_TRUE(quitAlive.IsNull());
    EXPECT_TRUE(pauseAlive.IsNull());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Staying (or the close cross) goes back to the pause screen, which opens again.
class QuitCancelTest : public PopupTest, public testing::WithParamInterface<const char*> {};

TEST_P(QuitCancelTest, GoesBackToThePause) {
    PauseLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    GameQuitLayer* quit = QuitOverPause(*pause);
    ASSERT_NE(quit, nullptr);
    Ptr<GameQuitLayer> quitAlive = quit;

    TapButton(*quit, GetParam());
    EXPECT_TRUE(quitAlive.IsNull());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PauseLayer"}));
    // Compares addresses: the pause that comes back is the object that lay beneath, not a second
    // one loaded in its place.
    EXPECT_EQ(Current(LayerTag::Popup), pause);
    EXPECT_TRUE(pause->GetNode()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(pause->RootTrans()->LocalScale().x, 1) << "its opening replayed to the end";

    TapButton(*pause, "Panel/Resume");
    EXPECT_EQ(ContentCount(LayerTag::Popup), 0) << "and it still answers its buttons";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Buttons, QuitCancelTest, testing::Values("Panel/Stay", "Panel/Close"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

TEST_F(PopupTest, TheQuitScreenOpensOnThePopupLayerByItself) {
    // Nothing is awaited from Create, so the layer is polled. It starts empty, which makes
    // non-null enough to wait for, and the cast afterwards checks the type.
    GameQuitLayer::Create();
    StepUntil([this] { return Current(LayerTag::Popup) != nullptr; });
    EXPECT_NE(dynamic_cast<GameQuitLayer*>(Current(LayerTag::Popup)), nullptr);
}

TEST_F(PopupTest, TapsOnTheBackdropDoNothing) {
    PauseLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    Tap(engine::Vector2{40, 40});  // the lower-left corner, far from the panel
    // Gives a screen that the tap had opened or closed time to show up in the check.
    Step(20);
    EXPECT_EQ(Current(LayerTag::Popup), pause);
}

}  // namespace
}  // namespace screens_test
