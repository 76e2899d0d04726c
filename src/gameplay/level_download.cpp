/*
 * Finds which catalogue bundles a level's scene still needs on disk, fetches them, and turns a
 * failure into a choice for the player. The missing list is worked out afresh from the level
 * table, the bundle catalogue and the files present, and RunAsync passes it to DownloadAsync,
 * looping until the bundles arrive, the player cancels, or the player picks a way out.
 * PrefetchAsync takes the same list but works without the overlay, one bundle after another. Both
 * paths set the download limits from the config before they start.
 */
#include "gameplay/level_download.h"

#include <filesystem>
#include <memory>
#include <unordered_set>

#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "config/level_config_table.h"
#include "content/asset_bundle_manager.h"
#include "content/asset_ref.h"
#include "engine/core/log.h"
#include "engine/task/awaiters.h"
#include "localisation/language_keys.h"
#include "widgets/wait_loading.h"

namespace App::GamePlay {

namespace {

using App::UI::WaitLoading;
using Tolmar::ABM::AssetBundleDownloader;
using Tolmar::ABM::AssetBundleDownloadGroup;
using Tolmar::ABM::AssetBundleInfo;
using Tolmar::ABM::AssetBundleManager;
using Tolmar::ABM::DownloadProblem;

// Bundles of one level download at a time: a level needs two (its own and its scene's).
constexpr int kDownloaders = 2;
// The progress shows once the download has run this long (frames at 60 per second): a quick one only flashes
// the spinner.
constexpr int kProgressAfterFrames = 30;

std::shared_ptr<App::Config::LevelConfigTable> LevelTable() {
    return App::Config::ConfigManager::Instance().GetConfig<App::Config::LevelConfigTable>();
}

// Gives nullopt when the table, the row or its Scene is absent, so callers need no separate check
// for each.
std::optional<std::string> SceneBundleOf(int32_t levelID) {
    auto table = LevelTable();
    auto row = table ? table->GetRowData(levelID) : nullptr;
    if (!row || !row->Scene()) return std::nullopt;
    return row->Scene()->AssetBundlePath();
}

// Walks the dependencies depth first and appends a bundle after the ones it needs: if A needs B
// and B needs C, all absent, the list is C, B, A. The seen set stops a shared dependency from
// being listed twice and a circular one from recursing for ever. A name the catalogue lacks is
// passed over.
void CollectMissing(const AssetBundleManager& bundles, const std::string& name, std::unordered_set<std::string>& seen,
                    std::vector<AssetBundleInfo>& missing) {
    if (!seen.insert(name).second) return;
    auto info = bundles.BundleInfoDict().find(name);
    if (info == bundles.BundleInfoDict().end()) return;
    for (const std::string& dependency : info->second.Dependency) CollectMissing(bundles, dependency, seen, missing);
    std::error_code error;
    // Taking an error_code keeps exists from throwing; a path that cannot be examined reads as
    // absent and is listed for download.
    if (info->second.Type() != Tolmar::ABM::AssetBundleStoreType::Local &&
        !std::filesystem::exists(bundles.GetUpdatedPath(info->second), error)) {
        missing.push_back(info->second);
    }
}

// What went wrong, for the log and for whoever reports a failed load.
const char* ProblemText(DownloadProblem problem) {
    switch (problem) {
        case DownloadProblem::TooSlow:
            return "the content server was too slow (see the deadline and minimum speed in GamePlayConst)";
        case DownloadProblem::NoSpace:
            return "there is not enough free space for it and the saves";
        case DownloadProblem::Damaged:
            return "what arrived is not what the catalogue names";
        default:
            return "the content server could not be reached or refused it";
    }
}

// Bundles a prefetch is fetching now, so a second prefetch of the same level does not queue them again.
std::unordered_set<std::string>& Prefetching() {
    static std::unordered_set<std::string> names;
    return names;
}

}  // namespace

std::vector<AssetBundleInfo> LevelDownload::MissingBundles(int32_t levelID) {
    std::vector<AssetBundleInfo> missing;
    // A level without a scene yields an empty list, the same as one that is complete. The caller
    // goes on to the load, where Game::LoadGameAsync reports the absent Scene.
    auto scene = SceneBundleOf(levelID);
    if (!scene) return missing;
    std::unordered_set<std::string> seen;
    CollectMissing(*AssetBundleManager::Instance(), *scene, seen, missing);
    return missing;
}

// The highest id below levelID that has a scene and nothing to download. Rows may come in any
// order: for level 6 with rows 2, 5, 4, all complete, best goes to 2, then 5, and 4 is skipped
// before its files are looked up.
std::optional<int32_t> LevelDownload::OlderPlayableLevel(int32_t levelID) {
    auto table = LevelTable();
    if (!table) return std::nullopt;
    std::optional<int32_t> best;
    for (const auto& [id, row] : table->Rows()) {
        if (id >= levelID || (best && id <= *best) || !row || !row->Scene()) continue;
        if (MissingBundles(id).empty()) best = id;
    }
    return best;
}

void LevelDownload::ApplyLimits() {
    Tolmar::ABM::DownloadLimits limits;
    if (auto constants = App::Config::ConfigManager::Instance().GetConfig<App::Config::GamePlayConst>()) {
        limits.deadlineSeconds = constants->DownloadDeadlineSeconds();
        // Clamped before the cast, since a negative int would turn into an enormous unsigned
        // minimum.
        limits.minimumBytesPerSecond = static_cast<uint64_t>(std::max(0, constants->DownloadMinimumBytesPerSecond()));
        limits.speedWindowSeconds = constants->DownloadSpeedWindowSeconds();
        // The cast comes before the multiplication, so the kilobytes become bytes in 64 bits:
        // 4194304 KB would overflow an int.
        limits.freeSpaceHeadroom = static_cast<uint64_t>(std::max(0, constants->DownloadFreeSpaceHeadroomKB())) * 1024;
    }
    AssetBundleDownloader::SetLimits(limits);
}

// Picks the text shown to the player, while ProblemText words the same cases for the log; a new
// DownloadProblem falls to the connection message in both until it gets its own case.
const char* LevelDownload::MessageKey(DownloadProblem problem) {
    switch (problem) {
        case DownloadProblem::TooSlow:
            return Language::Keys::DownloadFailTooSlow;
        case DownloadProblem::NoSpace:
            return Language::Keys::DownloadFailNoSpace;
        case DownloadProblem::Damaged:
            return Language::Keys::DownloadFailDamaged;
        default:
            return Language::Keys::DownloadFailNoConnection;
    }
}

engine::Task<DownloadProblem> LevelDownload::DownloadAsync(std::vector<AssetBundleInfo> missing) {
    ApplyLimits();
    auto group = std::make_shared<AssetBundleDownloadGroup>(
        engine::Ptr<AssetBundleManager>(AssetBundleManager::Instance()), nullptr);
    group->AddAssetBundleInfos(missing);
    engine::CancellationTokenSource cancel;
    // The callback holds its own copy of the source, so it does not depend on this coroutine's
    // frame.
    if (WaitLoading* overlay = WaitLoading::Instance()) overlay->SetCancel([cancel]() mutable { cancel.Cancel(); });
    engine::Task<> download = group->Download(kDownloaders, cancel.Token());
    // Polls once a frame instead of awaiting the download, so progress can be shown meanwhile. The
    // overlay is looked up again after each wait because it may have come or gone. Counting starts
    // at 0, so progress first shows after the 31st wait.
    for (int frame = 0; !download.IsCompleted(); ++frame) {
        co_await engine::NextFrame();
        WaitLoading* overlay = WaitLoading::Instance();
        if (overlay && frame >= kProgressAfterFrames) {
            overlay->ShowProgress(group->TotalSizeDownloaded(), group->TotalSize());
        }
    }
    // Cleared before any outcome is passed on, so the overlay's cancel no longer points at a
    // finished download.
    if (WaitLoading* overlay = WaitLoading::Instance()) overlay->SetCancel({});
    if (download.IsCanceled()) throw engine::OperationCanceled();
    if (download.IsFaulted()) std::rethrow_exception(download.Exception());
    co_return group->Success() ? DownloadProblem::None : group->Problem();
}

engine::Task<LevelDownload::Result> LevelDownload::RunAsync(int32_t levelID, std::vector<AssetBundleInfo> missing,
                                                            std::function<void(const std::string& why)> failed) {
    // Counted until the coroutine ends, however it ends (a result, an exception, or destroyed while waiting).
    struct Counted {
        Counted() { ++running_; }
        ~Counted() { --running_; }
    } counted;
    for (;;) {
        engine::Ptr<WaitLoading> overlay;
        try {
            overlay = co_await WaitLoading::OpenAsync(-1);
        } catch (const std::exception& error) {
            // The download still runs; only the player does not see it.
            engine::Debug::LogError(std::string("The waiting overlay could not be opened: ") + error.what());
        }
        DownloadProblem problem = DownloadProblem::None;
        try {
            // Passes a copy, so a retry still has the whole list.
            problem = co_await DownloadAsync(missing);
        } catch (const engine::OperationCanceled&) {
            WaitLoading::Hide();
            // Cancelling is the player's own decision: it counts as Back, without calling failed
            // or offering choices.
            co_return Result{Choice::Back};
        }
        if (problem == DownloadProblem::None) {
            WaitLoading::Hide();
            co_return Result{Choice::Ready};
        }
        if (failed) failed(std::string("its download failed: ") + ProblemText(problem));
        WaitLoading* face = overlay.TryGet();
        // With no overlay there is nobody to ask, and waiting for a button would never end. The
        // failure has already been reported above.
        if (!face) co_return Result{Choice::Back};

        // Shared with the buttons, which may outlive this wait.
        auto choice = std::make_shared<std::optional<Choice>>();
        WaitLoading::FailureChoices choices;
        // Ready stands for retry here: the loop below catches it and starts over, so the caller
        // sees Ready only after a download that succeeded.
        choices.retry = [choice] { *choice = Choice::Ready; };
        choices.back = [choice] { *choice = Choice::Back; };
        choices.olderLevel = OlderPlayableLevel(levelID);
        if (choices.olderLevel) choices.playOlder = [choice] { *choice = Choice::PlayOlder; };
        // Kept aside because choices is moved into the overlay before the answer comes.
        const std::optional<int32_t> older = choices.olderLevel;
        face->ShowFailure(MessageKey(problem), std::move(choices));
        // Named, not a temporary of the co_await: GCC 12 destroys lambda temporaries there twice.
        std::function<bool()> chosen = [choice] { return choice->has_value(); };
        co_await engine::WaitUntil(std::move(chosen));
        if (**choice == Choice::Ready) {
            engine::Debug::Log("Level " + std::to_string(levelID) + ": the player retries the download");
            continue;
        }
        WaitLoading::Hide();
        co_return Result{**choice, **choice == Choice::PlayOlder ? older.value_or(0) : 0};
    }
}

// Goes through the bundles in list order, dependencies first, and stops at the first failure. An
// id past the last level has no row, so the list is empty and nothing happens.
engine::Task<> LevelDownload::PrefetchAsync(int32_t levelID, engine::CancellationToken token) {
    ApplyLimits();
    AssetBundleManager* bundles = AssetBundleManager::Instance();
    for (const AssetBundleInfo& info : MissingBundles(levelID)) {
        if (!Prefetching().insert(info.Name).second) continue;
        // Takes the name out again at the end of each pass, also on the early return or when the
        // coroutine is destroyed while waiting; a name left behind would keep later prefetches
        // from trying that bundle.
        struct Done {
            std::string name;
            ~Done() { Prefetching().erase(name); }
        } done{info.Name};
        AssetBundleDownloader downloader;
        downloader.Setup(info, bundles->GetRemotePath(info), bundles->GetUpdatedPath(info));
        if (!co_await downloader.Download(token)) {
            engine::Debug::LogWarning("Level " + std::to_string(levelID) + ": the early download of " + info.Name +
                                      " did not succeed; it is tried again when the level starts");
            co_return;
        }
    }
}

}  // namespace App::GamePlay
