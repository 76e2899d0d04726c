#pragma once
// Scripted input: timed pointer, wheel and key events replayed into Input, for tests and `--script FILE`.
//
// The text format, one event a line; "#" starts a comment, blank lines are skipped:
//
//   WHEN ACTION ARGUMENTS
//
//   WHEN     seconds since the replay started ("1.5" or "1.5s"), or a frame number after it ("90f": the 90th
//            frame stepped after Play). An event is fed in the first frame at or after its time, and never
//            before the event on the line above it, so lines replay in file order.
//   ACTION   down ID X Y     a pointer goes down         move ID X Y    it moves
//            up ID X Y       it is lifted                cancel ID      it is cancelled
//            tap ID X Y      down, and up one frame later
//            hover X Y       the mouse cursor moves without a press
//            wheel X Y N     N notches of the mouse wheel at X Y (positive: away from the user, zooms in)
//            key back        the back action (Escape)
//   ID       a pointer identifier (an integer; touches are usually 0, 1, ...; the mouse is -1)
//   X Y      screen pixels from the top-left corner, y down, as in a screenshot
//
//   # tap the play button, then pinch
//   0.5   tap  0 540 1500
//   60f   down 0 400 900
//   60f   down 1 680 900
//   1.2s  move 1 800 900
//   1.4   up   1 800 900
//   1.4   up   0 400 900

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::input {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    enum class Action { Down, Move, Up, Cancel, Tap, Hover, Wheel, Back };
    bool inFrames = false;  // `at` counts frames, not seconds
    double at = 0;
    Action action = Action::Down;
    int pointerId = 0;
    Vector2 position;  // as written: from the top-left, y down
    float notches = 0;
    int line = 0;
};

class InputScript {
public:
    // Throws ScriptError "SOURCE:LINE: what is wrong".
    static InputScript Parse(std::string_view text, const std::string& source = "script");
    // Reads and parses a file; ScriptError when it cannot be read or parsed.
    static InputScript Load(const std::filesystem::path& path);

    const std::vector<ScriptEvent>& Events() const { return events_; }

    // Starts replaying from the next frame, replacing a script that is still playing.
    void Play() const;
    static bool Playing();
    static void Stop();

private:
    std::vector<ScriptEvent> events_;
};

}  // namespace engine::input
