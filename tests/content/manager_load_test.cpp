// Opening bundles through the cache: reference counts, persistent entries, dependencies, shared loads,
// cancellation, damaged files, and the asset loads on top.
#include <gtest/gtest.h>

#include "content_test_support.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/xxtea_framing.h"
#include "engine/core/node.h"
#include "engine/task/cancellation.h"
#include "pack/zip_writer.h"

namespace {

using namespace contenttest;
using engine::AssetBundle;
using engine::Ptr;

class ManagerLoadTest : public ContentTest {
protected:
    Ptr<AssetBundle> Open(const std::string& name, bool persistent = false) {
        // Each call that is not persistent adds a reference, even when the test drops the returned
        // pointer, because the count is in the cache entry and not in the Ptr. It is given back
        // with UnloadAssetBundle.
        return Await(Manager().LoadAssetBundleAsync(name, persistent));
    }
    bool Cached(const std::string& name) { return Manager().GetCachedAssetBundle(name) != nullptr; }
    // -1 when there is no entry.
    int Count(const std::string& name) {
        auto* entry = Manager().GetCachedAssetBundle(name);
        return entry ? entry->ReferenceCount() : -1;
    }
    size_t CountLines(std::string_view text) const {
        size_t count = 0;
        for (const auto& line : log_.lines) count += line.message.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(ManagerLoadTest, TwoOpensInOneFrameShareOneLoadAndCountTwo) {
    auto first = Manager().LoadAssetBundleAsync("ui/common");
    // Both loads start before a step is made, so the second finds the first still opening and
    // joins it. Each adds its own reference, so two unloads are needed to close the bundle.
    auto second = Manager().LoadAssetBundleAsync("ui/common");
    EXPECT_FALSE(first.IsCompleted()) << "the file opens in the background";
    Ptr<AssetBundle> a = Await(std::move(first));
    Ptr<AssetBundle> b = Await(std::move(second));
    ASSERT_FALSE(a.IsNull());
    EXPECT_EQ(a.Raw(), b.Raw()) << "one bundle object: the file was opened once";
    EXPECT_EQ(Count("ui/common"), 2);
    EXPECT_FALSE(log_.Contains("duplicated"));

    Manager().UnloadAssetBundle("ui/common");
    EXPECT_EQ(Count("ui/common"), 1);
    // A Ptr turns null when its object is closed, which is how these tests see a bundle close.
    EXPECT_FALSE(a.IsNull());
    Manager().UnloadAssetBundle("ui/common");
    EXPECT_FALSE(Cached("ui/common"));
    EXPECT_TRUE(a.IsNull()) << "closed at zero";
}

TEST_F(ManagerLoadTest, AnOpenBundleIsReturnedAtOnceAndCounted) {
    Ptr<AssetBundle> bundle = Open("ui/common");
    auto again = Manager().LoadAssetBundleAsync("ui/common");
    // Complete without a step in between: an open bundle needs no background work, only one more
    // reference.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result().Raw(), bundle.Raw());
    EXPECT_EQ(Count("ui/common"), 2);
}

TEST_F(ManagerLoadTest, PersistentEntryIsNeitherCountedNorClosedByUnloads) {
    Ptr<AssetBundle> bundle = Open("ui/common", true);
    auto* entry = Manager().GetCachedAssetBundle("ui/common");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->Persistent);
    EXPECT_EQ(entry->ReferenceCount(), 0);
    // A later plain open neither turns the entry into a counted one nor adds to it, so the count
    // stays 0 and unloads, even of 5 at once, do nothing.
    Open("ui/common", false);
    EXPECT_EQ(entry->ReferenceCount(), 0);
    Manager().UnloadAssetBundle("ui/common");
    Manager().UnloadAssetBundle("ui/common", 5);
    EXPECT_TRUE(Cached("ui/common"));
    EXPECT_FALSE(bundle.IsNull());
}

TEST_F(ManagerLoadTest, DependenciesOpenFirstAndAreReleasedOnClose) {
    // One reference from this open and one for ui/main make two. Closing ui/main gives back only
    // its own, so ui/common stays open until the test unloads it as well.
    Open("ui/common");
    Ptr<AssetBundle> main = Open("ui/main");
    ASSERT_FALSE(main.IsNull());
    EXPECT_EQ(Count("ui/common"), 2) << "the dependency holds one reference for ui/main";
    Manager().UnloadAssetBundle("ui/main");
    EXPECT_FALSE(Cached("ui/main"));
    EXPECT_EQ(Count("ui/common"), 1);
    Manager().UnloadAssetBundle("ui/common");
    EXPECT_FALSE(Cached("ui/common"));
}

TEST_F(ManagerLoadTest, ClosingTheLastUserClosesItsDependencyToo) {
    Ptr<AssetBundle> main = Open("ui/main");
    Ptr<AssetBundle> common;
    // The lookup adds no reference. If it did, ui/common would stay open after the unload below.
    ASSERT_TRUE(Manager().TryGetCachedAssetBundle("ui/common", common));
    Manager().UnloadAssetBundle("ui/main");
    EXPECT_FALSE(Cached("ui/common"));
    EXPECT_TRUE(common.IsNull());
}

TEST_F(ManagerLoadTest, PersistentLoadOpensItsDependenciesPersistent) {
    Open("ui/main", true);
    EXPECT_TRUE(Manager().GetCachedAssetBundle("ui/common")->Persistent);
}

TEST_F(ManagerLoadTest, NameNotInTheCatalogueGivesNone) {
    EXPECT_TRUE(Open("ui/none").IsNull());
    EXPECT_TRUE(log_.Contains("Asset bundle loading asynchronous error! Bundle info not found by name: ui/none"));
    EXPECT_FALSE(Cached("ui/none"));
}

TEST_F(ManagerLoadTest, UnloadWhileOpeningEndsTheLoadAndGivesBackItsDependencies) {
    auto load = Manager().LoadAssetBundleAsync("ui/main");
    // The unload comes before a step is made. The entry goes at once, and the load, when it runs
    // on, has to see that it is no longer wanted: it gives none, puts no new entry in place and
    // releases ui/common.
    Manager().UnloadAssetBundle("ui/main");
    EXPECT_FALSE(Cached("ui/main"));
    EXPECT_TRUE(Await(std::move(load)).IsNull());
    EXPECT_FALSE(Cached("ui/main"));
    EXPECT_FALSE(Cached("ui/common")) << "the dependency it opened was given back";
}

TEST_F(ManagerLoadTest, CancelledLoadLeavesNoEntryAndALaterLoadWorks) {
    engine::CancellationTokenSource source;
    auto load = Manager().LoadAssetBundleAsync("ui/main", false, source.Token());
    source.Cancel();
    Finish(load);
    EXPECT_TRUE(load.IsCanceled());
    // The cleanup may end later than the cancelled task, so the cache is polled. The counts of 1
    // after the new load show that no reference of the cancelled one was left over.
    EXPECT_TRUE(StepUntil([&] { return !Cached("ui/main") && !Cached("ui/common"); }));
    EXPECT_FALSE(Open("ui/main").IsNull());
    EXPECT_EQ(Count("ui/main"), 1);
    EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(ManagerLoadTest, WaiterOpensTheBundleItselfWhenTheLoadItWaitedOnIsCancelled) {
    engine::CancellationTokenSource source;
    auto cancelled = Manager().LoadAssetBundleAsync("ui/common", false, source.Token());
    auto waiter = Manager().LoadAssetBundleAsync("ui/common");
    // Only the first load has the token. Its cancellation must not spread to the waiter, which
    // still wants the bundle, opens it and ends with a count of 1.
    source.Cancel();
    Ptr<AssetBundle> bundle = Await(std::move(waiter));
    EXPECT_TRUE(cancelled.IsCanceled());
    ASSERT_FALSE(bundle.IsNull());
    EXPECT_EQ(Count("ui/common"), 1) << "only the waiter's reference";
}

TEST_F(ManagerLoadTest, WaiterThatIsCancelledGivesItsReferenceBack) {
    engine::CancellationTokenSource source;
    auto loader = Manager().LoadAssetBundleAsync("ui/common");
    auto waiter = Manager().LoadAssetBundleAsync("ui/common", false, source.Token());
    // The reference of a waiter is taken when it calls, not when the bundle is open, so a
    // cancelled waiter has one to give back. The load it waited on goes on undisturbed.
    EXPECT_EQ(Count("ui/common"), 2);
    source.Cancel();
    EXPECT_FALSE(Await(std::move(loader)).IsNull());
    EXPECT_TRUE(waiter.IsCanceled());
    EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(ManagerLoadTest, DestroyingTheManagerCancelsItsLoadsAndClosesItsBundles) {
    Ptr<AssetBundle> items = Open("ui/items");
    auto load = Manager().LoadAssetBundleAsync("ui/common");
    // Both effects are checked without a step, so the destruction itself has to cancel the load
    // and close the bundles that are still referenced.
    engine::Object::DestroyImmediate(Manager().GetNode());
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_TRUE(items.IsNull());
    EXPECT_NE(AssetBundleManager::Instance(), nullptr) << "a new one is made on demand";
}

// ---- assets ----

TEST_F(ManagerLoadTest, LoadsATextAssetFromAnEncipheredPackagedBundle) {
    auto text = Await(Manager().LoadAssetAsync<engine::TextAsset>("config/tables", "LevelConfig"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), kTablesText);
    EXPECT_EQ(Count("config/tables"), 1);
    // The path form splits at the last slash into the bundle config/tables and the asset
    // LevelConfig. Each asset load adds a reference to the bundle, though the asset itself is the
    // same object.
    auto byPath = Await(Manager().LoadAssetAsync<engine::TextAsset>("config/tables/LevelConfig"));
    EXPECT_EQ(byPath, text) << "the bundle gives the object it loaded before";
    EXPECT_EQ(Count("config/tables"), 2);
}

struct DamagedUpdate {
    const char* name;
    std::string bytes;
};
void PrintTo(const DamagedUpdate& d, std::ostream* out) { *out << d.name; }

class DamagedUpdateTest : public ManagerLoadTest, public testing::WithParamInterface<DamagedUpdate> {};

// One garbled downloaded file used to stop every later start; now it goes and the packaged copy serves.
TEST_P(DamagedUpdateTest, IsDeletedAndThePackagedCopyUsed) {
    const AssetBundleInfo& info = Manager().BundleInfoDict().at("config/tables");
    const fs::path updated = Manager().GetUpdatedPath(info);
    // Written where a downloaded copy of this bundle belongs, the file is tried before the
    // packaged one. When it proves damaged it is deleted and the same load goes on with the
    // packaged copy, so the caller sees no failure.
    WriteText(updated, GetParam().bytes);
    auto text = Await(Manager().LoadAssetAsync<engine::TextAsset>("config/tables", "LevelConfig"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), kTablesText);
    EXPECT_FALSE(fs::exists(updated)) << "the damaged file is gone, so the next start is sound";
    EXPECT_TRUE(log_.Contains("config/tables")) << "the event is logged";
    EXPECT_TRUE(log_.Contains(updated.string()));
}

// The third case is a zip that is whole but holds nothing: 4 signature bytes and 18 zeros make the
// 22-byte end record, the shortest valid archive. It has no manifest, so being readable as a zip
// is not enough.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedUpdateTest,
    testing::Values(DamagedUpdate{"Garbled", std::string(600, 'x')}, DamagedUpdate{"Empty", std::string()},
                    DamagedUpdate{"ZipOfAnotherKind", std::string("PK\x05\x06", 4) + std::string(18, '\0')}),
    [](const testing::TestParamInfo<DamagedUpdate>& info) { return info.param.name; });

TEST_F(ManagerLoadTest, PathThatCannotBeSplitIsAnArgumentError) {
    // Without a slash there is no bundle name to take from the path. The task is faulted when it
    // is returned, and the exception is thrown when its result is read.
    auto load = Manager().LoadAssetAsync<engine::TextAsset>("LevelConfig");
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), std::invalid_argument);
}

TEST_F(ManagerLoadTest, MissingAssetOrWrongTypeGivesNoneButKeepsTheBundleReference) {
    // The bundle is opened before the asset is looked for, so each of the two failed loads leaves
    // a reference. A caller that gets none still has to unload the bundle. Button is there, but as
    // a template and not as text.
    EXPECT_FALSE(Await(Manager().LoadAssetAsync<engine::Template>("ui/common", "Nope")));
    EXPECT_TRUE(log_.Contains("Asset loading failed bundle:ui/common, asset:Nope"));
    EXPECT_FALSE(Await(Manager().LoadAssetAsync<engine::TextAsset>("ui/common", "Button")));
    EXPECT_EQ(Count("ui/common"), 2);
}

TEST_F(ManagerLoadTest, AtlasLoadsWithItsSprites) {
    auto sprites = Await(Manager().LoadAssetWithSubAssetsAsync<engine::Sprite>("ui/items", "Items"));
    ASSERT_TRUE(sprites);
    std::vector<std::string> names;
    for (const auto& sprite : *sprites) names.push_back(sprite->Name());
    // Sorted so that the order in which the sprites come does not matter.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"coin", "key", "star"}));
    auto atlas = Await(Manager().LoadAssetWithSubAssetsAsync<engine::SpriteAtlas>("ui/items/Items"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->size(), 1u);

    EXPECT_FALSE(Await(Manager().LoadAssetWithSubAssetsAsync<engine::Sprite>("ui/items", "Nope")));
    EXPECT_TRUE(log_.Contains("Asset loading failed bundle:ui/items, asset:Nope"));
}

TEST_F(ManagerLoadTest, AllAssetsOfAType) {
    auto sprites = Await(Manager().LoadAllAssetsAsync<engine::Sprite>("ui/items"));
    ASSERT_TRUE(sprites);
    EXPECT_EQ(sprites->size(), 3u);
    // A type with no asset in the bundle gives none and a log line, not an empty list.
    EXPECT_FALSE(Await(Manager().LoadAllAssetsAsync<engine::TextAsset>("ui/items")));
    EXPECT_TRUE(log_.Contains("Asset loading failed bundle:ui/items"));
}

TEST_F(ManagerLoadTest, SubAssetLoadsFromABundleThatDidNotOpenAreErrors) {
    // Opening a name that is not in the catalogue gives a null bundle. Here that becomes a fault,
    // so it can be told from a missing asset in an open bundle, which gives none.
    auto load = Manager().LoadAssetWithSubAssetsAsync<engine::Sprite>("ui/none", "Items");
    Finish(load);
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), engine::BundleError);
}

