// Content updates against a real HTTP server serving a newer content build.
#include <gtest/gtest.h>

#include "content/asset_bundle_downloader.h"
#include "content/asset_bundle_update_processor.h"
#include "content/asset_bundle_utility.h"
#include "content_test_support.h"
#include "engine/platform/http/http.h"
#include "events/event_center.h"
#include "loading/loading_events.h"

namespace {

using namespace contenttest;
using Tolmar::ABM::AssetBundleStoreType;
using Tolmar::ABM::IAssetBundleDownloadGroupListener;

// Records the calls in order for the tests to compare. The byte counts of the finish call are
// ignored.
class Listener : public IAssetBundleDownloadGroupListener {
public:
    void OnDownloadProgress(uint64_t downloaded, uint64_t total) override { progress.emplace_back(downloaded, total); }
    void OnDownloadFinished(bool success, uint64_t, uint64_t) override { results.push_back(success); }
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    std::vector<bool> results;
};

// Two content trees are in play: the inherited one is what the app shipped, at version 1, and
// next_ is what the server offers. Tests build the next content, run the update and then look at
// request counts, the manager's catalogue and the writable folder.
class UpdateTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The server is set up before it has any content; a test has to build or route some before
        // it checks for updates.
        Manager().SetupRemote(server_.BaseUrl());
    }
    void TearDown() override {
        EXPECT_EQ(engine::platform::Http::ActiveCount(), 0u);
        ContentTest::TearDown();
    }

    // The next content build: version 2 with new tables and a new button, served with every bundle.
    void BuildNext(bool changeContent = true) {
        // Starts from the same standard content, so a bundle that is not overwritten below comes
        // out unchanged and must not be downloaded.
        WriteStandardContent(next_, 2);
        // Without the changes only the version number differs from the shipped build.
        if (changeContent) {
            next_.Write("bundles/config/tables/LevelConfig.csv",
                        "#Id,Scene,TargetSequence,TargetSegment\n#the newer table\n");
            next_.Write("bundles/ui/common/Button.template.json", R"({"name": "Button", "active": false})");
            next_.Write("bundles/levels/extra/Scene.txt", "scene two\n");
        }
        ASSERT_EQ(next_.Pack(false, true).exitCode, 0) << next_.Errors();
        const VersionConfig catalogue = Next();
        // The pack tool puts the packaged bundles in its output folder, while an update fetches
        // from the server. They are copied to the paths the new catalogue gives them, so that each
        // can be requested.
        for (const auto& info : catalogue.Bundles) {
            const fs::path packaged = next_.Out() / "bundles" / (info.Name + ".bytes");
            // Server-only bundles have no packaged file; the pack tool has already put them in the
            // server tree.
            if (!fs::exists(packaged)) continue;
            const fs::path served = next_.Server() / ServerPath(catalogue, info.Name).substr(1);
            // copy_file does not create missing folders.
            fs::create_directories(served.parent_path());
            fs::copy_file(packaged, served, fs::copy_options::overwrite_existing);
        }
    }
    // Read from disk on each call, so it reflects the latest pack and needs one to have run. It
    // does not depend on what the server is told to answer.
    VersionConfig Next() const { return ReadCatalogue(next_.CatalogueFile()); }
    std::string Served(const std::string& name) const { return ServerPath(Next(), name); }
    fs::path SavedCatalogue() const {
        // The app version is part of the path, so a catalogue saved under one app version is not
        // found under another.
        return engine::platform::Paths::WritableFolder() / Tolmar::ABM::AppVersion() / "assetpack" / "vc.bytes";
    }
    // Counts bundle requests and leaves out those for the catalogue itself.
    int BundleRequests() const {
        int count = 0;
        for (const auto& info : Next().Bundles) count += server_.RequestCount(Served(info.Name));
        return count;
    }

    // Declared before the server, whose initializer reads this tree's folder. Destruction runs the
    // other way round, so the server goes before the files it serves.
    test::ContentTree next_;
    test::HttpServer server_{next_.Server()};
};

