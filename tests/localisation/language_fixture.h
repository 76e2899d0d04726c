#pragma once
// The localisation tests' content: a small "config/json" of three languages (English, Japanese, German;
// English is the default entry), packed once per program, and frame stepping until the manager is ready.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "content/asset_bundle_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "localisation/language_keys.h"
#include "localisation/language_manager.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"
#include "tools/pack/content_fixture.h"

namespace localisation_test {

inline constexpr const char* kPassword = "language-test";

class LanguageTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new test::ContentTree();
        tree_->Write("content.json", std::string(R"({"versionNum": 7, "password": ")") + kPassword + R"("})");
        tree_->Write("bundles/config/json/LanguageConfig.json", R"([
  {"index": 1, "name": "Japanese", "describe": "日本語"},
  {"index": 0, "name": "English", "describe": "English"},
  {"index": 2, "name": "German", "describe": "Deutsch"}
])");
        WriteTable("English",
                   R"({"greeting": "Hello {0}", "title": "Settings", "picture": "Flag_en", "panel": "Panel_en",
 "default_font_extra": "", "default_font_name_android": ""})");
        WriteTable("Japanese",
                   R"({"greeting": "こんにちは {0}", "title": "設定", "picture": "Flag_ja", "panel": "Panel_ja",
 "default_font_extra": "", "default_font_name_android": "VL-Gothic-Regular"})");
        WriteTable("German",
                   R"({"greeting": "Hallo {0}", "title": "Einstellungen", "picture": "Flag_de", "panel": "Panel_de",
 "default_font_extra": "", "default_font_name_android": "dejavusans"})");
        // A template that uses the test keys, so the content check sees them used.
        tree_->Write("bundles/ui/test/Keys.template.json", R"({"name": "Keys", "components": [
 {"type": "LanguageText", "key": "greeting"}, {"type": "LanguageText", "key": "title"},
 {"type": "LanguageImage", "key": "picture"}, {"type": "LanguageTemplate", "key": "panel"}]})");
        const pack::PackResult result = tree_->Pack();
        ASSERT_EQ(result.exitCode, 0) << tree_->Errors();
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(tree_, nullptr);
        unsetenv("LANGUAGE");
        unsetenv("LC_MESSAGES");
        unsetenv("LC_ALL");
        setenv("LANG", "C.UTF-8", 1);
        engine::platform::Paths::SetPackagedFolder(tree_->Out());
        Tolmar::ABM::AssetBundleManager::Instance()->Init("assetpack/vc", kPassword);
    }
    void TearDown() override {
        setenv("LANG", "C.UTF-8", 1);
        engine::platform::Paths::SetPackagedFolder({});
    }

    static test::ContentTree& Tree() { return *tree_; }

    // The table with the keys the code looks up (the content check wants them in every table).
    static void WriteTable(const std::string& language, const std::string& json) {
        nlohmann::json table = nlohmann::json::parse(json);
        for (const char* key : Language::Keys::CodeKeys) {
            if (!table.contains(key)) table[key] = std::string(key);
        }
        tree_->Write("bundles/config/json/" + language + ".json", table.dump(1));
    }

    static void Step(int frames = 1) { engine::Engine::Get().RunFrames(frames); }
    static bool StepUntil(const std::function<bool()>& done) { return test::StepUntil(done); }
    // Makes the manager and waits for its first table.
    static Language::LanguageManager& ReadyManager() {
        Language::LanguageManager::Instance();
        EXPECT_TRUE(StepUntil([] { return Language::LanguageManager::Instance().Ready(); }));
        return Language::LanguageManager::Instance();
    }
    // Switches and steps until the table of the new language has loaded.
    static void SwitchTo(const std::string& language, const std::string& titleThen) {
        Language::LanguageManager::Instance().SetLanguage(language);
        EXPECT_TRUE(
            StepUntil([&] { return Language::LanguageManager::Instance().GetLanguage("title", "") == titleThen; }));
    }

    test::LogCapture log;

private:
    static inline test::ContentTree* tree_ = nullptr;
};

}  // namespace localisation_test
