// The manager's catalogue: which one it uses, the file locations, the lookups, saving.
#include <gtest/gtest.h>

#include "content/asset_bundle_utility.h"
#include "content_test_support.h"
#include "engine/core/node.h"

namespace {

using namespace contenttest;
using engine::platform::Paths;
using Tolmar::ABM::CatalogueError;

class ManagerCatalogueTest : public ContentTest {
protected:
    fs::path VersionFolder() const { return Paths::WritableFolder() / Tolmar::ABM::AppVersion(); }
    fs::path UpdatedCatalogue() const { return VersionFolder() / "assetpack" / "vc.bytes"; }

    void WriteUpdated(int versionNum) {
        // Starts from the packaged catalogue, so it must come after any Pack(). To be seen at the
        // first load it has to be written before the first Manager() call.
        VersionConfig updated = Packaged();
        updated.VersionNum = versionNum;
        updated.Bundles.pop_back();  // tell the two apart by their bundle lists
        WriteText(UpdatedCatalogue(), updated.ToJson());
    }
};

// The file is in place before the manager is made, since making it loads the catalogue. With no
// updated catalogue to compare, nothing in the version folder may be cleared.
TEST_F(ManagerCatalogueTest, WithoutAnUpdatedCatalogueThePackagedOneIsUsedAndNothingDeleted) {
    const fs::path unrelated = VersionFolder() / "bundles" / "keep.bytes";
    WriteText(unrelated, "x");
    Manager();
    EXPECT_EQ(Manager().VersionNumber(), 1);
    EXPECT_EQ(Manager().GetVersionConfig(), Packaged());
    EXPECT_TRUE(fs::exists(unrelated));
}

TEST_F(ManagerCatalogueTest, UpdatedCatalogueOfTheSameOrANewerVersionIsUsed) {
    for (int version : {1, 4}) {
        WriteUpdated(version);
        // In the second round the manager already exists with version 1, so the new file is seen
        // only by loading again. The bundle count tells which catalogue is in use when both have
        // version 1.
        Manager().LoadLocalVersionFile("assetpack/vc");
        EXPECT_EQ(Manager().VersionNumber(), version);
        EXPECT_EQ(Manager().GetVersionConfig().Bundles.size(), Packaged().Bundles.size() - 1) << version;
        EXPECT_TRUE(fs::exists(UpdatedCatalogue()));
    }
}

TEST_F(ManagerCatalogueTest, OlderUpdatedCatalogueIsDiscardedWithItsFolder) {
    tree_.Write("content.json", std::string(R"({"versionNum": 3, "password": ")") + kPassword +
                                    R"(", "encrypted": ["config/*"], "remote": ["levels/*"]})");
    Pack();
    WriteUpdated(2);
    // The updated version 2 is older than the packaged 3. A file beside the catalogue shows that
    // the whole assetpack folder goes, not just vc.bytes.
    WriteText(VersionFolder() / "assetpack" / "other.txt", "old");
    Manager();
    EXPECT_EQ(Manager().VersionNumber(), 3);
    EXPECT_EQ(Manager().GetVersionConfig(), Packaged());
    EXPECT_FALSE(fs::exists(VersionFolder() / "assetpack"));
}

TEST_F(ManagerCatalogueTest, DamagedUpdatedCatalogueFallsBackToThePackagedOne) {
    // The closing brace is missing. Version 9 would win over the packaged 1 if the text could be
    // read, so the fallback comes from the damage.
    WriteText(UpdatedCatalogue(), "{\"VersionNum\": 9");
    Manager();
    EXPECT_EQ(Manager().GetVersionConfig(), Packaged());
    EXPECT_TRUE(log_.Contains("The updated catalogue")) << "the damage is reported";
}

