#pragma once
// Fetching bundle files from the content server.
//
// AssetBundleDownloader fetches one bundle file into "<save path>.tmp", checks its MD5 against the
// catalogue and only then moves it over the save path, so a failed or damaged download never replaces a good
// file. Downloads of the same content (the same MD5) never run twice at once: a second downloader waits for
// the first and takes its outcome.
//
// AssetBundleDownloadGroup fetches a list of bundles with a fixed number of downloaders that share one
// position in the list, adds up the bytes, and tells its listener how it went.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/version_config.h"
#include "engine/core/object.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace Tolmar::ABM {

class AssetBundleManager;

// What a bundle download must achieve, so a dead, hanging or dripping server ends in a failure the player is
// told about instead of a wait without end; and the free space it leaves for the saves.
struct DownloadLimits {
    double deadlineSeconds = 120;                  // the whole request, connection included
    uint64_t minimumBytesPerSecond = 2048;         // ...kept up over every window of...
    double speedWindowSeconds = 20;                // ...this many seconds
    uint64_t freeSpaceHeadroom = 8 * 1024 * 1024;  // left free beside the bundle, for the saves
};

// Why a download failed, in the terms a player is told.
enum class DownloadProblem {
    None,
    NoConnection,  // no answer, an error status or an answer cut short
    TooSlow,       // the deadline passed or the speed stayed below the minimum
    NoSpace,       // not enough free space for the bundle and the headroom, or the disk filled up
    Damaged,       // the bytes are not the catalogue's (size or MD5)
};

class AssetBundleDownloader {
public:
    // The limits every download from now on keeps (the game sets them from its constants).
    static void SetLimits(DownloadLimits limits) { _limits = limits; }
    static const DownloadLimits& Limits() { return _limits; }

    void Setup(AssetBundleInfo info, std::string url, std::filesystem::path savePath);

    // True when the file is in place and verified. Cancellation ends the task with OperationCanceled; the
    // content then counts as failed, so a later download of it starts a new request.
    engine::Task<bool> Download(engine::CancellationToken cancellationToken = {});

    // Progress of the current download, 0..1.
    void Report(float value) { _progress = value; }
    // Marks the content as no longer in flight and failed.
    void Failed();

    // The bundle being (or last) downloaded; kept after the download ends.
    const AssetBundleInfo* Info() const { return _hasInfo ? &_assetBundleInfo : nullptr; }
    // While a request of this downloader runs (not while it waits for another downloader of the same content).
    bool IsDownloading() const { return _downloading; }
    // While it waits for another downloader of the same content.
    bool IsWaiting() const { return _waiting; }
    // Progress × the bundle's size, truncated; 0 without a bundle. A downloader waiting for another one of
    // the same content tells that one's progress.
    uint32_t DownloadedSize() const;
    // Why the last download of this downloader failed; None after a success.
    DownloadProblem Problem() const { return _problem; }

    // CheckByteMd5 over the file, read back in chunks; false when it cannot be read.
    static bool VerifyDownloadedFile(const std::filesystem::path& filePath, const std::string& md5);
    // The digest of `data` equals `md5` exactly (case-sensitive).
    static bool CheckByteMd5(engine::platform::ByteView data, const std::string& md5);

    // Content flags, by MD5: in flight, and the outcome of the last finished download.
    static bool IsInFlight(const std::string& md5);
    static std::optional<bool> LastResult(const std::string& md5);

private:
    // Live for the process; Engine::Reset forgets them with everything else.
    static inline std::unordered_map<std::string, bool> _downloadingFlag;
    static inline std::unordered_map<std::string, bool> _downloadResultFlag;
    // Where the last successful download of each content was put, for a waiter with another save path.
    static inline std::unordered_map<std::string, std::filesystem::path> _downloadedPath;
    // Progress of the request in flight for each content, for the downloaders waiting on it; and why the last
    // one failed.
    static inline std::unordered_map<std::string, float> _inFlightProgress;
    static inline std::unordered_map<std::string, DownloadProblem> _lastProblem;
    static inline DownloadLimits _limits;
    static void ForgetFlagsOnReset();

    engine::Task<bool> WaitForOtherDownload(engine::CancellationToken cancellationToken);
    bool PutInPlace(const std::filesystem::path& temporary);
    // False (logged) when the save folder's disk lacks room for the bundle and the headroom.
    bool HasRoom() const;
    // Records why the download failed and marks the content failed.
    void FailWith(DownloadProblem problem);

    AssetBundleInfo _assetBundleInfo;
    bool _hasInfo = false;
    bool _downloading = false;
    bool _waiting = false;
    float _progress = 0;
    DownloadProblem _problem = DownloadProblem::None;
    std::string _url;
    std::filesystem::path _savePath;
};

class IAssetBundleDownloadGroupListener {
public:
    virtual ~IAssetBundleDownloadGroupListener() = default;
    // Called by the manager once per frame while the group is working.
    virtual void OnDownloadProgress(uint64_t downloadedSize, uint64_t totalSize) = 0;
    // Called once, when the group's download has ended.
    virtual void OnDownloadFinished(bool success, uint64_t downloadedSize, uint64_t totalSize) = 0;
};

class AssetBundleDownloadGroup {
public:
    // The listener is held weakly: one that is gone is not called.
    AssetBundleDownloadGroup(engine::Ptr<AssetBundleManager> manager,
                             std::shared_ptr<IAssetBundleDownloadGroupListener> listener);

    void AddAssetBundleInfo(AssetBundleInfo info) { _assetBundleInfoList.push_back(std::move(info)); }
    void AddAssetBundleInfos(const std::vector<AssetBundleInfo>& infos);
    uint64_t CalculateTotalSize() const;

    // Downloads the list with min(downloaderCount, list size) downloaders (at least one for a non-empty
    // list). A bundle that fails stops its downloader only; the others go on through the list.
    engine::Task<> Download(int downloaderCount, engine::CancellationToken cancellationToken = {});

    std::shared_ptr<IAssetBundleDownloadGroupListener> Listener() const { return _listener.lock(); }
    const std::vector<AssetBundleInfo>& Bundles() const { return _assetBundleInfoList; }
    size_t DownloaderCount() const { return _downloaderList.size(); }
    uint64_t TotalSize() const { return _totalSize; }
    // Bytes of the bundles done, plus what the running downloads have received.
    uint64_t TotalSizeDownloaded() const;
    bool Finished() const { return _finished; }
    bool Failed() const { return _failed; }
    bool Success() const { return _finished && !_failed; }
    // Why the first bundle that failed did; None while nothing failed.
    DownloadProblem Problem() const { return _problem; }

private:
    engine::Task<> SingleDownloadAsync(std::shared_ptr<AssetBundleDownloader> downloader,
                                       engine::CancellationToken cancellationToken);

    engine::Ptr<AssetBundleManager> _manager;
    std::vector<AssetBundleInfo> _assetBundleInfoList;
    std::vector<std::shared_ptr<AssetBundleDownloader>> _downloaderList;
    std::weak_ptr<IAssetBundleDownloadGroupListener> _listener;
    size_t _downloadingIndex = 0;
    // Totals in 64 bits: a sum of 32-bit sizes wraps past 4 GiB.
    uint64_t _totalSizeDownloaded = 0;
    uint64_t _totalSize = 0;
    bool _finished = false;
    bool _failed = false;
    DownloadProblem _problem = DownloadProblem::None;
};

}  // namespace Tolmar::ABM
