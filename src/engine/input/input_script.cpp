/*
 * Turns script text into a list of timed events and replays them into Input frame by frame.
 * Parsing is strict and complete before anything plays: the first bad line throws, so a script
 * that exists has only well-formed events. Replay state sits in one process-wide Player, which
 * Play fills and Step, hooked into the frame, consumes in file order. Positions stay as written
 * until an event is fed, when they are flipped to y up.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"

namespace engine::input {

namespace {

using Action = ScriptEvent::Action;

// Splits on any whitespace, so the carriage return of a CRLF line vanishes here along with tabs
// and repeated spaces.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a number: "1.5x" stops short of the end and fails, as does an empty
// string. from_chars accepts "inf" and "nan", which the finite check turns away.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Takes negative numbers such as the mouse's -1; trailing characters or a value too large for int
// make it fail.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

struct Player {
    std::vector<ScriptEvent> events;
    // Index of the first event not yet fed; everything before it has already gone to Input.
    size_t next = 0;
    // Frame and time at the moment of Play; event times are measured from these two.
    int64_t startFrame = 0;
    double startTime = 0;
    bool playing = false;
    std::vector<ScriptEvent> tapsToLift;  // taps whose up goes out in the next frame
    bool hooked = false;
};

Player& GetPlayer() {
    static auto* player = new Player();  // never destroyed: the engine's hooks reach it at exit
    return *player;
}

// Scripts count y down from the top, Input counts it up from the bottom: on a screen 1920 high, a
// written y of 1500 becomes 420. The height is read at each feed, not when the script is parsed.
Vector2 ToScreen(Vector2 written) {
    return {written.x, static_cast<float>(platform::Device::ScreenHeight()) - written.y};
}

void Feed(const ScriptEvent& e) {
    const Vector2 at = ToScreen(e.position);
    switch (e.action) {
        case Action::Down:
            Input::FeedPointerDown(e.pointerId, at);
            break;
        case Action::Move:
            Input::FeedPointerMove(e.pointerId, at);
            break;
        case Action::Up:
            Input::FeedPointerUp(e.pointerId, at);
            break;
        case Action::Cancel:
            Input::FeedPointerCancel(e.pointerId);
            break;
        case Action::Tap:
            Input::FeedPointerDown(e.pointerId, at);
            // Step empties this list before it feeds events, so a tap added now is lifted by the
            // following Step, not this one.
            GetPlayer().tapsToLift.push_back(e);
            break;
        case Action::Hover:
            Input::FeedMouseMove(at);
            break;
        case Action::Wheel:
            Input::FeedWheel(at, e.notches);
            break;
        case Action::Back:
            // Press and release go in together, so the key is never left held by a script.
            Input::FeedKey(KeyCode::Escape, true);
            Input::FeedKey(KeyCode::Escape, false);
            break;
    }
}

// Runs before Input::ProcessFrame in the Input phase.
void Step() {
    Player& p = GetPlayer();
    // Lifting comes before the playing check, so a tap that was the script's last event, or was
    // followed by Stop, still gets its up.
    for (const ScriptEvent& tap : p.tapsToLift) Input::FeedPointerUp(tap.pointerId, ToScreen(tap.position));
    p.tapsToLift.clear();
    if (!p.playing) return;
    const int64_t frame = Time::FrameCount() - p.startFrame;
    const double elapsed = Time::UnscaledTime() - p.startTime;
    // Several events may fall due in one frame and all go out in order. The loop stops at the
    // first that is not due, so a "1s" line below a "2s" line waits for the two seconds.
    while (p.next < p.events.size()) {
        const ScriptEvent& e = p.events[p.next];
        // With Play at frame 100, "90f" is due once the frame count reaches 190. The small
        // allowance on seconds keeps rounding in the subtraction from delaying an event by a
        // frame.
        const bool due = e.inFrames ? static_cast<double>(frame) >= e.at : elapsed + 1e-6 >= e.at;
        if (!due) break;
        Feed(e);
        ++p.next;
    }
    // Playing turns false in the same step that feeds the last event, even if a tap is still
    // waiting for its up.
    if (p.next >= p.events.size()) p.playing = false;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& source) {
    InputScript script;
    int lineNumber = 0;
    size_t start = 0;
    // The comparison includes the end of the text, so text after the last newline is still read.
    // After a final newline this gives one extra empty line, which is skipped; start then moves
    // past the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) -> ScriptError {
            return ScriptError(source + ":" + std::to_string(lineNumber) + ": " + why);
        };

        ScriptEvent e;
        e.line = lineNumber;
        std::string when = w[0];
        // The suffix picks the unit and is cut off before parsing: "90f" gives 90 frames, "1.5s"
        // and "1.5" both give 1.5 seconds. A lone "f" leaves an empty string, which fails as a
        // time.
        if (!when.empty() && (when.back() == 'f' || when.back() == 's')) {
            e.inFrames = when.back() == 'f';
            when.pop_back();
        }
        if (!ParseDouble(when, e.at) || e.at < 0)
            throw fail("'" + w[0] + "' is not a time (seconds like 1.5 or frames like 90f)");
        if (e.inFrames && std::floor(e.at) != e.at) throw fail("a frame number is whole: '" + w[0] + "'");
        if (w.size() < 2) throw fail("an action is missing after the time");

        const std::string& action = w[1];
        // Counts the words after the time and the action, so "tap" with 3 arguments needs exactly
        // 5 words. It must run before pointer and number, which index the words without checking
        // bounds.
        auto need = [&](size_t args, const char* form) {
            if (w.size() != args + 2) throw fail("'" + action + "' takes " + form);
        };
        auto number = [&](size_t index, float& out) {
            double d = 0;
            if (!ParseDouble(w[index], d)) throw fail("'" + w[index] + "' is not a number");
            // A double past a float's range would turn into infinity.
            if (std::abs(d) > std::numeric_limits<float>::max()) throw fail("'" + w[index] + "' is out of range");
            out = static_cast<float>(d);
        };
        auto pointer = [&](size_t index) {
            if (!ParseInt(w[index], e.pointerId)) throw fail("'" + w[index] + "' is not a pointer identifier");
        };
        if (action == "down" || action == "move" || action == "up" || action == "tap") {
            need(3, "a pointer identifier and X Y");
            pointer(2);
            number(3, e.position.x);
            number(4, e.position.y);
            e.action = action == "down"   ? Action::Down
                       : action == "move" ? Action::Move
                       : action == "up"   ? Action::Up
                                          : Action::Tap;
        } else if (action == "cancel") {
            need(1, "a pointer identifier");
            pointer(2);
            e.action = Action::Cancel;
        } else if (action == "hover") {
            need(2, "X Y");
            number(2, e.position.x);
            number(3, e.position.y);
            e.action = Action::Hover;
        } else if (action == "wheel") {
            need(3, "X Y and a number of notches");
            number(2, e.position.x);
            number(3, e.position.y);
            number(4, e.notches);
            e.action = Action::Wheel;
        } else if (action == "key") {
            need(1, "a key name (back)");
            if (w[2] != "back" && w[2] != "escape") throw fail("unknown key '" + w[2] + "' (back)");
            e.action = Action::Back;
        } else {
            throw fail("unknown action '" + action + "' (down, move, up, cancel, tap, hover, wheel, key)");
        }
        script.events_.push_back(e);
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
    // Binary mode passes line endings through unchanged; Words drops the carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path.string() + ": cannot be read");
    std::ostringstream text;
    // An empty file leaves this text empty, and Parse then returns a script without events.
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

void InputScript::Play() const {
    Player& p = GetPlayer();
    // Hook and reset handler are registered by the first Play only; a second registration would
    // run Step twice a frame. They stay in place afterwards, and Step does little while nothing
    // plays.
    if (!p.hooked) {
        p.hooked = true;
        Engine::Get().AddHook(frame_slot::kScriptedInput, Step);
        Engine::Get().AddResetHandler([] {
            Player& player = GetPlayer();
            player.playing = false;
            player.events.clear();
            player.tapsToLift.clear();
        });
    }
    Input::Install();
    // The events are copied, so the InputScript may be destroyed while it plays. Pending taps are
    // left alone here: one from a replaced script still gets its up in the next Step.
    p.events = events_;
    p.next = 0;
    p.startFrame = Time::FrameCount();
    p.startTime = Time::UnscaledTime();
    // An empty script never counts as playing, so code waiting for Playing() to turn false does
    // not wait a frame for it.
    p.playing = !p.events.empty();
}

bool InputScript::Playing() { return GetPlayer().playing; }
void InputScript::Stop() { GetPlayer().playing = false; }

}  // namespace engine::input