TEST_F(ManagerCatalogueTest, MissingOrBrokenPackagedCatalogueIsRaisedToInit) {
    fs::remove(tree_.CatalogueFile());
    // Init is called directly, because with no packaged catalogue there is nothing to fall back to
    // and the error must reach the caller. The same instance can be given to Init again
    // afterwards, as the second part does.
    EXPECT_THROW(AssetBundleManager::Instance()->Init("assetpack/vc", kPassword), CatalogueError);
    WriteText(tree_.CatalogueFile(), "not json");
    try {
        AssetBundleManager::Instance()->Init("assetpack/vc", kPassword);
        FAIL();
    } catch (const CatalogueError& error) {
        EXPECT_NE(std::string(error.what()).find("vc.bytes"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("not JSON"), std::string::npos) << error.what();
    }
}

TEST_F(ManagerCatalogueTest, LocationsFollowTheCatalogue) {
    AssetBundleManager& manager = Manager();
    const AssetBundleInfo& main = manager.BundleInfoDict().at("ui/main");
    EXPECT_EQ(manager.GetInPackagePath("ui/main"), tree_.Out() / "bundles" / "ui/main.bytes");
    // The packaged file has a plain name, while updated and remote files carry the digest, so two
    // contents of one bundle differ in file name.
    EXPECT_EQ(manager.GetUpdatedPath(main), VersionFolder() / "bundles" / ("ui/main_" + main.MD5 + ".bytes"));
    EXPECT_EQ(manager.GetUpdatedVersionFilePath(), UpdatedCatalogue());
    manager.SetupRemote("http://cdn.test/content");
    EXPECT_EQ(manager.GetRemotePath(main), "http://cdn.test/content/bundles/ui/main_" + main.MD5 + ".bytes");
    EXPECT_EQ(manager.RemoteVersionConfigFileURL(), "http://cdn.test/content/assetpack/vc.bytes");
    EXPECT_EQ(manager.RemoteVersionNumberFileURL(), "http://cdn.test/content/version.txt");
}

TEST_F(ManagerCatalogueTest, LookupsByName) {
    AssetBundleManager& manager = Manager();
    std::vector<std::string> expected;
    for (const auto& info : Packaged().Bundles) expected.push_back(info.Name);
    EXPECT_EQ(manager.GetAllBundleNames(), expected);
    EXPECT_TRUE(manager.AssetBundleExists("ui/main"));
    EXPECT_FALSE(manager.AssetBundleExists("ui/none"));
    EXPECT_EQ(manager.GetAssetBundleDependency("ui/main"), std::vector<std::string>{"ui/common"});
    // No dependencies is an empty list, while a name that is not in the catalogue gives no list at
    // all. The size makes no such difference: an unknown name gives 0.
    EXPECT_EQ(manager.GetAssetBundleDependency("ui/common"), std::vector<std::string>{});
    EXPECT_FALSE(manager.GetAssetBundleDependency("ui/none"));
    EXPECT_EQ(manager.GetAssetBundleSize("ui/main"), fs::file_size(tree_.BundleFile("ui/main")));
    EXPECT_EQ(manager.GetAssetBundleSize("ui/none"), 0u);
}

TEST_F(ManagerCatalogueTest, SavedCatalogueIsReadBackAsTheOneInUse) {
    Manager().SaveVersionConfig();
    EXPECT_EQ(ReadText(UpdatedCatalogue()), ReadText(tree_.CatalogueFile()));
}

TEST_F(ManagerCatalogueTest, InstanceLivesOnASurvivingNodeOfItsName) {
    AssetBundleManager* manager = AssetBundleManager::Instance();
    EXPECT_EQ(AssetBundleManager::Instance(), manager);
    ASSERT_NE(manager->GetNode(), nullptr);
    EXPECT_EQ(manager->GetNode()->Name(), "AssetBundleManager");
    EXPECT_TRUE(manager->GetNode()->SurviveSceneChange());
    // A scene change is what a node without SurviveSceneChange would not outlast; the instance
    // must be the same object after it.
    engine::Engine::Get().LoadScene("next");
    EXPECT_EQ(AssetBundleManager::Instance(), manager);
}

TEST_F(ManagerCatalogueTest, DecryptUsesThePasswordGivenToInit) {
    auto plain = Manager().Decrypt(ReadBytes(tree_.BundleFile("config/tables")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(engine::AssetBundle::LoadFromMemory(std::move(*plain))->BundleName(), "config/tables");
    // A second Init replaces the password. The wrong one must give no bytes, not garbled ones.
    AssetBundleManager::Instance()->Init("assetpack/vc", "wrong");
    EXPECT_FALSE(AssetBundleManager::Instance()->Decrypt(ReadBytes(tree_.BundleFile("config/tables"))));
}

}  // namespace
