#pragma once
// The content-update step of a loading run: it asks the content server for its content version number and,
// when the server is newer than the catalogue, queues a further loading routine. It is also a download-group
// listener that turns download progress into loading texts ("Loading..." with sizes in KB or MB).
//
//   AssetBundleUpdateProcessor processor;                  // must outlive the routines it makes
//   loadingManager->CreateLoadingProcess(std::make_unique<engine::Routine<float>>(processor.LoadVersionInfo(watch)));
//
// The server's root is a deployment setting (VersionServerConfig::SetRoot); the version file lies at
// root + "/patch/" + platform + "/" + app version + "/version.txt".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/asset_bundle_downloader.h"
#include "engine/task/routine.h"
#include "loading/load_step_watch.h"

namespace App::Loading {

class VersionServerConfig {
public:
    // The content server's root URL, an HTTPS address whose path is "/release"; empty until set.
    static const std::string& Root();
    static void SetRoot(std::string root);
    static constexpr std::string_view Platform = "android";
};

class AssetBundleUpdateProcessor : public Tolmar::ABM::IAssetBundleDownloadGroupListener {
public:
    static constexpr std::string_view VersionFileRelativePath = "assetpack/vc";
    // Seconds the step waits for the server's version number.
    static constexpr float VersionRequestSeconds = 6;
    // "version.txt" holds one number; a longer answer is refused.
    static constexpr uint64_t MaxVersionBytes = 4096;

    // Root + "/patch/" + Platform + "/" + app version + "/".
    static std::string GetUpdateServerRoot();

    // The update step: "Check update...", then the request's progress each advance until it answers or 6 s
    // of frame time pass, then 1. Offline, it ends at its first advance without a value.
    engine::Routine<float> LoadVersionInfo(LoadStepWatch& watch);
    // Yields 0, then 1.
    static engine::Routine<float> CheckUpdate();

    // The announcement of a download of `totalSize` bytes: gives the permission at once.
    void OnUpdateNeeded(uint64_t totalSize);
    void OnDownloadProgress(uint64_t downloadedSize, uint64_t totalSize) override;
    void OnDownloadFinished(bool success, uint64_t downloadedSize, uint64_t totalSize) override;
    void UpdateFinished(uint64_t totalSize);
    void UpdateFailed(uint64_t downloadedSize);

    // size / 1024 with at most two decimals and "KB" up to 10 MiB, whole MiB and "MB" above: 1536 is
    // "1.5KB", 512 ".5KB", 0 "KB", 10485761 "10MB".
    static std::string Size2String(uint64_t size);
    // Size2String(loadedSize) + "/" + Size2String(totalSize).
    static std::string GetLoadSizeInfo(uint64_t loadedSize, uint64_t totalSize);

    bool NeedUpdate() const { return _needUpdate; }
    bool UpdateSucceed() const { return _updateSucceed; }
    bool IsUpdateFinished() const { return _updateFinished; }
    float UpdateProgress() const { return _updateProgress; }
    // The server's number once read.
    std::optional<int32_t> RemoteVersion() const { return _remoteVersion; }
    // Milliseconds from the announcement to the end of the download.
    int64_t UpdateMilliseconds() const;

private:
    void StopStopwatch();

    bool _needUpdate = false;
    bool _updateSucceed = false;
    bool _updateFinished = false;
    std::optional<int32_t> _remoteVersion;
    std::chrono::steady_clock::time_point _stopwatchStart{};
    std::optional<std::chrono::steady_clock::duration> _stopwatchElapsed;
    float _updateProgress = 0;
};

}  // namespace App::Loading
