#pragma once
// ApplicationInitializer: the component on a node of the start scene that starts the game. Before its first
// frame it sets the process-wide settings, opens the content, creates the loading layer, shows the start
// loading screen and hands over to ApplicationLoader.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/task/task.h"

namespace App::Loading {

class ApplicationInitializer : public engine::Component {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr const char* DefaultCulture = "en-US";
    // The packaged catalogue, a built-in resource.
    static constexpr const char* LocalVersionFilePath = "assetpack/vc";
    static constexpr const char* StartLoadingPath = "ui/loading/StartLoading";

    // Settings, content, the loading layer and its screen, then the loader. Nobody awaits it: a failure
    // ends the start-up there.
    engine::Task<> StartAsync();

    // The content password the scene carries.
    const std::string& AssetBundleCode() const { return _assetBundleCode; }
    // A fixed seed for the random generator instead of the clock, so a run can be repeated (--seed).
    void SetRandomSeed(std::optional<uint64_t> seed) { _randomSeed = seed; }

    // The tick count of the current local time (100-nanosecond units since 0001-01-01), low 32 bits.
    static uint32_t LocalTimeTicksLow32();

    static void Register(engine::Registration<ApplicationInitializer>& r);

protected:
    void Start() override;

private:
    std::string _assetBundleCode;
    std::optional<uint64_t> _randomSeed;
};

}  // namespace App::Loading
