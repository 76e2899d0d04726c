// Loading the configuration classes: paths, registration, batches of eight and the failure rules.

#include <gtest/gtest.h>

#include <map>

#include "config/ad_const.h"
#include "config/audio_config_table.h"
#include "config/config_fixtures.h"
#include "config/config_manager.h"
#include "config/game_play_const.h"
#include "config/game_view_const.h"
#include "config/level_config_table.h"
#include "config/level_stage_config_table.h"
#include "engine/task/completion_source.h"
#include "support/log_capture.h"

using namespace App::Config;
using Tolmar::CSVConfig::ConfigBase;
using Tolmar::CSVConfig::ConfigParseError;

namespace {

using Text = std::optional<std::string>;

// A table class of the tests: its file name carries N; the text "bad" fails its parse.
template <int N>
class NumberedTable : public ConfigBase {
public:
    // N makes each instance a type of its own, which matters because the manager registers by
    // type. NumberedTable<3> is asked for as "config/tables/Table3".
    static std::string ConfigName() { return "Table" + std::to_string(N); }
    void ParseConfigure(std::string_view text) override {
        // Thrown before the text is stored, as a real table would refuse a malformed file.
        if (text == "bad") throw ConfigParseError("Table" + std::to_string(N) + " is bad");
        this->text = text;
    }
    std::string text;
};

// Neither a ConfigName nor "Const" in its name: there is nothing to load it from.
class Nameless : public ConfigBase {
public:
    void ParseConfigure(std::string_view) override {}
};

// Notes whether table 1 could already be found when the ref was initialised, which shows whether
// refs are set up after the tables.
class SeenRef : public IConfigRef {
public:
    void Initialize(ConfigManager& manager) override { sawTable = manager.GetConfig<NumberedTable<1>>() != nullptr; }
    bool sawTable = false;
};

// The pack expands in the order given, so Tables<1, 2, 3> asks for Table1 first. The position of a
// request in PendingFiles is therefore N - 1.
template <int... N>
std::vector<ConfigClass> Tables() {
    return {ConfigClass::Of<NumberedTable<N>>()...};
}

// Files held in memory, by "bundle/asset"; a request for any other file yields none.
class MemoryFiles {
public:
    std::map<std::string, std::string> files;
    // Requests for files that do not exist are recorded too, so a test can tell a missing file
    // from one that was not asked for.
    std::vector<std::string> requests;

    ConfigManager::TextLoader Loader() {
        // Captures this, so the MemoryFiles object has to outlive the loads that use its loader.
        return [this](std::string bundle, std::string asset) {
            std::string path = bundle + "/" + asset;
            requests.push_back(path);
            auto it = files.find(path);
            // The task is complete when it is returned, so a load finishes inside the call and
            // tests need to run no frames. A file with empty text is still a file; only an absent
            // one gives no value.
            return engine::FromResult(it == files.end() ? Text() : Text(it->second));
        };
    }
};

// Loads that finish only when the test says so.
class PendingFiles {
public:
    struct Request {
        std::string path;
        engine::TaskCompletionSource<Text> source;
    };
    std::vector<Request> requests;

    ConfigManager::TextLoader Loader() {
        return [this](std::string bundle, std::string asset) {
            // The reference is used at once, before another request can make the vector grow and
            // move its elements.
            Request& request = requests.emplace_back(Request{bundle + "/" + asset, {}});
            return request.source.Task();
        };
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const Request& r : requests) out.push_back(r.path);
        return out;
    }
    // The code waiting for the load goes on before this returns, so tests check the outcome on the
    // next line. An index that was not requested throws from at.
    void Finish(size_t index, Text text = "fine") { requests.at(index).source.SetResult(std::move(text)); }
};

// The manager is a singleton, so it is emptied before and after each test; otherwise classes
// registered by one test would be found by the next.
class ConfigManagerTest : public testing::Test {
protected:
    void SetUp() override { ConfigManager::Instance().Destroy(); }
    void TearDown() override {
        // The loader is static and refers to a test's local files, so it must not stay set for
        // later tests.
        ConfigManager::SetTextLoader(nullptr);
        ConfigManager::Instance().Destroy();
    }
    ConfigManager& Manager() { return ConfigManager::Instance(); }
};