// Follows a whole update: the download of what changed, the new catalogue in memory and on disk,
// the new content on loading, and the state after a restart.
TEST_F(UpdateTest, DownloadsTheChangedBundlesAndAdoptsTheCatalogue) {
    BuildNext();
    auto listener = std::make_shared<Listener>();
    EXPECT_TRUE(Await(Manager().CheckUpdateAsync(listener)));

    EXPECT_EQ(server_.RequestCount(Served("config/tables")), 1);
    EXPECT_EQ(server_.RequestCount(Served("ui/common")), 1);
    EXPECT_EQ(server_.RequestCount(Served("ui/main")), 0) << "unchanged";
    EXPECT_EQ(server_.RequestCount(Served("levels/extra")), 0) << "server-only bundles wait for first use";
    // The listener hears one result for the whole group, not one per bundle.
    EXPECT_EQ(listener->results, std::vector<bool>{true});
    EXPECT_TRUE(Manager().WorkingGroups().empty());

    EXPECT_EQ(Manager().VersionNumber(), 2);
    EXPECT_EQ(ReadCatalogue(SavedCatalogue()).VersionNum, 2);
    // The manager's entry must carry the new checksum, or the next load would still look for the
    // old file.
    EXPECT_EQ(Manager().BundleInfoDict().at("config/tables").MD5, EntryOf(Next(), "config/tables").MD5);
    auto tables = Await(Manager().LoadAssetAsync<engine::TextAsset>("config/tables/LevelConfig"));
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->Text(), "#Id,Scene,TargetSequence,TargetSegment\n#the newer table\n");

    // The next start reads the stored catalogue.
    engine::Engine::Reset();
    // No update check runs after the restart, so the 2 can come only from the saved file; the
    // shipped catalogue says 1.
    AssetBundleManager::Instance()->Init("assetpack/vc", kPassword);
    EXPECT_EQ(AssetBundleManager::Instance()->VersionNumber(), 2);
}

TEST_F(UpdateTest, ProgressGoesToTheListenerEveryFrameWhileDownloading) {
    BuildNext();
    // Sending the table bundle in small pieces stretches the download over several frames;
    // otherwise it could finish before any progress was reported.
    server_.SetFault(Served("config/tables"), {.trickleBytes = 64, .trickleInterval = 0.003});
    auto listener = std::make_shared<Listener>();
    EXPECT_TRUE(Await(Manager().CheckUpdateAsync(listener)));
    ASSERT_GT(listener->progress.size(), 2u);
    // The total has to be known from the start, since no report may show more bytes than it.
    for (auto [downloaded, total] : listener->progress) EXPECT_LE(downloaded, total);
}

TEST_F(UpdateTest, SameVersionOnTheServerIsNothingToDo) {
    WriteStandardContent(next_, 1);
    ASSERT_EQ(next_.Pack(false, true).exitCode, 0);
    // Having nothing to do counts as success, and a null listener is accepted.
    EXPECT_TRUE(Await(Manager().CheckUpdateAsync(nullptr)));
    EXPECT_EQ(server_.TotalRequestCount(), 1) << "only the catalogue";
    EXPECT_FALSE(fs::exists(SavedCatalogue()));
}

TEST_F(UpdateTest, UnchangedBundlesAreAppliedAtOnceWithoutDownloads) {
    // The version is newer but the bundle checksums are the same, so the update list is empty. The
    // catalogue must still be adopted and saved, or the same check would repeat at the next start.
    BuildNext(false);
    EXPECT_TRUE(Manager().GetUpdateList(Next()).empty());
    EXPECT_TRUE(Await(Manager().CheckUpdateAsync(nullptr)));
    EXPECT_EQ(BundleRequests(), 0);
    EXPECT_EQ(Manager().VersionNumber(), 2);
    EXPECT_TRUE(fs::exists(SavedCatalogue()));
}