TEST_F(ManagerLoadTest, SynchronousLoadsNeedAnOpenBundleAndAddNoReference) {
    EXPECT_FALSE(Manager().LoadFromCachedAssetBundle<engine::Template>("ui/common", "Button"));
    EXPECT_TRUE(log_.Contains("Asset bundle ui/common not found in cache!"));
    Open("ui/common");
    EXPECT_TRUE(Manager().LoadFromCachedAssetBundle<engine::Template>("ui/common", "Button"));
    EXPECT_FALSE(Manager().LoadFromCachedAssetBundle<engine::Template>("ui/common", "Nope"));
    EXPECT_TRUE(log_.Contains("Asset Nope not found in bundle ui/common!"));
    EXPECT_EQ(Count("ui/common"), 1);
}

TEST_F(ManagerLoadTest, RegisteringASecondBundleForANameIsADuplicate) {
    Open("ui/common");
    auto other = AssetBundle::LoadFromFile(tree_.BundleFile("ui/common"));
    // The cache keeps the bundle object it has, and the refused call leaves the count at 1.
    auto& entry = Manager().CacheAssetBundle("ui/common", other, false);
    EXPECT_TRUE(log_.Contains("Cache asset bundle duplicated! name:ui/common"));
    EXPECT_NE(entry.AssetBundle(), other);
    EXPECT_EQ(entry.ReferenceCount(), 1);
}