TEST_F(ConfigManagerTest, TheGameLoadsItsSixClassesInOrderFromTheirBundles) {
    MemoryFiles files;
    files.files = {
        {"config/consts/AdConst", "BannerAdStartLevel,3,x\n"},
        {"config/tables/AudioConfig", "click,audio/sfx/click,1,0,\n"},
        {"config/consts/GamePlayConst", "TipConsume,40,x\n"},
        {"config/consts/GameViewConst", "TargetClickEffect,effects/collect/Click,x\n"},
        {"config/tables/LevelConfig", "1,levels/level001/Level001,1|2|3,3\n"},
        {"config/tables/LevelStageConfig", "1,1,gift\n"},
    };
    ConfigManager::SetTextLoader(files.Loader());
    engine::Task<> load = Manager().LoadAllConfigsAsync();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // All six fit in one batch and are asked for in their listed order, constants from the consts
    // bundle and tables from the tables bundle.
    EXPECT_EQ(files.requests,
              (std::vector<std::string>{"config/consts/AdConst", "config/tables/AudioConfig",
                                        "config/consts/GamePlayConst", "config/consts/GameViewConst",
                                        "config/tables/LevelConfig", "config/tables/LevelStageConfig"}));
    ASSERT_NE(Manager().GetConfig<AdConst>(), nullptr);
    EXPECT_EQ(Manager().GetConfig<AdConst>()->BannerAdStartLevel(), 3);
    EXPECT_EQ(Manager().GetConfig<GamePlayConst>()->TipConsume(), 40);
    EXPECT_NE(Manager().GetConfig<GameViewConst>()->TargetClickEffect(), nullptr);
    EXPECT_EQ(Manager().GetConfig<AudioConfigTable>()->GetRowCount(), 1);
    // The third column, "1|2|3", splits into three targets.
    EXPECT_EQ(Manager().GetConfig<LevelConfigTable>()->GetRowData(1)->TargetSequence.size(), 3u);
    EXPECT_EQ(Manager().GetConfig<LevelStageConfigTable>()->GetRowData(1)->Reward(), "gift");
    // Looking up by type_info and by template argument must lead to the same object.
    EXPECT_EQ(Manager().GetConfig(typeid(LevelConfigTable)), Manager().GetConfig<LevelConfigTable>());
}

TEST_F(ConfigManagerTest, AMissingFileLeavesOnlyItsClassUnregistered) {
    MemoryFiles files;
    // GamePlayConst is the one file left out.
    files.files = {{"config/consts/AdConst", ""},
                   {"config/tables/AudioConfig", ""},
                   {"config/consts/GameViewConst", ""},
                   {"config/tables/LevelConfig", ""},
                   {"config/tables/LevelStageConfig", ""}};
    ConfigManager::SetTextLoader(files.Loader());
    engine::Task<> load = Manager().LoadAllConfigsAsync();
    // A missing file is no failure: the load succeeds and only the lookup of that class gives
    // null.
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(Manager().GetConfig<GamePlayConst>(), nullptr);
    EXPECT_NE(Manager().GetConfig<AdConst>(), nullptr);
    EXPECT_NE(Manager().GetConfig<LevelConfigTable>(), nullptr);  // an empty file is an empty table
    EXPECT_EQ(Manager().GetConfig<LevelConfigTable>()->GetRowCount(), 0);
}

TEST_F(ConfigManagerTest, NothingIsRegisteredBeforeLoading) {
    EXPECT_EQ(Manager().GetConfig<LevelConfigTable>(), nullptr);
    EXPECT_EQ(Manager().GetConfig(typeid(AdConst)), nullptr);
    // Refs follow the same rule as classes: null until a load has created them.
    EXPECT_EQ(Manager().GetRef<SeenRef>(), nullptr);
}

TEST_F(ConfigManagerTest, AFailedParseEndsTheLoadAfterTheRestOfItsBatchRegistered) {
    PendingFiles files;
    ConfigManager::SetTextLoader(files.Loader());
    engine::Task<> load = Manager().LoadConfigsAsync(Tables<1, 2, 3>());
    ASSERT_EQ(files.requests.size(), 3u);
    // Index 1 is Table2. It fails first, while both its neighbours are still waiting, so they
    // finish after the error is known.
    files.Finish(1, "bad");
    EXPECT_FALSE(load.IsCompleted());  // the others of the batch are still loading
    files.Finish(2);
    files.Finish(0);
    ASSERT_TRUE(load.IsFaulted());
    // Result raises the original parse error, so a caller can catch it by its own type.
    EXPECT_THROW(load.Result(), ConfigParseError);
    // Table1 finished last, after the failure, and is registered all the same.
    EXPECT_NE(Manager().GetConfig<NumberedTable<1>>(), nullptr);
    EXPECT_EQ(Manager().GetConfig<NumberedTable<2>>(), nullptr);
    EXPECT_NE(Manager().GetConfig<NumberedTable<3>>(), nullptr);
}

