// The demo game's configuration files, read from the source tree the way the game reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "config/ad_const.h"
#include "config/audio_config_table.h"
#include "config/config_fixtures.h"
#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "config/game_view_const.h"
#include "config/level_config_table.h"
#include "config/level_stage_config_table.h"
#include "content/asset_ref.h"
#include "support/log_capture.h"

using namespace App::Config;

namespace {

// Loads the configuration files of the source tree through ConfigManager and checks that their
// values fit together. SetUp resets the manager, installs ReadSourceAsset as its text loader and
// loads everything; the tests then fetch typed configs with Get, and TearDown takes the loader out
// again because the manager is shared by the whole process. The expectations are about file
// content, so an edit to a CSV file can fail them without any change to the code.
const std::filesystem::path kBundles = std::filesystem::path(FINDSCAPE_SOURCE_DIR) / "assets" / "bundles";

// A bundle is a folder under assets/bundles; an asset is a file named after it, with its extension.
engine::Task<std::optional<std::string>> ReadSourceAsset(std::string bundle, std::string asset) {
    // Binary mode hands over the bytes as stored, with no line-ending translation on Windows.
    std::ifstream in(kBundles / bundle / (asset + ".csv"), std::ios::binary);
    // A file that can't be opened gives nullopt, which stays distinct from an empty file, whose
    // result is an empty string.
    if (!in) co_return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    co_return text.str();
}

class SampleFiles : public testing::Test {
protected:
    void SetUp() override {
        ConfigManager::Instance().Destroy();
        // Must come before LoadAllConfigsAsync, which gets its texts through this loader.
        ConfigManager::SetTextLoader(ReadSourceAsset);
        config_test::ErrorHook hook;
        engine::Task<> load = ConfigManager::Instance().LoadAllConfigsAsync();
        // The loader reads its file without awaiting anything, and the load is expected to be
        // complete when the call returns. A fatal failure here makes GoogleTest skip the test body
        // but still run TearDown.
        ASSERT_TRUE(load.IsCompletedSuccessfully()) << engine::DescribeException(load.Exception());
        EXPECT_TRUE(hook.texts.empty()) << hook.texts.front();
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    void TearDown() override {
        ConfigManager::SetTextLoader(nullptr);
        ConfigManager::Instance().Destroy();
    }
    template <class T>
    std::shared_ptr<T> Get() {
        auto config = ConfigManager::Instance().GetConfig<T>();
        // ASSERT_NE can't be used in a function that returns a value, so a missing config is
        // recorded as a failure and still returned as null; callers must check before they
        // dereference it.
        EXPECT_NE(config, nullptr);
        return config;
    }
    // As a member it exists before SetUp runs and still collects during the test body, which the
    // last check of LevelsArePlayable relies on.
    test::LogCapture log;
};

TEST_F(SampleFiles, EveryClassLoadsWithoutErrors) {
    EXPECT_NE(Get<AdConst>(), nullptr);
    EXPECT_NE(Get<AudioConfigTable>(), nullptr);
    EXPECT_NE(Get<GamePlayConst>(), nullptr);
    EXPECT_NE(Get<GameViewConst>(), nullptr);
    EXPECT_NE(Get<LevelConfigTable>(), nullptr);
    EXPECT_NE(Get<LevelStageConfigTable>(), nullptr);
}

TEST_F(SampleFiles, LevelsArePlayable) {
    auto levels = Get<LevelConfigTable>();
    ASSERT_NE(levels, nullptr);
    // Keys are unique, so 30 rows together with a hit for each id from 1 to 30 leave no room for
    // gaps or other ids.
    ASSERT_EQ(levels->GetRowCount(), 30);
    for (int32_t id = 1; id <= 30; ++id) {
        auto level = levels->GetRowData(id);
        ASSERT_NE(level, nullptr) << id;
        ASSERT_NE(level->Scene(), nullptr) << id;
        EXPECT_GE(level->TargetSegment.size(), 2u) << id;
        EXPECT_LE(level->TargetSegment.size(), 4u) << id;
        for (int32_t count : level->TargetSegment) EXPECT_GE(count, 3) << id;  // three slots to fill
        // The counts have to use up the sequence exactly: 3 and 4 need seven ids. A smaller sum
        // would leave targets that belong to no segment, a larger one would make
        // GetTargetListBySegment log a shortage.
        int32_t sum = std::accumulate(level->TargetSegment.begin(), level->TargetSegment.end(), 0);
        EXPECT_EQ(static_cast<size_t>(sum), level->TargetSequence.size()) << id;
        // The set drops repeats, so equal sizes mean that no target id occurs twice in a level.
        std::set<int32_t> unique(level->TargetSequence.begin(), level->TargetSequence.end());
        EXPECT_EQ(unique.size(), level->TargetSequence.size()) << id;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SampleFiles, StagesCoverEveryLevelInOrder) {
    auto stages = Get<LevelStageConfigTable>();
    ASSERT_NE(stages, nullptr);
    // Starting at 0 forces the first stage to level 1 or higher. Stage ids must run from 1 without
    // gaps, levels must rise strictly, and the last must be 30, the number of levels; 3, 8, 30
    // would pass.
    int32_t previous = 0;
    for (int32_t id = 1; id <= stages->GetRowCount(); ++id) {
        auto stage = stages->GetRowData(id);
        ASSERT_NE(stage, nullptr) << id;
        EXPECT_GT(stage->Level(), previous) << id;
        previous = stage->Level();
    }
    EXPECT_EQ(previous, 30);
}

TEST_F(SampleFiles, EverySoundTheCodePlaysIsThere) {
    auto audio = Get<AudioConfigTable>();
    ASSERT_NE(audio, nullptr);
    for (const char* key : {"button_click", "item_collect", "item_collect_finish", "item_wrong", "stage_done"}) {
        auto row = audio->Rows().Find(key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_NE(row->Asset(), nullptr) << key;
        // An empty volume cell parses as 0, so this also catches a sound whose volume was left
        // out.
        EXPECT_GT(row->Volume(), 0.f) << key;
        EXPECT_LE(row->Volume(), 1.f) << key;
    }
}

TEST_F(SampleFiles, ConstantsAreSet) {
    auto play = Get<GamePlayConst>();
    auto view = Get<GameViewConst>();
    auto ad = Get<AdConst>();
    ASSERT_TRUE(play && view && ad);
    // A key absent from its file leaves the constant at 0, so the checks against 0 also show that
    // the key was found.
    EXPECT_GT(play->TipConsume(), 0);
    // The comparison is strict, so equal rewards fail, as do two absent keys that both read 0.
    EXPECT_GT(play->SegmentAdRewardCount(), play->SegmentNormalRewardCount());
    EXPECT_GT(play->LevelStageAdRewardCount(), play->LevelStageNormalRewardCount());
    EXPECT_GT(play->ResurrectionRestoreHp(), 0);
    EXPECT_LE(play->ResurrectionRestoreHp(), 5);
    EXPECT_NE(view->TargetClickEffect(), nullptr);
    EXPECT_NE(view->TargetCollectFlyEffect(), nullptr);
    EXPECT_NE(view->TargetCollectReceiveEffect(), nullptr);
    EXPECT_GT(ad->BannerAdStartLevel(), 0);
    EXPECT_GT(ad->PauseInterstitialStartLevel(), 0);
}

}  // namespace
