#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/core_demo.h"
#include "engine/core/log.h"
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
    if (!options.headless) {
        std::cout << "The game window comes with the renderer; running the headless demo of the engine core.\n";
    }
    return app::RunCoreDemo(std::cout, options.frames);
}
