/*
 * Fills the gameplay constants from the text of a constant file, pairing each name in the file
 * with the member that its getter returns.
 */
#include "config/game_play_const.h"

#include "config/const_values.h"

namespace App::Config {

void GamePlayConst::ParseConfigure(std::string_view text) {
    Tolmar::CSVConfig::ConstValues values;
    // A failed read leaves before the first assignment, so every member keeps what it held; on a
    // new object the download limits stay at 120, 2048, 20 and 8192 and the rest at 0.
    if (!values.Read(text, "GamePlayConst")) return;
    values.Int("LevelStageAdRewardCount", _levelStageAdRewardCount);
    values.Int("LevelStageNormalRewardCount", _levelStageNormalRewardCount);
    values.Int("ResurrectionConsume", _resurrectionConsume);
    values.Int("ResurrectionRestoreHp", _resurrectionRestoreHp);
    values.Int("SegmentAdRewardCount", _segmentAdRewardCount);
    values.Int("SegmentNormalRewardCount", _segmentNormalRewardCount);
    values.Int("TipConsume", _tipConsume);
    values.Int("DownloadDeadlineSeconds", _downloadDeadlineSeconds);
    values.Int("DownloadMinimumBytesPerSecond", _downloadMinimumBytesPerSecond);
    values.Int("DownloadSpeedWindowSeconds", _downloadSpeedWindowSeconds);
    values.Int("DownloadFreeSpaceHeadroomKB", _downloadFreeSpaceHeadroomKB);
    values.Int("SceneZoomMaxPercent", _sceneZoomMaxPercent);
}

}  // namespace App::Config
