#pragma once
// The two ways findscape runs its frames:
//   - RunWindow: a resizable desktop window drawn by SDL2 (hardware-accelerated where the system allows,
//     vsync), paced to Time::TargetFrameRate (except while RunOptions::paced says not), F11 for fullscreen,
//     closing the window ends the run;
//   - RunHeadless: no window and no SDL video, exactly 1/60 s per frame and no sleeping, drawn by the surface
//     renderer when a screenshot is wanted and by the null renderer otherwise.
// Only RunWindow initialises SDL's video; nothing else in the program does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
    int width = 540, height = 960;  // the window's size (portrait), or the headless screen's, in pixels
    std::optional<int64_t> frames;  // stop after this many frames
    std::string screenshot;         // write the last frame here as PNG
    // Headless: asked before every frame; true draws it with pixels (a picture is taken of it). Unset, or
    // false, draws it with the null renderer unless `screenshot` needs every frame.
    std::function<bool()> drawFrame;
    std::string title = "Findscape";
    // Runs once the screen size and the renderer are in place, before the first frame: builds the scene.
    std::function<void()> setup;
    // Asked after every frame; true ends the run.
    std::function<bool()> finished;
    // Windowed: asked after every frame; false runs the next one at once, with no vsync wait and no pacing
    // sleep, waiting for the background loads in flight as a headless frame does, and draws it only when a
    // display period has passed since the last drawn one (the loading screen's frames cost what their step
    // costs). Unset: every frame is paced.
    std::function<bool()> paced;
    // Windowed: called after every frame the window has drawn and shown.
    std::function<void()> presented;
    // Called with the runner's exit code once the run has ended; returns the process's. The browser's runner
    // ends after main has returned, so the run's last words go here rather than after the call.
    std::function<int(int code)> ended;
};

// Returns the process exit code (through RunOptions::ended when set): 0, or 1 when the window cannot open or
// the screenshot cannot be written (said on standard error). In the browser RunWindow returns at once with 0
// and the page runs the frames; RunOptions::ended gets the code.
int RunWindow(const RunOptions& options);
// Without `frames` or `finished` it runs a single frame, so a headless run always ends. Same exit codes.
int RunHeadless(const RunOptions& options);

// Spaces the frames of a windowed run `1 / fps` seconds apart (60 per second when fps is not positive).
// With vsync at a refresh rate no faster than that, presenting already waits for the display and the pacer
// adds nothing (a sleep could only miss a refresh). A run that falls behind does not try to catch up.
class FramePacer {
public:
    explicit FramePacer(int vsyncHz = 0) : vsyncHz_(vsyncHz) {}

    // The first frame starts at `now` (seconds).
    void Start(double now) { next_ = now; }
    // Called when a frame has ended, at `now`: how long to wait before the next one starts. A frame that was
    // not shown (unchanged) did not wait for the display, so the clock paces it even under vsync.
    double WaitAfterFrame(double now, int fps, bool shown = true);

    // The duration to step the engine by, from the real time a frame took: at most a third of a second, so
    // a stall (a dragged window, a debugger) does not make animations jump.
    static float FrameDelta(double seconds);

private:
    int vsyncHz_;
    double next_ = 0;
};

}  // namespace app
