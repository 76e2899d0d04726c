#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/core_demo.h"
#include "app/window_runner.h"
#include "engine/core/random.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "findscape: " << parsed.error << "\n\n" << app::Usage();
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (options.seed) engine::Random::InitState(*options.seed);

    app::CoreDemo demo(std::cout);
    app::RunOptions run;
    run.width = options.width;
    run.height = options.height;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.setup = [&] { demo.Start(); };
    // A headless run ends with the demo unless a frame count was asked for; a window stays until closed.
    if (options.headless && !options.frames) run.finished = [&] { return demo.Finished(); };
    return options.headless ? app::RunHeadless(run) : app::RunWindow(run);
}
