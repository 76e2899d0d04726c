#pragma once
// Shared by the content tests: a small content tree packed with the pack library, the packaged folder
// pointed at it, frame stepping until work is done, and a content server tree served over real HTTP.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "content/asset_bundle_manager.h"
#include "content/version_config.h"
#include "engine/core/engine.h"
#include "engine/platform/paths.h"
#include "engine/task/task.h"
#include "support/engine_fixture.h"
#include "support/http_server.h"
#include "support/log_capture.h"
#include "tools/pack/content_fixture.h"

namespace contenttest {

namespace fs = std::filesystem;
using Tolmar::ABM::AssetBundleInfo;
using Tolmar::ABM::AssetBundleManager;
using Tolmar::ABM::VersionConfig;

inline constexpr const char* kPassword = "content-key";
// A level table without rows: the content build reads it as the game does.
inline constexpr const char* kTablesText = "#Id,Scene,TargetSequence,TargetSegment\n$int,string,int[],int[]\n";

using test::StepUntil;

template <class T>
bool Finish(const engine::Task<T>& task) {
    return test::StepUntilDone(task);
}

// The task's result once it has finished (its failure rethrown).
template <class T>
T Await(engine::Task<T> task) {
    EXPECT_TRUE(Finish(task)) << "the task did not finish";
    if constexpr (!std::is_void_v<T>) {
        return std::move(task.Result());
    } else {
        task.Result();
    }
}

inline std::string ReadText(const fs::path& path) { return test::ReadAll(path); }

inline void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline void WriteBytes(const fs::path& path, const engine::platform::Bytes& bytes) {
    WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline engine::platform::Bytes ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

// The content of most tests:
//   config/tables  enciphered, one text asset
//   ui/common      a template and a sprite
//   ui/main        a template that uses ui/common's, so it depends on ui/common
//   ui/items       an atlas of three sprites
//   levels/extra   server-only, one text asset
inline void WriteStandardContent(test::ContentTree& tree, int versionNum = 1) {
    tree.Write("content.json", R"({"versionNum": )" + std::to_string(versionNum) + R"(, "password": ")" + kPassword +
                                   R"(", "encrypted": ["config/*"], "remote": ["levels/*"]})");
    tree.Write("bundles/config/tables/LevelConfig.csv", kTablesText);
    tree.Write("bundles/ui/common/Button.template.json", R"({"name": "Button"})");
    tree.Write("bundles/ui/common/Icon.png", test::MakeDiscPng(16, 0xFF8800FFu));
    tree.Write("bundles/ui/main/MainLayer.template.json",
               R"({"name": "MainLayer", "children": [{"template": "@ui/common/Button"}]})");
    tree.Write("bundles/ui/items/Items.atlas/coin.png", test::MakeDiscPng(20, 0x0000FFFFu));
    tree.Write("bundles/ui/items/Items.atlas/key.png", test::MakeDiscPng(12, 0x00FF00FFu));
    tree.Write("bundles/ui/items/Items.atlas/star.png", test::MakeDiscPng(16, 0xFF0000FFu));
    tree.Write("bundles/levels/extra/Scene.txt", "scene one\n");
}

inline VersionConfig ReadCatalogue(const fs::path& file) { return VersionConfig::ParseJson(ReadBytes(file)); }

inline const AssetBundleInfo& EntryOf(const VersionConfig& catalogue, const std::string& name) {
    for (const auto& info : catalogue.Bundles) {
        if (info.Name == name) return info;
    }
    throw std::runtime_error("no bundle " + name);
}

// The server path of a bundle under its updated name.
inline std::string ServerPath(const VersionConfig& catalogue, const std::string& name) {
    return "/" + catalogue.BundleRelativePath + "/" + EntryOf(catalogue, name).GetUpdatedBundleName() + ".bytes";
}

// Packed content with the packaged folder pointed at it, and a manager initialised on it.
class ContentTest : public testing::Test {
protected:
    void SetUp() override {
        WriteStandardContent(tree_);
        Pack();
        engine::platform::Paths::SetPackagedFolder(tree_.Out());
    }
    void TearDown() override { engine::platform::Paths::SetPackagedFolder({}); }

    void Pack() {
        auto result = tree_.Pack(false, true);
        ASSERT_EQ(result.exitCode, 0) << tree_.Errors();
    }

    AssetBundleManager& Manager() {
        AssetBundleManager* manager = AssetBundleManager::Instance();
        if (!initialised_) {
            manager->Init("assetpack/vc", kPassword);
            initialised_ = true;
        }
        return *manager;
    }

    VersionConfig Packaged() const { return ReadCatalogue(tree_.CatalogueFile()); }

    // The server tree of the last pack, with the shipped bundles too, under their updated names, so an
    // update can fetch them.
    void ServeEveryBundle() {
        const VersionConfig catalogue = Packaged();
        for (const auto& info : catalogue.Bundles) {
            const fs::path packaged = tree_.Out() / catalogue.BundleRelativePath / (info.Name + ".bytes");
            if (!fs::exists(packaged)) continue;
            const fs::path served = tree_.Server() / (ServerPath(catalogue, info.Name).substr(1));
            fs::create_directories(served.parent_path());
            fs::copy_file(packaged, served, fs::copy_options::overwrite_existing);
        }
    }

    test::ContentTree tree_;
    test::LogCapture log_;
    bool initialised_ = false;
};

}  // namespace contenttest