TEST_F(UpdateTest, FailedBundleLeavesTheCatalogueAndKeepsWhatArrived) {
    BuildNext();
    server_.SetFault(Served("config/tables"), {.status = 500});
    auto listener = std::make_shared<Listener>();
    EXPECT_FALSE(Await(Manager().CheckUpdateAsync(listener)));
    EXPECT_EQ(listener->results, std::vector<bool>{false});
    // The catalogue is adopted as a whole or not at all: one missing bundle keeps version 1 in
    // memory and nothing on disk.
    EXPECT_EQ(Manager().VersionNumber(), 1);
    EXPECT_FALSE(fs::exists(SavedCatalogue()));
    EXPECT_TRUE(Manager().WorkingGroups().empty());
    const AssetBundleInfo common = EntryOf(Next(), "ui/common");
    // The bundle that did arrive stays in the writable folder even though no adopted catalogue
    // refers to it yet; the second run relies on that.
    EXPECT_TRUE(fs::exists(Manager().GetUpdatedPath(common)));

    // Next time only what is missing is fetched.
    server_.ClearFault(Served("config/tables"));
    EXPECT_EQ(Manager().GetUpdateList(Next()).size(), 1u);
    EXPECT_TRUE(Await(Manager().CheckUpdateAsync(listener)));
    // Still the single request of the first run. The failed bundle has two, the failure and the
    // retry.
    EXPECT_EQ(server_.RequestCount(Served("ui/common")), 1);
    EXPECT_EQ(server_.RequestCount(Served("config/tables")), 2);
}

struct BadCatalogueAnswer {
    const char* name;
    std::function<void(test::HttpServer&)> setup;
    // A part of the log text that shows the answer was refused for the intended reason and not for
    // some other one.
    const char* message;
};

class BadServerCatalogueTest : public UpdateTest, public testing::WithParamInterface<BadCatalogueAnswer> {};

TEST_P(BadServerCatalogueTest, ChangesNothing) {
    BuildNext();
    GetParam().setup(server_);
    EXPECT_FALSE(Await(Manager().CheckUpdateAsync(nullptr)));
    EXPECT_EQ(Manager().VersionNumber(), 1);
    // The count goes by the real next catalogue on disk, so it also works where the server's
    // answer was replaced by a broken one.
    EXPECT_EQ(BundleRequests(), 0);
    EXPECT_FALSE(fs::exists(SavedCatalogue()));
    EXPECT_TRUE(log_.Contains(GetParam().message));
}

// Has the length of an MD5 in hex, so that the entry using it is refused for its name and not for
// its checksum.
const std::string kMd5(32, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, BadServerCatalogueTest,
    testing::Values(
        BadCatalogueAnswer{"Failing", [](test::HttpServer& s) { s.SetFault("/assetpack/vc.bytes", {.status = 500}); },
                           "The server catalogue could not be fetched"},
        BadCatalogueAnswer{"CutShort", [](test::HttpServer& s) { s.SetFault("/assetpack/vc.bytes", {.cutAfter = 20}); },
                           "The server catalogue could not be fetched"},
        BadCatalogueAnswer{"NotJson", [](test::HttpServer& s) { s.SetRoute("/assetpack/vc.bytes", "<html>"); },
                           "not JSON"},
        BadCatalogueAnswer{"LacksBundles",
                           [](test::HttpServer& s) {
                               // Valid JSON with a newer version number, so the missing list is
                               // what gets it refused.
                               s.SetRoute("/assetpack/vc.bytes", R"({"VersionNum":9,"BundleRelativePath":"bundles"})");
                           },
                           "lacks \"Bundles\""},
        BadCatalogueAnswer{"PastTheSizeLimit",
                           [](test::HttpServer& s) {
                               // One byte over the limit, the smallest size that has to be
                               // refused.
                               s.SetRoute("/assetpack/vc.bytes",
                                          std::string(Tolmar::ABM::AssetBundleManager::MaxCatalogueBytes + 1, ' '));
                           },
                           "passes its limit"},
        BadCatalogueAnswer{
            "EscapingName",
            [](test::HttpServer& s) {
                // Bundle names become file paths, and the parent steps in this one would lead out
                // of the folder for downloads. The expected message quotes the name.
                s.SetRoute(
                    "/assetpack/vc.bytes",
                    R"({"VersionNum":9,"BundleRelativePath":"bundles","Bundles":[{"Dependency":[],"Encrypted":false,"MD5":")" +
                        kMd5 + R"(","Name":"../../../escape","Size":1,"_type":1}]})");
            },
            "\"../../../escape\""}),
    [](const testing::TestParamInfo<BadCatalogueAnswer>& info) { return std::string(info.param.name); });

