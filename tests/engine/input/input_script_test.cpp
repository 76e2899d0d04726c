// Scripted input: the text format, its errors, and replay at the right frames.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "support/engine_fixture.h"

namespace {

using engine::input::Input;
using engine::input::InputScript;
using engine::input::ScriptError;
using engine::input::ScriptEvent;
using engine::input::TouchPhase;

using test::Step;

TEST(InputScriptTest, ParsesTimesActionsAndComments) {
    const InputScript s = InputScript::Parse(
        "# a comment\n"
        "\n"
        "0.5 down 0 10 20   # trailing comment\n"
        "1.5s move 0 11.5 20\n"
        "90f up 0 11.5 20\n"
        "2 tap -1 5 6\n"
        "2 cancel 3\n"
        "3 hover 7 8\n"
        "3 wheel 7 8 -2\n"
        "4 key back\n");
    const auto& e = s.Events();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].action, ScriptEvent::Action::Down);
    EXPECT_DOUBLE_EQ(e[0].at, 0.5);
    EXPECT_FALSE(e[0].inFrames);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_DOUBLE_EQ(e[1].at, 1.5);
    EXPECT_FLOAT_EQ(e[1].position.x, 11.5f);
    EXPECT_TRUE(e[2].inFrames);
    // A frame time keeps its own unit, 90 frames, instead of being turned into 1.5 seconds.
    EXPECT_DOUBLE_EQ(e[2].at, 90);
    EXPECT_EQ(e[3].action, ScriptEvent::Action::Tap);
    EXPECT_EQ(e[3].pointerId, -1);
    EXPECT_EQ(e[4].action, ScriptEvent::Action::Cancel);
    EXPECT_EQ(e[5].action, ScriptEvent::Action::Hover);
    EXPECT_FLOAT_EQ(e[6].notches, -2);
    EXPECT_EQ(e[7].action, ScriptEvent::Action::Back);
}

TEST(InputScriptTest, ErrorsNameTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"soon down 0 1 2", "s:1: 'soon' is not a time"},
        {"\n-1 down 0 1 2", "s:2: '-1' is not a time"},
        {"1.5f down 0 1 2", "s:1: a frame number is whole"},
        {"1", "s:1: an action is missing"},
        {"1 jump 0 1 2", "s:1: unknown action 'jump'"},
        {"1 down 0 1", "s:1: 'down' takes a pointer identifier and X Y"},
        {"1 down x 1 2", "s:1: 'x' is not a pointer identifier"},
        {"1 move 0 1 y", "s:1: 'y' is not a number"},
        {"1 tap 0 1e39 5", "s:1: '1e39' is out of range"},
        {"\n\n2 hover -4e38 0", "s:3: '-4e38' is out of range"},
        {"1 wheel 0 0 1e300", "s:1: '1e300' is out of range"},
        {"1 key space", "s:1: unknown key 'space'"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text, "s");
            ADD_FAILURE() << c.text << " parsed";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(InputScriptTest, LoadOfAMissingFileIsAnError) {
    EXPECT_THROW(InputScript::Load("/nonexistent/input.txt"), ScriptError);
}

// Times count from Play, a frame being 1/60 s; coordinates are from the top-left, y down.
TEST(InputScriptTest, ReplaysEachEventInItsFrame) {
    engine::platform::Device::SetScreenSize(100, 200);
    Step(5);  // replay times are relative to Play, not to the engine's start
    InputScript::Parse("0.05 down 2 10 30\n6f move 2 12 30\n0.2 up 2 12 30\n").Play();
    Step(2);
    EXPECT_EQ(Input::TouchCount(), 0);
    Step();  // frame 3 = 0.05 s
    ASSERT_EQ(Input::TouchCount(), 1);
    // Input counts y from the bottom: 200 - 30 = 170.
    EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{10, 170}));
    Step(2);
    // Frame 5 has no event, as the move is due in frame 6.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Step();  // frame 6
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(InputScript::Playing());
    // Frames 7 to 11: the last line is still waiting, so the script counts as playing.
    Step(5);
    EXPECT_TRUE(InputScript::Playing());
    Step();  // frame 12 = 0.2 s
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Playing ends in the very frame that feeds the last event, 0.2 * 60 = 12.
    EXPECT_FALSE(InputScript::Playing());
}

TEST(InputScriptTest, ATapLiftsTheFrameAfterItsPress) {
    InputScript::Parse("0 tap 1 5 5\n").Play();
    // A time of 0 is due in the first frame after Play; the release needs a second one.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputScriptTest, ALineWaitsForTheOneAboveIt) {
    InputScript::Parse("10f down 1 5 5\n0 down 2 5 5\n").Play();
    Step(9);
    // The second line is due at once but is held behind the first, so nothing shows before frame
    // 10, which then brings both presses.
    EXPECT_EQ(Input::TouchCount(), 0);
    Step();
    EXPECT_EQ(Input::TouchCount(), 2);
}

TEST(InputScriptTest, LoadsAFile) {
    const auto path = engine::platform::Paths::WritableFolder() / "script.txt";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // Load reads it.
    std::ofstream(path) << "0 key back\n";
    InputScript::Load(path).Play();
    Step();
    EXPECT_TRUE(Input::BackPressed());
}

}  // namespace
