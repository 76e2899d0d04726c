// A button's click sound: the press effect plays its key through the audio manager, and an empty key plays
// nothing.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/core/node.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"
#include "widgets/widget_button.h"

namespace audiotest {
namespace {

bool AnySoundPlaying() {
    for (engine::AudioSource* source : AudioTest::Manager().SoundSources()) {
        if (source->IsPlaying()) return true;
    }
    return false;
}

// Clicks a widget button whose click sound is `key`, as the event system would.
void ClickButtonWithSound(const std::string& key) {
    engine::Node* canvas = engine::Node::CreateUI("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* button = engine::Template(R"({"name": "Button", "size": [100, 100], "components": [
        {"type": "Image"}, {"type": "Veltrin.UI.Widgets.Button"},
        {"type": "SelectableAudioPlayer", "_clickSound": ")" +
                                                key + R"("}]})",
                                            "test/ClickSound")
                               .Instantiate(canvas);
    engine::Engine::Get().RunFrames(1);  // the button collects its effects before its first frame
    engine::ui::PointerEventData click;
    button->GetComponent<Veltrin::UI::Widgets::Button>()->OnPointerClick(click);
}

TEST_F(AudioTest, AButtonsClickPlaysItsSound) {
    Initialize();
    ClickButtonWithSound("button_click");
    EXPECT_TRUE(AnySoundPlaying());
    EXPECT_EQ(Manager().SoundSources()[0]->Clip()->Name(), "button_click");
}

TEST_F(AudioTest, AButtonWithoutAClickSoundPlaysNothing) {
    Initialize();
    ClickButtonWithSound("");
    EXPECT_FALSE(AnySoundPlaying());
}

}  // namespace
}  // namespace audiotest