// Each catalogue is sound alone; merged, ui/main -> ui/common -> ui/main. The update used to throw.
TEST_F(UpdateTest, AServerCatalogueWhoseMergeClosesACycleIsRefusedAndTheLocalOneKept) {
    VersionConfig server;
    // Any number above the local 1 will do; with an older one the merge would not be reached.
    server.VersionNum = 9;
    server.BundleRelativePath = Manager().GetVersionConfig().BundleRelativePath;
    AssetBundleInfo common = Manager().BundleInfoDict().at("ui/common");
    // The local half of the cycle. If the shipped ui/main stopped depending on ui/common, the
    // server's entry would close nothing and the test would lose its point.
    ASSERT_EQ(Manager().BundleInfoDict().at("ui/main").Dependency, std::vector<std::string>{"ui/common"});
    common.Dependency = {"ui/main"};
    // The server lists ui/common alone, so ui/main keeps its local entry in the merge, and the two
    // now point at each other.
    server.Bundles = {common};
    server_.SetRoute("/assetpack/vc.bytes", server.ToJson());
    // A copy and not a reference, since a reference would follow the very change the test looks
    // for.
    const VersionConfig before = Manager().GetVersionConfig();

    // Starts as true so that a throw, which skips the assignment, cannot pass for a refusal.
    bool result = true;
    EXPECT_NO_THROW(result = Await(Manager().CheckUpdateAsync(nullptr)));
    EXPECT_FALSE(result);
    EXPECT_EQ(Manager().GetVersionConfig(), before);
    EXPECT_FALSE(fs::exists(SavedCatalogue()));
    EXPECT_TRUE(log_.Contains("cycle")) << "the cycle is logged";
}

TEST_F(UpdateTest, UpdateListSkipsServerOnlyBundlesAndContentAlreadyHere) {
    BuildNext();
    const VersionConfig next = Next();
    // Asks the manager again on each call, because the list depends on the files present at that
    // moment.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& info : Manager().GetUpdateList(next)) out.push_back(info.Name);
        return out;
    };
    // levels/extra has changed as well, but it is server-only and therefore not listed.
    EXPECT_EQ(names(), (std::vector<std::string>{"config/tables", "ui/common"}));
    // The text is no bundle, yet the entry drops out: the list goes by whether the file exists,
    // not by what is in it.
    WriteText(Manager().GetUpdatedPath(EntryOf(next, "ui/common")), "already here");
    EXPECT_EQ(names(), std::vector<std::string>{"config/tables"});

    VersionConfig added = next;
    // Copies an entry that needs no update and changes just its name, so the unknown name is what
    // puts it on the list.
    added.Bundles.push_back(EntryOf(next, "ui/main"));
    added.Bundles.back().Name = "ui/new";
    EXPECT_EQ(Manager().GetUpdateList(added).back().Name, "ui/new") << "a bundle the app does not know";
}

TEST_F(UpdateTest, HandlerHoldsTheDownloadUntilPermitted) {
    BuildNext();
    std::vector<uint64_t> announced;
    // The task is kept and not awaited, since it cannot finish before the permission given below.
    // The handler writes to a local variable, which has to outlive the task.
    auto task = Manager().CheckUpdateAsync(nullptr, [&](uint64_t size) { announced.push_back(size); });
    ASSERT_TRUE(StepUntil([&] { return !announced.empty(); }));
    // The announced size is the sum of the bundles to be fetched; the changed server-only bundle
    // is not part of it.
    const uint64_t expected = EntryOf(Next(), "config/tables").Size + EntryOf(Next(), "ui/common").Size;
    EXPECT_EQ(announced, std::vector<uint64_t>{expected});
    // Thirty frames are half a second of frame time, enough to notice a download that starts
    // without permission.
    for (int i = 0; i < 30; ++i) engine::Engine::Get().Step(1 / 60.f);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(BundleRequests(), 0);
    Manager().StartUpdating();
    EXPECT_TRUE(Await(std::move(task)));
    EXPECT_EQ(Manager().VersionNumber(), 2);
}