TEST_F(ManagerLoadTest, UnloadAllKeepsPersistentEntriesUnlessAsked) {
    Ptr<AssetBundle> persistent = Open("ui/items", true);
    Ptr<AssetBundle> counted = Open("ui/main");
    // Only the second argument differs between the two calls: it decides whether persistent
    // entries go too. Counted entries are closed although their references were not given back.
    Manager().UnloadAllAssetBundles(true, false);
    EXPECT_TRUE(counted.IsNull());
    EXPECT_FALSE(Cached("ui/main"));
    EXPECT_FALSE(Cached("ui/common"));
    EXPECT_FALSE(persistent.IsNull());
    Manager().UnloadAllAssetBundles(true, true);
    EXPECT_TRUE(persistent.IsNull());
    EXPECT_FALSE(Cached("ui/items"));
}

TEST_F(ManagerLoadTest, UnloadUnusedClosesOnlyEntriesNotInUse) {
    Open("ui/items");
    Ptr<AssetBundle> common = Open("ui/common");
    // Release lowers the count of the entry but closes nothing, so ui/items stays in the cache at
    // 0 until UnloadUnusedAssetBundles finds it. ui/common is still at 1 and stays.
    Manager().GetCachedAssetBundle("ui/items")->Release(1);
    Manager().UnloadUnusedAssetBundles();
    EXPECT_FALSE(Cached("ui/items"));
    EXPECT_FALSE(common.IsNull());
    // Released to nothing by hand: a later open opens it anew instead of finding a dead entry.
    Manager().GetCachedAssetBundle("ui/common")->Release(1);
    EXPECT_FALSE(Open("ui/common").IsNull());
    EXPECT_EQ(Count("ui/common"), 1);
}

