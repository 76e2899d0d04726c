// The configuration framework reading its files from the content bundles.
#include <gtest/gtest.h>

#include "config/config_manager.h"
#include "content/config_text_loader.h"
#include "content_test_support.h"

namespace {

using namespace contenttest;

// Keeps the text it is given unparsed, so a test can compare what the loader delivered.
class RecordedText : public Tolmar::CSVConfig::ConfigBase {
public:
    // The parameter hides the member, hence this->. Assigning to a string copies the text, so it
    // outlives the view.
    void ParseConfigure(std::string_view text) override { this->text = text; }
    std::string text;
};

class ConfigTextLoaderTest : public ContentTest {
protected:
    void SetUp() override {
        // The base packs the content and sets the packaged folder, which must be done before
        // Manager() initialises on it.
        ContentTest::SetUp();
        Manager();
        App::Config::ConfigManager::SetTextLoader(&Tolmar::ABM::LoadConfigTextAsync);
    }
    void TearDown() override {
        // The loader is static state, so it is taken out again for later tests.
        App::Config::ConfigManager::SetTextLoader({});
        ContentTest::TearDown();
    }
};

TEST_F(ConfigTextLoaderTest, ConfigFilesAreTextAssetsOfTheBundles) {
    auto config = Await(App::Config::ConfigManager::LoadConfigAsync<RecordedText>("config/tables/LevelConfig"));
    ASSERT_TRUE(config);
    // This bundle is packed enciphered, so equality also shows that it was deciphered.
    EXPECT_EQ(config->text, kTablesText);
}

TEST_F(ConfigTextLoaderTest, MissingFileGivesNone) {
    EXPECT_FALSE(Await(App::Config::ConfigManager::LoadConfigAsync<RecordedText>("config/tables/Nope")));
    EXPECT_TRUE(log_.Contains("Asset loading failed bundle:config/tables, asset:Nope"));
    // Here the bundle itself is not in the packed content, and the result is none as well.
    EXPECT_FALSE(Await(Tolmar::ABM::LoadConfigTextAsync("config/consts", "GamePlayConst")));
}

}  // namespace
