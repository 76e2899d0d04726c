#pragma once
// Gold rewards and costs of play, and the limits of a level's download, from the constant file "GamePlayConst".

#include <cstdint>
#include <string_view>

#include "config/config_base.h"

namespace App::Config {

class GamePlayConst : public Tolmar::CSVConfig::ConfigBase {
public:
    void ParseConfigure(std::string_view text) override;

    // Base gold offered for the advertisement option of the level-stage gift.
    int32_t LevelStageAdRewardCount() const { return _levelStageAdRewardCount; }
    // Gold of the level-stage gift claimed without an advertisement.
    int32_t LevelStageNormalRewardCount() const { return _levelStageNormalRewardCount; }
    int32_t ResurrectionConsume() const { return _resurrectionConsume; }
    int32_t ResurrectionRestoreHp() const { return _resurrectionRestoreHp; }
    // Gold for a cleared segment, with and without an advertisement.
    int32_t SegmentAdRewardCount() const { return _segmentAdRewardCount; }
    int32_t SegmentNormalRewardCount() const { return _segmentNormalRewardCount; }
    // Gold for one hint; with less gold the hint is offered for an advertisement.
    int32_t TipConsume() const { return _tipConsume; }
    // What a level's download must achieve: a deadline for the whole request and a minimum speed kept over
    // every window of seconds, so a dead or dripping server ends in a message; and the free space it leaves
    // for the saves.
    int32_t DownloadDeadlineSeconds() const { return _downloadDeadlineSeconds; }
    int32_t DownloadMinimumBytesPerSecond() const { return _downloadMinimumBytesPerSecond; }
    int32_t DownloadSpeedWindowSeconds() const { return _downloadSpeedWindowSeconds; }
    int32_t DownloadFreeSpaceHeadroomKB() const { return _downloadFreeSpaceHeadroomKB; }
    // The closest the play area zooms, in percent of the level's starting view; 0 keeps only the least
    // range, three times the scale that shows the scene's whole width.
    int32_t SceneZoomMaxPercent() const { return _sceneZoomMaxPercent; }

private:
    int32_t _levelStageAdRewardCount = 0;
    int32_t _levelStageNormalRewardCount = 0;
    int32_t _resurrectionConsume = 0;
    int32_t _resurrectionRestoreHp = 0;
    int32_t _segmentAdRewardCount = 0;
    int32_t _segmentNormalRewardCount = 0;
    int32_t _tipConsume = 0;
    int32_t _downloadDeadlineSeconds = 120;
    int32_t _downloadMinimumBytesPerSecond = 2048;
    int32_t _downloadSpeedWindowSeconds = 20;
    int32_t _downloadFreeSpaceHeadroomKB = 8192;
    int32_t _sceneZoomMaxPercent = 0;
};

}  // namespace App::Config
