// The screens as the surface renderer draws them at the reference resolution.
#include <gtest/gtest.h>

#include "data/db.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "engine/render/surface_renderer.h"
#include "layers/layer_tag.h"
#include "screen_fixture.h"
#include "screen_reference.h"
#include "screens/game_quit_layer.h"
#include "screens/pause_layer.h"
#include "screens/title_bar_layer.h"

namespace screens_test {
namespace {

using App::UI::LayerTag;

class ScreenshotTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::render::SetRenderer(std::make_unique<engine::render::SurfaceRenderer>());
    }
    // The cast holds only between SetUp and TearDown, while the surface renderer is installed. The
    // result refers to the renderer's own target, so it must not be kept beyond the test.
    static const engine::render::Bitmap& Frame() {
        return static_cast<engine::render::SurfaceRenderer&>(*engine::render::GetRenderer()).Target();
    }
    void TearDown() override {
        // Taken out before the base teardown, the reverse of the order in SetUp.
        engine::render::SetRenderer(nullptr);
        ScreenTest::TearDown();
    }
};

TEST_F(ScreenshotTest, HomeScreenWithTitleBar) {
    App::Data::DB::Bag().ChangeItemCount(App::Data::BagItemType::Gold, 1250);
    ASSERT_NE(Open(LayerTag::Main, "ui/main/MainLayer"), nullptr);
    // The wait's result is left unused because the assertion on the instance catches a bar that
    // did not load.
    StepUntil([] { return App::UI::TitleBarLayer::Instance() != nullptr; });
    ASSERT_NE(App::UI::TitleBarLayer::Instance(), nullptr);
    // The target holds what was last drawn, so frames have to run after the bar appears for it to
    // be in the picture.
    Step(2);
    ExpectMatchesReference(Frame(), "home_screen");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Written for looking at only: the main screen beneath is the home screen's picture dimmed.
TEST_F(ScreenshotTest, PauseAndQuitPopups) {
    ASSERT_NE(Open(LayerTag::Main, "ui/main/MainLayer"), nullptr);
    // The home screen brings the bar up through a load of its own. Hide does nothing before the
    // first show, so hiding without this wait could leave the bar to turn up later in the
    // pictures.
    ASSERT_TRUE(StepUntil([] { return App::UI::TitleBarLayer::Instance() != nullptr; }));
    App::UI::TitleBarLayer::Hide();  // as during play
    auto* pause = dynamic_cast<App::UI::PauseLayer*>(Open(LayerTag::Popup, "ui/gameplay/PauseLayer"));
    ASSERT_NE(pause, nullptr);
    Step(15);  // the opening animation
    WriteFrame(Frame(), "pause_popup");
    // Calls the handler directly; the taps themselves are covered by the pop-up tests.
    pause->OnClickHome();
    ASSERT_TRUE(StepUntil([this] { return dynamic_cast<App::UI::GameQuitLayer*>(Current(LayerTag::Popup)); }));
    Step(2);
    WriteFrame(Frame(), "quit_popup");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace screens_test
