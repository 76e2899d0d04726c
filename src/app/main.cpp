#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/command_line.h"
#include "app/level_start.h"
#include "app/save_soak.h"
#include "app/screen_recorder.h"
#include "app/start_scene.h"
#include "app/startup_printer.h"
#include "app/window_runner.h"
#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/memory.h"
#include "engine/platform/paths.h"
#include "engine/task/main_thread.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_download.h"
#include "services/ad_test_provider.h"
#include "services/desktop_consent_plugin.h"
#include "startup/application_initializer.h"

namespace {

// A headless run without a frame count ends this long after the main screen has shown (its opening
// animations settle), or, when the main screen never comes, after the longest start-up worth waiting for.
constexpr int64_t kSettleFrames = 30;
constexpr int64_t kStartupFrameLimit = 600;
constexpr const char* LogFileName = "findscape.log";
// The same for a level started with --level: its download and build, counted from the main screen.
constexpr int64_t kLevelFrameLimit = 1200;

// Where server-only content comes from: the URL given, or the tree the build writes beside the program,
// read straight from the disk, so playing needs no server process.
std::string ContentServer(const app::Options& options) {
    return options.contentServer.empty() ? app::BuiltContentServerUrl() : options.contentServer;
}

// One run of the game: its printers, its bot and the runner's callbacks, which refer to them.
struct Session {
    explicit Session(const app::Options& options)
        : options(options), printer(std::cout), levelStart(std::cout, options.level.value_or(0)), soak(std::cout) {}

    int Run();
    // What the process ends with, once the runner has ended with `code`.
    int Finish(int code);

    app::Options options;
    std::shared_ptr<engine::Template> startScene;
    std::optional<engine::input::InputScript> script;
    app::StartupPrinter printer;
    app::LevelStart levelStart;
    app::SaveSoak soak;
    std::optional<app::ScreenRecorder> recorder;
    std::optional<app::AutoplayBot> bot;
    app::RunOptions run;
};

int Session::Run() {
    if (!options.screenshots.empty()) recorder.emplace(std::cout, options.screenshots);
    if (options.autoplay) {
        app::AutoplaySettings settings;
        settings.levels = options.levels;
        settings.seed = options.seed.value_or(1);
        bot.emplace(std::cout, settings);
    }
    run.width = options.width;
    run.height = options.height;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    if (recorder) run.drawFrame = [this] { return recorder->DrawFrame(); };
    run.setup = [this] {
        engine::input::Input::Install();
        if (script) script->Play();
        try {
            engine::Node* scene = app::InstantiateStartScene(*startScene);
            printer.Attach();
            Tolmar::ABM::AssetBundleManager::Instance()->SetupRemote(ContentServer(options));
            levelStart.Attach();
            if (options.saveSoak) {
                engine::Engine::Get().AddHook(engine::FramePhase::FrameUpdate, [this] {
                    if (printer.MainScreenFrame()) soak.Step();
                });
            }
            if (bot) bot->Attach();
            if (recorder) recorder->Attach();
            if (auto* initializer = scene->GetComponentInChildren<App::Loading::ApplicationInitializer>()) {
                if (options.seed) initializer->SetRandomSeed(*options.seed);
            }
        } catch (const std::exception& error) {
            printer.Fail(error.what());
        }
    };
    if (bot && options.headless && !options.frames) {
        run.finished = [this] {
            if (printer.Failed() || bot->Done()) return true;
            return !printer.MainScreenFrame() && engine::Time::FrameCount() >= kStartupFrameLimit;
        };
    } else if (options.headless && !options.frames) {
        run.finished = [this] {
            if (printer.Failed()) return true;
            const int64_t frame = engine::Time::FrameCount();
            auto shown = printer.MainScreenFrame();
            if (!shown) return frame >= kStartupFrameLimit;
            if (!options.level || levelStart.Failed()) return frame >= *shown + kSettleFrames;
            if (auto announced = levelStart.AnnouncedFrame()) return frame >= *announced + kSettleFrames;
            return frame >= *shown + kLevelFrameLimit;
        };
    }
    // The loading screen's frames run as fast as their work, and so do a level's until it is announced; the
    // rest are paced, a level's download too (it waits on the network and on the player, not on work).
    run.paced = [this] {
        if (printer.Failed()) return true;
        if (!printer.MainScreenFrame()) return false;
        const App::GamePlay::Game* game = App::GamePlay::GameManager::Instance()->Game();
        return !game || game->Announced() || App::GamePlay::LevelDownload::Running();
    };
    run.presented = [this] {
        printer.FramePresented();
        levelStart.FramePresented();
    };
    run.ended = [this](int code) { return Finish(code); };
    // Headless frames wait for the loads in flight, so a run takes the same frames on any machine.
    if (options.headless) engine::MainThread::SetWaitForBackgroundWork(true);
    return options.headless ? app::RunHeadless(run) : app::RunWindow(run);
}

int Session::Finish(int code) {
    if (bot) bot->Finish();
    if (printer.Failed()) {
        std::cerr << "findscape: " << (printer.FailedDuringStartUp() ? "the start-up failed: " : "the game failed: ")
                  << printer.FirstFailure() << "\n";
        return 1;
    }
    // The game went on in memory, but a run must not end as a success over progress that was not saved.
    if (!printer.FirstSaveFailure().empty()) {
        std::cerr << "findscape: progress could not be saved: " << printer.FirstSaveFailure() << "\n";
        return 1;
    }
    if (run.finished && !printer.MainScreenFrame()) {
        std::cerr << "findscape: the main screen did not open within " << kStartupFrameLimit << " frames\n";
        return 1;
    }
    if (options.level && (levelStart.Failed() || (run.finished && !levelStart.AnnouncedFrame()))) {
        std::cerr << "findscape: level " << *options.level << " did not load\n";
        return 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    engine::platform::KeepLargeBlocksMapped();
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
    // Warnings and errors always reach this file, whatever the game does with its log switch.
    engine::Debug::SetLogFile(engine::platform::Paths::WritableFolder() / LogFileName);
    if (!options.ads.empty()) App::SDK::TestAdProvider::SetFillOverride(App::SDK::ParseTestAdFill(options.ads));
    if (!options.consent.empty()) App::SDK::DesktopConsentPlugin::SetAnswerSetting(options.consent);
    App::SDK::DesktopConsentPlugin::SetAskWithPopup(!options.headless);

    // Everything the run's callbacks reach lives on the heap: in the browser the frame loop outlives main.
    static Session* const session = new Session(options);
    try {
        session->startScene = app::LoadStartScene();
        if (!options.script.empty()) session->script = engine::input::InputScript::Load(options.script);
    } catch (const std::exception& error) {
        std::cerr << "findscape: " << error.what() << "\n";
        return 1;
    }
    return session->Run();
}