// The same rule with the game's own classes: "lots" is no number for TipConsume, and GamePlayConst
// stands third, so classes before and after it are seen to survive.
TEST_F(ConfigManagerTest, ABadGameFileLeavesTheOtherGameClassesRegistered) {
    MemoryFiles files;
    files.files = {{"config/consts/AdConst", "BannerAdStartLevel,3,x\n"},
                   {"config/tables/AudioConfig", "click,audio/sfx/click,1,0,\n"},
                   {"config/consts/GamePlayConst", "TipConsume,lots,x\n"},
                   {"config/consts/GameViewConst", ""},
                   {"config/tables/LevelConfig", "1,levels/a/A,1,1\n"},
                   {"config/tables/LevelStageConfig", ""}};
    ConfigManager::SetTextLoader(files.Loader());
    engine::Task<> load = Manager().LoadAllConfigsAsync();
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), ConfigParseError);
    EXPECT_EQ(Manager().GetConfig<GamePlayConst>(), nullptr);
    EXPECT_NE(Manager().GetConfig<AdConst>(), nullptr);
    EXPECT_NE(Manager().GetConfig<AudioConfigTable>(), nullptr);
    EXPECT_NE(Manager().GetConfig<GameViewConst>(), nullptr);
    EXPECT_NE(Manager().GetConfig<LevelConfigTable>(), nullptr);
    EXPECT_NE(Manager().GetConfig<LevelStageConfigTable>(), nullptr);
}

TEST_F(ConfigManagerTest, LoadsRunInBatchesOfEight) {
    PendingFiles files;
    ConfigManager::SetTextLoader(files.Loader());
    engine::Task<> load =
        Manager().LoadConfigsAsync(Tables<1, 2, 3, 4, 5, 6, 7, 8, 9, 10>(), {ConfigRefClass::Of<SeenRef>()});
    ASSERT_EQ(files.requests.size(), 8u);  // all of the first batch at once
    // Finishes 7 down to 1 and leaves 0 open: the test compares i before lowering it, so the body
    // last runs with 1.
    for (size_t i = 8; i-- > 1;) files.Finish(i);
    EXPECT_EQ(files.requests.size(), 8u);  // the second batch waits for the whole first one
    // The last open load of the first batch; finishing it starts the second batch before the call
    // returns.
    files.Finish(0);
    ASSERT_EQ(files.requests.size(), 10u);
    // Positions count from 0 and the tables from 1, so request 8 is Table9.
    EXPECT_EQ(files.requests[8].path, "config/tables/Table9");
    EXPECT_EQ(files.requests[9].path, "config/tables/Table10");
    EXPECT_EQ(Manager().GetRef<SeenRef>(), nullptr);  // refs come after the last batch
    // Finished out of order to show that the order of completion within a batch does not matter.
    files.Finish(9);
    files.Finish(8);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(Manager().GetConfig<NumberedTable<10>>()->text, "fine");
    ASSERT_NE(Manager().GetRef<SeenRef>(), nullptr);
    // True only if the tables were registered before the ref was initialised.
    EXPECT_TRUE(Manager().GetRef<SeenRef>()->sawTable);
}

TEST_F(ConfigManagerTest, AFailureInABatchStopsTheLaterBatchesAndTheRefs) {
    PendingFiles files;
    ConfigManager::SetTextLoader(files.Loader());
    engine::Task<> load =
        Manager().LoadConfigsAsync(Tables<1, 2, 3, 4, 5, 6, 7, 8, 9>(), {ConfigRefClass::Of<SeenRef>()});
    // Index 3 is Table4. The other seven are finished afterwards, since the load reports the error
    // only once the whole batch is done.
    files.Finish(3, "bad");
    for (size_t i = 0; i < 8; ++i) {
        if (i != 3) files.Finish(i);
    }
    ASSERT_TRUE(load.IsFaulted());
    // Still eight: Table9 would have been the ninth request and is not made after a failed batch.
    EXPECT_EQ(files.requests.size(), 8u);
    // Table8 belongs to the failed batch and finished after the error, yet it is kept.
    EXPECT_NE(Manager().GetConfig<NumberedTable<8>>(), nullptr);
    EXPECT_EQ(Manager().GetConfig<NumberedTable<9>>(), nullptr);
    EXPECT_EQ(Manager().GetRef<SeenRef>(), nullptr);
}