TEST_F(UpdateTest, UpdateProcessorPermitsAtOnceAndShowsTheSizes) {
    BuildNext();
    std::vector<std::string> infos;
    Tolmar::EventCenter::EventSubscriber subscriber;
    subscriber.Subscribe(Tolmar::EventCenter::EventHandler<App::Loading::LoadingInfoUpdated>(
        [&](App::Loading::LoadingInfoUpdated& e) { infos.push_back(e.Info()); }));
    auto processor = std::make_shared<App::Loading::AssetBundleUpdateProcessor>();
    // The processor serves as both listener and handler. StartUpdating is not called here, so the
    // update completes only if OnUpdateNeeded gives the permission.
    EXPECT_TRUE(Await(Manager().CheckUpdateAsync(processor, [&](uint64_t size) { processor->OnUpdateNeeded(size); })));
    EXPECT_TRUE(processor->NeedUpdate());
    EXPECT_TRUE(processor->IsUpdateFinished());
    EXPECT_TRUE(processor->UpdateSucceed());
    EXPECT_EQ(processor->UpdateProgress(), 1.f);
    const uint32_t total = EntryOf(Next(), "config/tables").Size + EntryOf(Next(), "ui/common").Size;
    ASSERT_FALSE(infos.empty());
    // The first text shows 0 of the total, so it is sent before any byte has been counted.
    EXPECT_EQ(infos.front(), "Loading..." + App::Loading::AssetBundleUpdateProcessor::GetLoadSizeInfo(0, total));
}

TEST_F(UpdateTest, ApplyMergesIntoTheLocalCatalogue) {
    VersionConfig incoming;
    incoming.VersionNum = 7;
    incoming.BundleRelativePath = "bundles";
    // A copy of the local entry; editing it leaves the manager's own one alone until the merge.
    AssetBundleInfo changed = Manager().BundleInfoDict().at("ui/main");
    changed.MD5 = std::string(32, 'b');
    changed.Size = 99;
    // The shipped entry depends on ui/common. An empty list shows that the merge replaces
    // dependencies instead of adding to them.
    changed.Dependency = {};
    changed.SetType(AssetBundleStoreType::Remote);  // the kind stays what the app shipped
    AssetBundleInfo added = changed;
    // Copied after the edits, so the new entry shares checksum, size and store type with the
    // changed one and differs in name.
    added.Name = "ui/added";
    incoming.Bundles = {changed, added};

    // Taken before the merge. Of the two incoming entries one replaces a known bundle and one is
    // new, so the count grows by one and not by two.
    const size_t before = Manager().GetVersionConfig().Bundles.size();
    Manager().ApplyNewVersionConfig(incoming);
    const VersionConfig& merged = Manager().GetVersionConfig();
    EXPECT_EQ(Manager().VersionNumber(), 7);
    ASSERT_EQ(merged.Bundles.size(), before + 1);
    const AssetBundleInfo& main = Manager().BundleInfoDict().at("ui/main");
    EXPECT_EQ(main.MD5, changed.MD5);
    EXPECT_EQ(main.Size, 99u);
    EXPECT_TRUE(main.Dependency.empty());
    EXPECT_EQ(main.Type(), AssetBundleStoreType::Local);
    // New entries go to the end, behind those already known.
    EXPECT_EQ(merged.Bundles.back().Name, "ui/added");
    EXPECT_TRUE(Manager().AssetBundleExists("config/tables")) << "entries the new catalogue lacks stay";
    // The merged catalogue is saved, not the incoming one; otherwise the bundles the server left
    // out would be gone after a restart.
    EXPECT_EQ(ReadCatalogue(SavedCatalogue()), merged);
}

}  // namespace