// ---- damaged files ----

engine::platform::Bytes HandMade(const std::string& manifest, std::vector<pack::ZipEntry> entries = {}) {
    // The manifest goes in front of the other entries, and nothing here checks that it agrees with
    // them, so a case can make a well-formed zip with a false manifest.
    entries.insert(entries.begin(), {"manifest.json", {manifest.begin(), manifest.end()}, true});
    return pack::WriteZip(entries);
}

struct Damage {
    const char* name;
    const char* bundle;
    std::function<void(const fs::path& file)> apply;
    const char* message;  // a part of the error after the bundle's name
};

class DamagedBundleTest : public ManagerLoadTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedBundleTest, GivesNoneLeavesNoEntryAndOpensOnceRepaired) {
    const Damage& damage = GetParam();
    const fs::path file = tree_.BundleFile(damage.bundle);
    // Kept for the repair. Putting these bytes back is all it takes for the next load to succeed,
    // so a failed open must not be remembered.
    const auto good = ReadBytes(file);
    damage.apply(file);

    auto first = Manager().LoadAssetBundleAsync(damage.bundle);
    auto second = Manager().LoadAssetBundleAsync(damage.bundle);
    EXPECT_TRUE(Await(std::move(first)).IsNull());
    EXPECT_TRUE(Await(std::move(second)).IsNull()) << "a load waiting on a failed one gets none too";
    EXPECT_FALSE(Cached(damage.bundle));
    EXPECT_EQ(CountLines("could not be opened"), 1u) << "one open for both";
    EXPECT_TRUE(log_.Contains(std::string("Asset bundle ") + damage.bundle + " could not be opened"));
    EXPECT_TRUE(log_.Contains(damage.message));