TEST_F(ConfigManagerTest, TheLoaderIsChosenByConstInTheClassNameIgnoringCase) {
    MemoryFiles files;
    ConfigManager::SetTextLoader(files.Loader());
    // The kind is read from the name held in the ConfigClass, so replacing the name is enough and
    // no class with such a name is needed.
    ConfigClass lower = ConfigClass::Of<NumberedTable<1>>();
    // "const" counts even in the middle of a word.
    lower.name = "Soundconstants";
    ConfigClass upper = ConfigClass::Of<NumberedTable<2>>();
    upper.name = "LIMITCONST";
    engine::Task<> load = Manager().LoadConfigsAsync({lower, upper, ConfigClass::Of<NumberedTable<3>>()});
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    // A constants class is found under its class name, a table under what its ConfigName returns.
    // No files are held here, so the paths alone are compared.
    EXPECT_EQ(files.requests, (std::vector<std::string>{"config/consts/Soundconstants", "config/consts/LIMITCONST",
                                                        "config/tables/Table3"}));
}

TEST_F(ConfigManagerTest, ATableClassWithoutAFileNameLoadsNothing) {
    MemoryFiles files;
    ConfigManager::SetTextLoader(files.Loader());
    engine::Task<> load = Manager().LoadConfigsAsync({ConfigClass::Of<Nameless>()});
    // Having nothing to load is treated as success, and the class simply stays unregistered.
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(files.requests.empty());
    EXPECT_EQ(Manager().GetConfig<Nameless>(), nullptr);
}

TEST_F(ConfigManagerTest, LoadingByPathDoesNotRegister) {
    MemoryFiles files;
    files.files = {{"extra/tables/Levels", "5,levels/e/E,1,1\n"}};
    ConfigManager::SetTextLoader(files.Loader());
    // The table is handed back only through the task, so the caller has to keep the result; the
    // manager's own registration is untouched.
    auto task = ConfigManager::LoadTableCSVAsync<LevelConfigTable>("extra/tables/Levels");
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    ASSERT_NE(task.Result(), nullptr);
    EXPECT_NE(task.Result()->GetRowData(5), nullptr);
    EXPECT_EQ(Manager().GetConfig<LevelConfigTable>(), nullptr);
}

TEST_F(ConfigManagerTest, PathsThatCannotBeSplitYieldNoneWithoutALoad) {
    MemoryFiles files;
    ConfigManager::SetTextLoader(files.Loader());
    // A path needs a bundle and an asset with a slash between: the first has no slash, the second
    // an empty bundle, the third nothing at all. Each gives a completed task holding null, not an
    // error.
    for (const char* path : {"LevelConfig", "/LevelConfig", ""}) {
        auto task = ConfigManager::LoadConfigAsync<LevelConfigTable>(path);
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << path;
        EXPECT_EQ(task.Result(), nullptr) << path;
    }
    EXPECT_TRUE(files.requests.empty());
}

TEST_F(ConfigManagerTest, WithoutATextLoaderNothingLoadsAndItIsLogged) {
    test::LogCapture log;
    // No loader was set in this test, so every class counts as missing and the load still
    // succeeds; the log line is the only sign.
    engine::Task<> load = Manager().LoadAllConfigsAsync();
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(Manager().GetConfig<LevelConfigTable>(), nullptr);
    // The message guards against an empty log, where lines[0] would not exist.
    EXPECT_TRUE(log.Contains("no text loader")) << (log.lines.empty() ? "" : log.lines[0].message);
}

TEST_F(ConfigManagerTest, LoadingAgainReplacesTheInstance) {
    MemoryFiles files;
    files.files = {{"config/tables/Table1", "first"}};
    ConfigManager::SetTextLoader(files.Loader());
    ASSERT_TRUE(Manager().LoadConfigsAsync(Tables<1>()).IsCompletedSuccessfully());
    // Held across the second load on purpose, to show that the replacement leaves the earlier
    // object as it was.
    auto first = Manager().GetConfig<NumberedTable<1>>();
    // Only the stored text changes, so a manager that kept its first result would still answer
    // "first" below.
    files.files["config/tables/Table1"] = "second";
    ASSERT_TRUE(Manager().LoadConfigsAsync(Tables<1>()).IsCompletedSuccessfully());
    EXPECT_EQ(first->text, "first");  // a reader's reference stays valid
    EXPECT_EQ(Manager().GetConfig<NumberedTable<1>>()->text, "second");
}

}  // namespace
