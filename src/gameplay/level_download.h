#pragma once
// LevelDownload: the player's side of a level's download. Before a level is built, the server-only bundles it
// needs that are not on this device yet are fetched with the waiting overlay up: the progress in KB/MB once
// the download has run a moment, and a Cancel. A failure says what happened in the player's words and offers
// Retry, Back and, when there is one, a level whose content is here already, so the built-in levels stay
// playable while the next one cannot come. While a level is played, the next one's bundles come in the
// background (Prefetch), one at a time, so a player who wins goes straight on.
//
// The limits of every download (deadline, minimum speed, headroom for the saves) come from GamePlayConst.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/asset_bundle_downloader.h"
#include "content/version_config.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace App::GamePlay {

class LevelDownload {
public:
    // The server-only bundles of the level's scene bundle and of everything it depends on, each once, that
    // are not on this device; empty for a level without a scene or not in the level table.
    static std::vector<Tolmar::ABM::AssetBundleInfo> MissingBundles(int32_t levelID);

    // The highest level below `levelID` whose content is all here: the one a player can play meanwhile.
    static std::optional<int32_t> OlderPlayableLevel(int32_t levelID);

    // Sets the downloads' limits from GamePlayConst (the defaults while it is not loaded).
    static void ApplyLimits();

    enum class Choice { Ready, Back, PlayOlder };
    struct Result {
        Choice choice = Choice::Ready;
        int32_t olderLevel = 0;  // with PlayOlder
    };
    // Downloads `missing` with the overlay up until it is all here or the player chooses otherwise. Each
    // failure calls `failed` with what happened before the player is asked. Without the overlay (no screens
    // loaded) a failure ends the run as Back.
    static engine::Task<Result> RunAsync(int32_t levelID, std::vector<Tolmar::ABM::AssetBundleInfo> missing,
                                         std::function<void(const std::string& why)> failed);
    // A player's download (RunAsync) is under way: its frames wait on the network and the player, not on
    // work, so they are paced.
    static bool Running() { return running_ > 0; }

    // Fetches the level's missing bundles in the background, one after another, without any screen; a failure
    // is only logged (the player's own download tries again). Overlapping calls do not fetch twice.
    static engine::Task<> PrefetchAsync(int32_t levelID, engine::CancellationToken token = {});

    // The language key of the message for a download problem.
    static const char* MessageKey(Tolmar::ABM::DownloadProblem problem);

private:
    static engine::Task<Tolmar::ABM::DownloadProblem> DownloadAsync(std::vector<Tolmar::ABM::AssetBundleInfo> missing);

    static inline int running_ = 0;
};

}  // namespace App::GamePlay
