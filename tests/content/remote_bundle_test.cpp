// Server-only bundles: fetched from the content server (a real HTTP server serving the tree the pack tool
// wrote) on first use, then opened from the writable folder.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "content_test_support.h"
#include "engine/platform/http/http.h"

namespace {

using namespace contenttest;

// The middle byte of the data of the first zip entry whose name contains `name`, from its local header.
std::optional<size_t> MiddleOfEntryData(const engine::platform::Bytes& zip, std::string_view name) {
    // Zip numbers are little-endian, so the lower byte comes first: the bytes 0x1A 0x02 give
    // 0x021A, or 538. Neither helper checks bounds, so the loop below has to keep every offset
    // inside the archive.
    auto u16 = [&](size_t at) { return size_t{zip[at]} | size_t{zip[at + 1]} << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // A local header has 30 fixed bytes before the name, and the loop bound keeps the reads of
    // those fields inside the archive. The scan moves byte by byte, so it needs neither the
    // central directory nor a correct entry length to reach the next header.
    for (size_t at = 0; at + 30 <= zip.size(); ++at) {
        if (u32(at) != 0x04034b50) continue;  // "PK\3\4"
        // Offset 18 holds the compressed size, which is the length of the data as it lies in the
        // archive and so the right one for finding a byte in it.
        const size_t nameLength = u16(at + 26), extraLength = u16(at + 28), size = u32(at + 18);
        if (at + 30 + nameLength > zip.size()) break;
        const std::string_view entry(reinterpret_cast<const char*>(zip.data()) + at + 30, nameLength);
        // An entry of size 0 has no data byte to point at, so the search goes on. With a header at
        // 0, a 9-byte name, no extra field and 10 data bytes, the result is 0 + 30 + 9 + 0 + 5 =
        // 44.
        if (entry.find(name) != std::string_view::npos && size > 0)
            return at + 30 + nameLength + extraLength + size / 2;
    }
    return std::nullopt;
}

class RemoteBundleTest : public ContentTest {
protected:
    // The catalogue entry and the request path are looked up once here. The path starts with a
    // slash, as the server's request counts and faults expect.
    void SetUp() override {
        ContentTest::SetUp();
        Manager().SetupRemote(server_.BaseUrl());
        extra_ = Manager().BundleInfoDict().at("levels/extra");
        path_ = ServerPath(Packaged(), "levels/extra");
    }
    // The count is taken before the base class cleans up, so a request that outlives its test body
    // shows up as a failure of that test.
    void TearDown() override {
        EXPECT_EQ(engine::platform::Http::ActiveCount(), 0u);
        ContentTest::TearDown();
    }

    std::shared_ptr<engine::TextAsset> LoadScene() {
        return Await(Manager().LoadAssetAsync<engine::TextAsset>("levels/extra", "Scene"));
    }
    // Paths are relative to the writable folder and come in no fixed order. The folder has to
    // exist, because the iterator throws on a missing one.
    std::vector<std::string> WritableFiles() const {
        std::vector<std::string> files;
        for (auto& entry : fs::recursive_directory_iterator(engine::platform::Paths::WritableFolder())) {
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), engine::platform::Paths::WritableFolder()).string());
        }
        return files;
    }

    // The tree belongs to the base class, which is constructed before this member, so its server
    // folder can be passed on here.
    test::HttpServer server_{tree_.Server()};
    AssetBundleInfo extra_;
    std::string path_;
};

TEST_F(RemoteBundleTest, FetchedOnFirstUseThenOpenedFromTheWritableFolder) {
    // The leading slash is cut off because joining a path that starts with one would replace the
    // tree's folder instead of extending it.
    ASSERT_TRUE(fs::exists(tree_.Server() / path_.substr(1))) << "the pack tool wrote the server tree";
    auto scene = LoadScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Text(), "scene one\n");
    EXPECT_EQ(server_.RequestCount(path_), 1);
    EXPECT_TRUE(fs::exists(Manager().GetUpdatedPath(extra_)));

    // Without the unload the second load would be served by the bundle still open in memory and
    // would prove nothing about the file.
    Manager().UnloadAssetBundle("levels/extra");
    ASSERT_EQ(Manager().GetCachedAssetBundle("levels/extra"), nullptr);
    EXPECT_TRUE(LoadScene());
    EXPECT_EQ(server_.RequestCount(path_), 1) << "the downloaded file is used again";
}

TEST_F(RemoteBundleTest, ADamagedDownloadOfAServerOnlyBundleIsFetchedAfresh) {
    // The bad file is in place before the first load, so the single request counted below is the
    // replacement download.
    WriteText(Manager().GetUpdatedPath(extra_), "not a bundle");
    auto scene = LoadScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Text(), "scene one\n");
    EXPECT_EQ(server_.RequestCount(path_), 1);
    EXPECT_TRUE(log_.Contains("downloaded again"));
}