    WriteBytes(file, good);
    EXPECT_FALSE(Open(damage.bundle).IsNull());
    EXPECT_EQ(Count(damage.bundle), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBundleTest,
    testing::Values(Damage{"Missing", "ui/common", [](const fs::path& file) { fs::remove(file); }, "common.bytes"},
                    Damage{"Truncated", "ui/common",
                           [](const fs::path& file) {
                               auto bytes = ReadBytes(file);
                               // A zip keeps its directory at the end, so half a file has lost it.
                               bytes.resize(bytes.size() / 2);
                               WriteBytes(file, bytes);
                           },
                           "as a bundle archive"},
                    Damage{"Garbled", "ui/common",
                           [](const fs::path& file) {
                               auto bytes = ReadBytes(file);
                               // Starts with the first byte; xor with a nonzero value is sure to
                               // change each byte it meets.
                               for (size_t i = 0; i < bytes.size(); i += 7) bytes[i] ^= 0x5A;
                               WriteBytes(file, bytes);
                           },
                           "Bundle '"},
                    Damage{"WrongPassword", "config/tables",
                           [](const fs::path& file) {
                               // Deciphered with the right password and enciphered again with
                               // another, so the file is well formed and only the key is wrong.
                               auto plain = engine::XxteaDecipherFramed(ReadBytes(file), kPassword);
                               WriteBytes(file, engine::XxteaEncipherFramed(*plain, "another password"));
                           },
                           "does not decipher"},
                    Damage{"NotEnciphered", "config/tables",
                           [](const fs::path& file) {
                               // A whole archive, but plain where an enciphered one is expected.
                               // It has to be refused, not opened as it is.
                               WriteBytes(file, *engine::XxteaDecipherFramed(ReadBytes(file), kPassword));
                           },
                           "does not decipher"},
                    Damage{"ManifestNamesAMissingFile", "ui/common",
                           [](const fs::path& file) {
                               // The archive holds nothing but this manifest, so the file it names
                               // for Button is missing.
                               WriteBytes(file, HandMade(R"({"format": 1, "bundle": "ui/common", "assets": [
                       {"name": "Button", "type": "template", "file": "Button.json"}]})"));
                           },
                           "Button.json"},
                    Damage{"ManifestEscapesTheArchive", "ui/common",
                           [](const fs::path& file) {
                               // The named file would lie outside the archive; the message must
                               // show the name as written.
                               WriteBytes(file, HandMade(R"({"format": 1, "bundle": "ui/common", "assets": [
                       {"name": "Button", "type": "text", "file": "../Button.txt"}]})"));
                           },
                           "../Button.txt"},
                    Damage{"AnotherBundlesFile", "ui/common",
                           [](const fs::path& file) {
                               // Everything agrees inside this archive, the listed a.txt included.
                               // Only the bundle name differs from the one asked for.
                               WriteBytes(file, HandMade(R"({"format": 1, "bundle": "ui/other", "assets": [
                       {"name": "A", "type": "text", "file": "a.txt"}]})",
                                                         {{"a.txt", {'a'}, false}}));
                           },
                           "the file holds the bundle 'ui/other'"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(ManagerLoadTest, DamagedDependencyDoesNotStopItsUser) {
    // Three bytes cannot be a bundle, so the dependency fails and has no entry. The unload of
    // ui/main must then cope with a dependency that is not in the cache.
    WriteBytes(tree_.BundleFile("ui/common"), {1, 2, 3});
    Ptr<AssetBundle> main = Open("ui/main");
    EXPECT_FALSE(main.IsNull());
    EXPECT_FALSE(Cached("ui/common"));
    Manager().UnloadAssetBundle("ui/main");
    EXPECT_FALSE(Cached("ui/main"));
}

}  // namespace
