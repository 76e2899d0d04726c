#pragma once
// ApplicationLoader: the six start-up steps, run one advance per frame by the loading manager, and the
// finish action that opens the main screen and closes the loading screen.
//
//   step                     loading text         yields, one value per frame
//   InitSDKs                 -                    0.2, 0.6, 0.8, 1.0 (nothing once the SDKs are up)
//   LoadPreloadAssetBundles  -                    0.3 while the preload bundles and the language load, then 1.0
//   InitDataCenter           "Initialize..."      1.0
//   LoadConfig               "Load config..."     0.3 while the configuration loads, then 1.0; 0.3 for good
//                                                 when a configuration class could not be read
//   InitManagers             "Load resource..."   1.0
//   PostProcessData          "Completed..."       1.0
//
// Each step is timed under its own name by the run's LoadStepWatch; the step is closed when the routine
// ends, is disposed or fails.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/routine.h"
#include "engine/task/task.h"
#include "loading/load_step_watch.h"
#include "loading/loading_manager.h"
#include "localisation/language_keys.h"

namespace App::SDK {
class IronSourceAdapter;
}

namespace App::Loading {

class ApplicationLoader {
public:
    ApplicationLoader() = delete;

    static constexpr const char* MainLayerPath = "ui/main/MainLayer";
    static constexpr const char* ShadersBundle = "res/shaders";
    static constexpr const char* TmpShadersBundle = "ui/tmp_shaders";
    // Every catalogue bundle whose name holds this is preloaded.
    static constexpr const char* ConfigBundleMark = "config";

    static constexpr const char* InfoInitialize = "Initialize...";
    static constexpr const char* InfoLoadConfig = "Load config...";
    static constexpr const char* InfoLoadResource = "Load resource...";
    static constexpr const char* InfoCompleted = "Completed...";
    // {0}: why the data folder cannot be written.
    static constexpr const char* InfoStorageProblem = "Progress cannot be saved: {0}";
    // The configuration could not be read (the log and the failure name the bundles); the start-up stops on it.
    static constexpr const char* InfoConfigProblem = "Damaged data. Please reinstall.";
    // Their keys in the language tables; the texts above are the English ones, used until a table loads.
    static constexpr const char* InfoKeyInitialize = Language::Keys::LoadingInitialize;
    static constexpr const char* InfoKeyLoadConfig = Language::Keys::LoadingLoadConfig;
    static constexpr const char* InfoKeyLoadResource = Language::Keys::LoadingLoadResource;
    static constexpr const char* InfoKeyCompleted = Language::Keys::LoadingCompleted;
    static constexpr const char* InfoKeyStorageProblem = Language::Keys::LoadingStorageProblem;
    static constexpr const char* InfoKeyConfigProblem = Language::Keys::LoadingConfigProblem;

    // Creates the run's LoadStepWatch and the loading processor over GetLoaders, and sets its finish action:
    // stop the watch, open the main screen on layer 33 without waiting, close the loading screen of layer 50.
    static void StartLoading();
    // The six steps in order, all made at once; each body runs only when the processor first advances it.
    static std::vector<StepRoutine> GetLoaders(std::shared_ptr<LoadStepWatch> watch);

    static engine::Routine<float> InitSDKs(std::shared_ptr<LoadStepWatch> watch);
    static engine::Routine<float> LoadPreloadAssetBundles(std::shared_ptr<LoadStepWatch> watch);
    static engine::Routine<float> InitDataCenter(std::shared_ptr<LoadStepWatch> watch);
    static engine::Routine<float> LoadConfig(std::shared_ptr<LoadStepWatch> watch);
    static engine::Routine<float> InitManagers(std::shared_ptr<LoadStepWatch> watch);
    static engine::Routine<float> PostProcessData(std::shared_ptr<LoadStepWatch> watch);

    // Layers 33, 35 and 38 with stack controllers, then 42 and 45 with default controllers.
    static void InitLayers();
    // "res/shaders", "ui/tmp_shaders", then every catalogue name holding "config", in catalogue order.
    static std::vector<std::string> GetPreloadBundles();
    // Loads the preload bundles as persistent, one after another.
    static engine::Task<> LoadPreloadAssetBundlesAsync();

    // Set by the first run of InitSDKs; later runs of that step skip all of its work.
    static bool SdkInitialized() { return _sdkInitialized; }
    static void SetSdkInitialized(bool initialized) { _sdkInitialized = initialized; }
    // Whether the consent check has answered (nothing waits for it).
    static bool ConsentAnswered() { return _consentAnswered; }

    // Hears every step's timing (name, milliseconds since the run began, milliseconds of the step); the
    // start-up itself does nothing with them. None by default.
    static void SetStepTimingListener(LoadStepWatch::StepCallback listener) {
        _stepTimingListener = std::move(listener);
    }

    // Hears each failure of the start-up: a step that raised, a preload or configuration task that faulted,
    // a data folder that cannot be written, a main screen that did not open (what failed, and why). The
    // start-up goes on as before; a headless run uses it to exit non-zero. None by default.
    using FailureListener = std::function<void(const std::string& what, const std::string& cause)>;
    static void SetFailureListener(FailureListener listener) { _failureListener = std::move(listener); }
    static void ReportFailure(const std::string& what, const std::string& cause);

    // Shown on the loading screen this many frames when progress cannot be saved, before the start-up goes on.
    static constexpr int StorageWarningFrames = 180;

private:
    static inline bool _sdkInitialized = false;
    static inline bool _consentAnswered = false;
    static inline std::shared_ptr<App::SDK::IronSourceAdapter> _adAdapter;
    static inline LoadStepWatch::StepCallback _stepTimingListener;
    static inline FailureListener _failureListener;
};

}  // namespace App::Loading
