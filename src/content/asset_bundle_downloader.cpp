/*
 * Downloads asset bundles to a temporary file, checks their size and MD5, and only then renames
 * them to their save path. Downloaders share static maps keyed by MD5, so content already being
 * fetched is waited for and, if needed, copied instead of requested again. Setup must come before
 * Download and may be repeated to reuse a downloader for the next bundle. A group runs several
 * downloaders as workers that draw from one list through a shared index, then reports the totals
 * to its listener.
 */
#include "content/asset_bundle_downloader.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/crypto.h"
#include "engine/platform/http/http.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"

namespace Tolmar::ABM {

namespace fs = std::filesystem;
using engine::Debug;

namespace {

// The error_code overload does not throw, so a failed removal cannot hide the failure that the
// caller is already handling.
void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// "a.bundle" becomes "a.bundle.tmp" in the same folder, which lets PutInPlace finish with a plain
// rename.
fs::path TemporaryOf(fs::path path) {
    path += ".tmp";
    return path;
}

}  // namespace

void AssetBundleDownloader::ForgetFlagsOnReset() {
    // A function-local static is initialised once, so the handler is registered a single time
    // however many downloads start. The maps are static and outlive each downloader; without the
    // handler, marks from before a reset would still steer later downloads. The limits go back to
    // their defaults too.
    static const bool registered = [] {
        engine::Engine::Get().AddResetHandler([] {
            _downloadingFlag.clear();
            _downloadResultFlag.clear();
            _downloadedPath.clear();
            _inFlightProgress.clear();
            _lastProblem.clear();
            _limits = {};
        });
        return true;
    }();
    (void)registered;
}

void AssetBundleDownloader::Setup(AssetBundleInfo info, std::string url, fs::path savePath) {
    _assetBundleInfo = std::move(info);
    _hasInfo = true;
    _url = std::move(url);
    _savePath = std::move(savePath);
    // A reused downloader must not carry the last bundle's progress into DownloadedSize of the
    // next one.
    _progress = 0;
    _problem = DownloadProblem::None;
}

uint32_t AssetBundleDownloader::DownloadedSize() const {
    if (!_hasInfo) return 0;
    float fraction = _progress;
    // A waiting downloader receives no progress itself, so it shows that of the download in flight
    // for the same MD5.
    if (_waiting) {
        auto other = _inFlightProgress.find(_assetBundleInfo.MD5);
        if (other != _inFlightProgress.end()) fraction = other->second;
    }
    // The clamp keeps the cast below within the range of uint32_t. A double holds every 32-bit
    // size exactly, while a float could round sizes above 16,777,216. A fraction of 0.25 of 4000
    // bytes gives 1000.
    const double progress = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
    return static_cast<uint32_t>(progress * _assetBundleInfo.Size);
}

// Clearing the in-flight flag releases the downloaders waiting for this MD5, which then read the
// false result. Clearing _downloading keeps the InFlightMark destructor from doing this a second
// time.
void AssetBundleDownloader::Failed() {
    const std::string& md5 = _assetBundleInfo.MD5;
    _downloadingFlag[md5] = false;
    _downloadResultFlag[md5] = false;
    _inFlightProgress.erase(md5);
    _downloading = false;
}

void AssetBundleDownloader::FailWith(DownloadProblem problem) {
    _problem = problem;
    // Stored by MD5 as well, so that a downloader waiting for this content can report the same
    // reason.
    _lastProblem[_assetBundleInfo.MD5] = problem;
    Failed();
}

bool AssetBundleDownloader::HasRoom() const {
    // The nearest folder that exists: the save folder may not have been made yet.
    fs::path folder = _savePath.parent_path();
    // If "/data/a/b" is to be the save folder and only "/data" exists, the climb ends at "/data".
    // It also stops at the root, and an empty path is replaced by the current folder.
    std::error_code error;
    while (!folder.empty() && !fs::exists(folder, error) && folder != folder.root_path()) folder = folder.parent_path();
    const fs::space_info space = fs::space(folder.empty() ? fs::path(".") : folder, error);
    if (error) return true;  // a disk that cannot tell is tried: the write itself still fails safely
    // Widened to 64 bits before the addition, so a bundle size near the 32-bit limit cannot wrap.
    // A bundle of 5,000,000 bytes with a headroom of 8,388,608 needs 13,388,608.
    const uint64_t needed = uint64_t{_assetBundleInfo.Size} + _limits.freeSpaceHeadroom;
    if (space.available >= needed) return true;
    Debug::LogError("Bundle download of " + _assetBundleInfo.Name + " needs " + std::to_string(needed) +
                    " bytes free (the bundle and room for the saves) in " + folder.string() + ", which has " +
                    std::to_string(space.available));
    return false;
}

namespace {

// A body that is too large counts as damaged, because it cannot be the bundle the catalogue
// describes. Outcomes without a case of their own are reported as a missing connection.
DownloadProblem ProblemOf(const engine::platform::HttpResponse& response) {
    using engine::platform::HttpOutcome;
    switch (response.outcome) {
        case HttpOutcome::TimedOut:
            return DownloadProblem::TooSlow;
        case HttpOutcome::FileError:
            return DownloadProblem::NoSpace;
        case HttpOutcome::TooLarge:
            return DownloadProblem::Damaged;
        default:
            return DownloadProblem::NoConnection;
    }
}

}  // namespace

bool AssetBundleDownloader::IsInFlight(const std::string& md5) {
    // Looked up with find, since operator[] would add an entry for content that was merely asked
    // about.
    auto it = _downloadingFlag.find(md5);
    return it != _downloadingFlag.end() && it->second;
}

std::optional<bool> AssetBundleDownloader::LastResult(const std::string& md5) {
    auto it = _downloadResultFlag.find(md5);
    // No value means that no result is recorded for this content, which differs from a recorded
    // failure.
    if (it == _downloadResultFlag.end()) return std::nullopt;
    return it->second;
}

engine::Task<bool> AssetBundleDownloader::Download(engine::CancellationToken cancellationToken) {
    ForgetFlagsOnReset();
    if (!_hasInfo) throw std::logic_error("AssetBundleDownloader::Download before Setup");
    const std::string md5 = _assetBundleInfo.MD5;
    // Nothing is awaited between this check and the setting of the flag below, so downloads
    // running on one thread cannot both pass it for the same MD5.
    if (IsInFlight(md5)) co_return co_await WaitForOtherDownload(std::move(cancellationToken));

    _problem = DownloadProblem::None;
    if (!HasRoom()) {
        // The in-flight mark is not set yet, so the result is recorded directly and there is
        // nothing for Failed to undo.
        _lastProblem[md5] = _problem = DownloadProblem::NoSpace;
        _downloadResultFlag[md5] = false;
        co_return false;
    }
    _downloadingFlag[md5] = true;
    _inFlightProgress[md5] = 0;
    _downloading = true;
    // Whatever ends the request early (cancellation, an error) ends the in-flight mark with it; otherwise
    // every later download of this content would wait for it forever.
    struct InFlightMark {
        AssetBundleDownloader* self;
        ~InFlightMark() {
            // The regular endings have already cleared _downloading; this acts when the coroutine
            // is left while it is still set.
            if (self->_downloading) self->Failed();
        }
    } mark{this};

    const fs::path temporary = TemporaryOf(_savePath);
    engine::platform::HttpOptions options;
    // The callback holds a bare this, so the downloader must outlive the request; the group's
    // workers hold theirs by shared_ptr. The map entry serves downloaders that wait for the same
    // MD5.
    options.onProgress = [this, md5](const engine::platform::HttpProgress& progress) {
        Report(progress.Fraction());
        _inFlightProgress[md5] = progress.Fraction();
    };
    options.timeoutSeconds = _limits.deadlineSeconds;
    options.minimumBytesPerSecond = _limits.minimumBytesPerSecond;
    options.speedWindowSeconds = _limits.speedWindowSeconds;
    // The game's default content server is the built tree on this machine, read through a file URL.
    options.allowFileUrls = _url.starts_with("file://");
    // Never more than the catalogue says: a server must not fill the disk with one bundle.
    options.maxBodyBytes = std::max<uint64_t>(_assetBundleInfo.Size, 1);
    const engine::platform::HttpResponse response = co_await engine::platform::Http::DownloadToTemporaryAsync(
        _url, temporary, std::move(options), cancellationToken);
    if (!response.Succeeded()) {
        Debug::LogError("Bundle download of " + _assetBundleInfo.Name + " failed: " + response.error);
        FailWith(ProblemOf(response));
        co_return false;
    }
    // The body limit stops only a body that is too long. A short one is caught here, before the
    // whole file is read for its MD5.
    if (response.bytesReceived != _assetBundleInfo.Size) {
        Debug::LogError("Bundle download of " + _assetBundleInfo.Name + " from " + _url + " is " +
                        std::to_string(response.bytesReceived) + " bytes where the catalogue says " +
                        std::to_string(_assetBundleInfo.Size));
        RemoveQuietly(temporary);
        FailWith(DownloadProblem::Damaged);
        co_return false;
    }
    if (!VerifyDownloadedFile(temporary, md5)) {
        Debug::LogError("Bundle download of " + _assetBundleInfo.Name + " from " + _url + " does not match its MD5 " +
                        md5);
        RemoveQuietly(temporary);
        FailWith(DownloadProblem::Damaged);
        co_return false;
    }
    if (!PutInPlace(temporary)) {
        FailWith(DownloadProblem::NoSpace);
        co_return false;
    }
    // Result and path are stored before the in-flight flag falls, because a waiting downloader
    // reads both as soon as it sees the flag down.
    _inFlightProgress.erase(md5);
    _downloadResultFlag[md5] = true;
    _downloadedPath[md5] = _savePath;
    _downloadingFlag[md5] = false;
    // Must be cleared before the return, or InFlightMark would turn this success into a failure.
    _downloading = false;
    Report(1);
    co_return true;
}

engine::Task<bool> AssetBundleDownloader::WaitForOtherDownload(engine::CancellationToken cancellationToken) {
    const std::string md5 = _assetBundleInfo.MD5;
    // Named, not a temporary of the co_await: GCC 12 destroys lambda temporaries there twice.
    std::function<bool()> finished = [md5] { return !IsInFlight(md5); };
    // While set, DownloadedSize follows the other download. WaitEnd clears it on every way out,
    // exceptions included.
    _waiting = true;
    struct WaitEnd {
        bool& waiting;
        ~WaitEnd() { waiting = false; }
    } waitEnd{_waiting};
    co_await engine::WaitUntil(std::move(finished), std::move(cancellationToken));
    if (!LastResult(md5).value_or(false)) {
        auto problem = _lastProblem.find(md5);
        // The entry can be missing when the other download ended early, by cancellation for
        // example, since that path calls Failed without recording a problem.
        _problem = problem == _lastProblem.end() ? DownloadProblem::NoConnection : problem->second;
        co_return false;
    }
    // The same content under another name (identical bytes): the file must still reach this save path.
    auto source = _downloadedPath.find(md5);
    // Two bundles "a" and "b" with one MD5 have different save paths: "a" was downloaded, and "b"
    // is now copied from it. With equal paths the file is already there.
    if (source == _downloadedPath.end() || source->second == _savePath) co_return true;
    const fs::path temporary = TemporaryOf(_savePath);
    std::error_code error;
    // A failure here needs no check of its own: copy_file overwrites the error and fails itself
    // when the folder is missing.
    fs::create_directories(_savePath.parent_path(), error);
    fs::copy_file(source->second, temporary, fs::copy_options::overwrite_existing, error);
    // The copy is hashed again, as the source file may have changed since its own check.
    if (error || !VerifyDownloadedFile(temporary, md5)) {
        Debug::LogError("Bundle " + _assetBundleInfo.Name + " could not be copied from " + source->second.string() +
                        (error ? ": " + error.message() : std::string()));
        RemoveQuietly(temporary);
        co_return false;
    }
    co_return PutInPlace(temporary);
}

bool AssetBundleDownloader::PutInPlace(const fs::path& temporary) {
    // A rename over the old file replaces it at once: there is never a moment without a whole file.
    std::error_code error;
    fs::rename(temporary, _savePath, error);
    if (!error) return true;
    Debug::LogError("Bundle " + _assetBundleInfo.Name + " could not be put in place at " + _savePath.string() + ": " +
                    error.message());
    // The old file, if there was one, stays at the save path; only the new copy is dropped.
    RemoveQuietly(temporary);
    return false;
}

bool AssetBundleDownloader::VerifyDownloadedFile(const fs::path& filePath, const std::string& md5) {
    try {
        return AssetBundleInfo::SameMD5(engine::platform::Md5HexOfFile(filePath), md5);
    } catch (const std::exception&) {
        // A file that cannot be read counts as a mismatch, so callers handle it like damaged
        // content.
        return false;
    }
}

bool AssetBundleDownloader::CheckByteMd5(engine::platform::ByteView data, const std::string& md5) {
    return AssetBundleInfo::SameMD5(AssetBundleInfo::EncryptMD5(data), md5);
}

// ---- the group ----

AssetBundleDownloadGroup::AssetBundleDownloadGroup(engine::Ptr<AssetBundleManager> manager,
                                                   std::shared_ptr<IAssetBundleDownloadGroupListener> listener)
    : _manager(std::move(manager)), _listener(listener) {}

void AssetBundleDownloadGroup::AddAssetBundleInfos(const std::vector<AssetBundleInfo>& infos) {
    // Appends without removing duplicates; a bundle listed twice counts twice in the total size.
    _assetBundleInfoList.insert(_assetBundleInfoList.end(), infos.begin(), infos.end());
}

uint64_t AssetBundleDownloadGroup::CalculateTotalSize() const {
    uint64_t total = 0;
    for (const AssetBundleInfo& info : _assetBundleInfoList) total += info.Size;
    return total;
}

uint64_t AssetBundleDownloadGroup::TotalSizeDownloaded() const {
    // With 800 bytes finished and a 400-byte bundle half done, the sum is 1000.
    uint64_t total = _totalSizeDownloaded;
    // Only running downloads: a finished one's bytes are already in the total.
    for (const auto& downloader : _downloaderList) {
        if (downloader->IsDownloading() || downloader->IsWaiting()) total += downloader->DownloadedSize();
    }
    return total;
}

engine::Task<> AssetBundleDownloadGroup::Download(int downloaderCount, engine::CancellationToken cancellationToken) {
    _totalSize = CalculateTotalSize();
    _downloadingIndex = 0;
    _downloaderList.clear();
    // At least one worker and no more than there are bundles: a request for 0 gives 1, and 8
    // workers for 3 bundles give 3. An empty list gives none.
    size_t count = std::min(static_cast<size_t>(std::max(downloaderCount, 1)), _assetBundleInfoList.size());
    std::vector<engine::Task<>> workers;
    // The list is complete before the first worker's task is created, so it does not grow while
    // workers run and TotalSizeDownloaded walks it.
    for (size_t i = 0; i < count; ++i) _downloaderList.push_back(std::make_shared<AssetBundleDownloader>());
    for (const auto& downloader : _downloaderList)
        workers.push_back(SingleDownloadAsync(downloader, cancellationToken));
    co_await engine::WhenAll(std::move(workers));
    _finished = true;
    if (auto listener = Listener()) listener->OnDownloadFinished(!_failed, _totalSizeDownloaded, _totalSize);
}

engine::Task<> AssetBundleDownloadGroup::SingleDownloadAsync(std::shared_ptr<AssetBundleDownloader> downloader,
                                                             engine::CancellationToken cancellationToken) {
    while (_downloadingIndex < _assetBundleInfoList.size()) {
        // The index moves on before anything is awaited, so workers on one thread never take the
        // same entry. With two workers, entries 0 and 1 go first and whichever finishes sooner
        // takes 2.
        AssetBundleInfo info = _assetBundleInfoList[_downloadingIndex++];
        downloader->Setup(info, _manager->GetRemotePath(info), _manager->GetUpdatedPath(info));
        if (!co_await downloader->Download(cancellationToken)) {
            // Only the first failure sets the group's problem. The failing worker stops, while the
            // others go on through the list; with a single worker the remaining bundles are not
            // fetched.
            if (!_failed) _problem = downloader->Problem();
            _failed = true;
            co_return;
        }
        _totalSizeDownloaded += info.Size;
    }
}

}  // namespace Tolmar::ABM
