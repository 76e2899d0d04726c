#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/start_scene.h"
#include "app/startup_printer.h"
#include "app/window_runner.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/task/main_thread.h"
#include "startup/application_initializer.h"

namespace {

// A headless run without a frame count ends this long after the main screen has shown (its opening
// animations settle), or, when the main screen never comes, after the longest start-up worth waiting for.
constexpr int64_t kSettleFrames = 30;
constexpr int64_t kStartupFrameLimit = 600;

}  // namespace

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
    if (!options.contentDir.empty()) engine::platform::Paths::SetPackagedFolder(options.contentDir);
    if (!options.dataDir.empty()) engine::platform::Paths::SetWritableFolder(options.dataDir);

    std::shared_ptr<engine::Template> startScene;
    std::optional<engine::input::InputScript> script;
    try {
        startScene = app::LoadStartScene();
        if (!options.script.empty()) script = engine::input::InputScript::Load(options.script);
    } catch (const std::exception& error) {
        std::cerr << "findscape: " << error.what() << "\n";
        return 1;
    }

    app::StartupPrinter printer(std::cout);
    app::RunOptions run;
    run.width = options.width;
    run.height = options.height;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.setup = [&] {
        engine::input::Input::Install();
        if (script) script->Play();
        try {
            engine::Node* scene = app::InstantiateStartScene(*startScene);
            printer.Attach();
            if (auto* initializer = scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()) {
                if (options.seed) initializer->SetRandomSeed(*options.seed);
            }
        } catch (const std::exception& error) {
            printer.Fail(error.what());
        }
    };
    if (options.headless && !options.frames) {
        run.finished = [&] {
            if (printer.Failed()) return true;
            if (auto shown = printer.MainScreenFrame()) return engine::Time::FrameCount() >= *shown + kSettleFrames;
            return engine::Time::FrameCount() >= kStartupFrameLimit;
        };
    }
    // The loading screen's frames run as fast as their work; the main screen's are paced.
    run.paced = [&] { return printer.MainScreenFrame() || printer.Failed(); };
    run.presented = [&] { printer.FramePresented(); };
    // Headless frames wait for the loads in flight, so a run takes the same frames on any machine.
    if (options.headless) engine::MainThread::SetWaitForBackgroundWork(true);
    const int code = options.headless ? app::RunHeadless(run) : app::RunWindow(run);
    if (printer.Failed()) return 1;
    if (run.finished && !printer.MainScreenFrame()) {
        std::cerr << "findscape: the main screen did not open within " << kStartupFrameLimit << " frames\n";
        return 1;
    }
    return code;
}