TEST_F(RemoteBundleTest, AnAssetFailingItsCheckInADownloadSendsTheBundleBackForOneFreshDownload) {
    ASSERT_TRUE(LoadScene());
    Manager().UnloadAssetBundle("levels/extra");
    // One flipped bit inside the stored asset: the archive still opens, the asset fails its CRC.
    const fs::path file = Manager().GetUpdatedPath(extra_);
    engine::platform::Bytes bytes = ReadBytes(file);
    const std::optional<size_t> at = MiddleOfEntryData(bytes, "Scene");
    ASSERT_TRUE(at) << "the archive has an entry for the scene";
    // Flipping a bit changes no length, so headers and directory still match the data. A byte
    // 0x61, for example, becomes 0x65.
    bytes[*at] ^= 0x04;
    WriteBytes(file, bytes);

    auto scene = LoadScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Text(), "scene one\n");
    // One request came from the first load and one from the renewal; a third would mean the
    // renewal repeats itself.
    EXPECT_EQ(server_.RequestCount(path_), 2);
    EXPECT_TRUE(log_.Contains("is damaged")) << "the renewal is logged";
    EXPECT_NE(ReadBytes(file), bytes) << "the damaged file was replaced";
}

// Starting is simulated by reading the local version file again, which is where the clean-up
// happens. The second file lies in the same folder, so the test also shows that the clean-up goes
// by name and does not empty the folder.
TEST_F(RemoteBundleTest, StrayTemporariesOfCutOffDownloadsGoWhenTheManagerStarts) {
    const fs::path stray = fs::path(Manager().GetUpdatedPath(extra_).string() + ".tmp");
    const fs::path kept = Manager().GetUpdatedPath(extra_).parent_path() / "notes.txt";
    WriteText(stray, "half a bundle");
    WriteText(kept, "not ours to delete");
    Manager().LoadLocalVersionFile("assetpack/vc");
    EXPECT_FALSE(fs::exists(stray));
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(RemoteBundleTest, ConcurrentOpensMakeOneRequest) {
    // The delay keeps the first request unanswered while the second open starts; both tasks are
    // created before either is awaited.
    server_.SetFault(path_, {.delayBeforeHeaders = 0.1});
    auto a = Manager().LoadAssetBundleAsync("levels/extra");
    auto b = Manager().LoadAssetBundleAsync("levels/extra");
    EXPECT_FALSE(Await(std::move(a)).IsNull());
    EXPECT_FALSE(Await(std::move(b)).IsNull());
    EXPECT_EQ(server_.RequestCount(path_), 1);
    // The shared download still counts as two opens, so the bundle carries two references.
    EXPECT_EQ(Manager().GetCachedAssetBundle("levels/extra")->ReferenceCount(), 2);
}

struct BadServer {
    // Becomes the suffix of the test name, so it has to be unique and made of letters and digits.
    const char* name;
    test::HttpFault fault;
};

class BadServerTest : public RemoteBundleTest, public testing::WithParamInterface<BadServer> {};

TEST_P(BadServerTest, FailedDownloadGivesNoneWritesNothingAndIsRetriedLater) {
    server_.SetFault(path_, GetParam().fault);
    EXPECT_FALSE(LoadScene());
    EXPECT_TRUE(log_.Contains("Asset bundle downloading failed: levels/extra"));
    EXPECT_EQ(Manager().GetCachedAssetBundle("levels/extra"), nullptr);
    // The empty list covers temporaries as well as the bundle itself, since the helper walks the
    // whole folder.
    EXPECT_EQ(WritableFiles(), std::vector<std::string>{});

    server_.ClearFault(path_);
    EXPECT_TRUE(LoadScene());
    // The failed attempt and the retry make two; a remembered failure would leave the count at
    // one.
    EXPECT_EQ(server_.RequestCount(path_), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadServerTest,
                         testing::Values(BadServer{"Failing", {.status = 503}},
                                         BadServer{"CutShort", {.cutAfter = 100}},
                                         BadServer{"WrongBytes", {.wrongBytes = true}}),
                         [](const testing::TestParamInfo<BadServer>& info) { return std::string(info.param.name); });

TEST_F(RemoteBundleTest, SlowServerStillDelivers) {
    // The body arrives in pieces of 64 bytes, so a file of 640 bytes takes ten of them. Slowness
    // alone must not count as a failure.
    server_.SetFault(path_, {.trickleBytes = 64, .trickleInterval = 0.002});
    EXPECT_TRUE(LoadScene());
}

TEST_F(RemoteBundleTest, WithoutAServerTheDownloadFails) {
    // Replaces the server set in SetUp with a local port on which nothing is expected to listen,
    // so the connection itself fails rather than the answer.
    AssetBundleManager::Instance()->SetupRemote("http://127.0.0.1:1");
    EXPECT_FALSE(LoadScene());
    EXPECT_TRUE(log_.Contains("Asset bundle downloading failed: levels/extra"));
}

}  // namespace
