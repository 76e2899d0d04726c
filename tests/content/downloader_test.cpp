// Downloads of bundle files from a real HTTP server: MD5 checks, one request per content, groups of
// downloaders, and answers that are slow, failing, cut short or wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "content/asset_bundle_downloader.h"
#include "content_test_support.h"
#include "engine/platform/crypto.h"
#include "engine/platform/http/http.h"
#include "engine/task/cancellation.h"

namespace {

using namespace contenttest;
using Tolmar::ABM::AssetBundleDownloader;
using Tolmar::ABM::AssetBundleDownloadGroup;
using Tolmar::ABM::IAssetBundleDownloadGroupListener;

// Bytes that differ from position to position.
std::string Pattern(size_t size, uint64_t seed) {
    // An xorshift generator: the same seed gives the same bytes on each run, and another seed
    // gives another content and digest. The seed must not be 0, since shifts and xors keep it at 0
    // and the string would be all zero bytes.
    std::string out(size, '\0');
    for (char& c : out) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        c = static_cast<char>(seed);
    }
    return out;
}

// A catalogue entry that is true to the body: digest and size are both taken from it. Tests that
// need a false entry change a field afterwards or serve another body under the entry's path.
AssetBundleInfo InfoFor(const std::string& name, const std::string& body) {
    AssetBundleInfo info;
    info.Name = name;
    info.MD5 = engine::platform::Md5Hex(std::string_view(body));
    info.Size = static_cast<uint32_t>(body.size());
    info.SetType(Tolmar::ABM::AssetBundleStoreType::Local);
    return info;
}

class Listener : public IAssetBundleDownloadGroupListener {
public:
    void OnDownloadProgress(uint64_t downloaded, uint64_t total) override { progress.emplace_back(downloaded, total); }
    void OnDownloadFinished(bool success, uint64_t downloaded, uint64_t total) override {
        finished.push_back({success, downloaded, total});
    }
    struct Finish {
        bool success;
        uint64_t downloaded, total;
    };
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    std::vector<Finish> finished;
};

class DownloaderTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Manager().SetupRemote(server_.BaseUrl());
    }
    void TearDown() override {
        // The count is for the whole process, not for one downloader, so a transfer left behind
        // here could still run during the tests that follow.
        EXPECT_EQ(engine::platform::Http::ActiveCount(), 0u) << "a transfer outlived its test";
        ContentTest::TearDown();
    }

    // A bundle file served at the path the manager gives its entry.
    AssetBundleInfo Serve(const std::string& name, const std::string& body) {
        AssetBundleInfo info = InfoFor(name, body);
        server_.SetRoute(UrlPath(info), body);
        return info;
    }
    // The remote address without the server's base, used as the key for routes, faults and request
    // counts. It is still URL-encoded: a name such as levels/a reads the same either way, but one
    // with blanks or marks needs its route set under the decoded path.
    std::string UrlPath(const AssetBundleInfo& info) {
        return Manager().GetRemotePath(info).substr(server_.BaseUrl().size());
    }

    test::HttpServer server_;
};

TEST_F(DownloaderTest, DownloadsVerifiesAndPutsTheFileInPlace) {
    const std::string body = Pattern(50'000, 1);
    AssetBundleInfo info = Serve("levels/a", body);
    const fs::path save = Manager().GetUpdatedPath(info);  // its folders do not exist yet
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), save);
    EXPECT_EQ(downloader.DownloadedSize(), 0u);
    EXPECT_TRUE(Await(downloader.Download()));
    EXPECT_EQ(ReadText(save), body);
    EXPECT_FALSE(fs::exists(fs::path(save.string() + ".tmp")));
    EXPECT_EQ(downloader.DownloadedSize(), body.size());
    EXPECT_FALSE(AssetBundleDownloader::IsInFlight(info.MD5));
    // The in-flight mark and the last result are both looked up by digest, not by downloader. The
    // mark ends with the download, while the result stays to be asked for.
    EXPECT_EQ(AssetBundleDownloader::LastResult(info.MD5), true);
}

// The digest is put in upper case before the route is set, because the address contains it: a
// route made from the lower-case entry would not be the one the downloader asks for.
TEST_F(DownloaderTest, AnUpperCaseDigestInTheCatalogueVerifiesTheDownload) {
    const std::string body = Pattern(20'000, 7);
    AssetBundleInfo info = InfoFor("levels/upper", body);
    std::transform(info.MD5.begin(), info.MD5.end(), info.MD5.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    server_.SetRoute(UrlPath(info), body);
    const fs::path save = Manager().GetUpdatedPath(info);
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), save);
    EXPECT_TRUE(Await(downloader.Download()));
    EXPECT_EQ(ReadText(save), body);
}

TEST_F(DownloaderTest, TwoDownloadersOfOneContentMakeOneRequest) {
    const std::string body = Pattern(200'000, 2);
    AssetBundleInfo info = Serve("levels/a", body);
    // 200,000 bytes in pieces of 20,000 make ten pieces, 2 ms apart, so the first transfer is
    // still under way when the second downloader starts.
    server_.SetFault(UrlPath(info), {.trickleBytes = 20'000, .trickleInterval = 0.002});
    const fs::path save = Manager().GetUpdatedPath(info);
    AssetBundleDownloader first, second;
    first.Setup(info, Manager().GetRemotePath(info), save);
    second.Setup(info, Manager().GetRemotePath(info), save);
    auto a = first.Download();
    auto b = second.Download();
    EXPECT_TRUE(AssetBundleDownloader::IsInFlight(info.MD5));
    EXPECT_TRUE(Await(std::move(b)));
    EXPECT_TRUE(Await(std::move(a)));
    EXPECT_EQ(server_.RequestCount(UrlPath(info)), 1);
    EXPECT_EQ(ReadText(save), body);
}

TEST_F(DownloaderTest, WaiterWithAnotherSavePathGetsTheFileToo) {
    const std::string body = Pattern(10'000, 3);
    AssetBundleInfo info = Serve("levels/a", body);
    AssetBundleInfo twin = info;
    twin.Name = "levels/twin";  // the same bytes under another name
    AssetBundleDownloader first, second;
    first.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    // The second downloader gets the address of the first entry but the save path of its twin.
    // Sharing goes by the digest, which both entries have, so one transfer has to fill two files.
    second.Setup(twin, Manager().GetRemotePath(info), Manager().GetUpdatedPath(twin));
    auto a = first.Download();
    EXPECT_TRUE(Await(second.Download()));
    EXPECT_TRUE(Await(std::move(a)));
    EXPECT_EQ(ReadText(Manager().GetUpdatedPath(twin)), body);
    EXPECT_EQ(server_.TotalRequestCount(), 1);
}

struct BadAnswer {
    const char* name;
    test::HttpFault fault;
};

class BadAnswerTest : public DownloaderTest, public testing::WithParamInterface<BadAnswer> {};

// Each case starts with an older file at the save path. A bad answer has to leave it as it was,
// clear the in-flight mark and record the failure under the digest. The same downloader then
// succeeds once the fault is gone, so a failure does not stick.
TEST_P(BadAnswerTest, NeverReplacesAGoodFile) {
    const std::string body = Pattern(30'000, 4);
    AssetBundleInfo info = Serve("levels/a", body);
    server_.SetFault(UrlPath(info), GetParam().fault);
    const fs::path save = Manager().GetUpdatedPath(info);
    WriteText(save, "the good old file");
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), save);

    EXPECT_FALSE(Await(downloader.Download()));
    EXPECT_EQ(ReadText(save), "the good old file");
    EXPECT_FALSE(fs::exists(fs::path(save.string() + ".tmp")));
    EXPECT_FALSE(AssetBundleDownloader::IsInFlight(info.MD5));
    EXPECT_EQ(AssetBundleDownloader::LastResult(info.MD5), false);
    EXPECT_TRUE(log_.Contains("levels/a")) << "the error names the bundle";

    // A later download of the same content starts a new request.
    server_.ClearFault(UrlPath(info));
    EXPECT_TRUE(Await(downloader.Download()));
    EXPECT_EQ(ReadText(save), body);
}

// The first two fail by status, and CutShort ends after 1,000 of the 30,000 bytes. WrongBytes
// fails on its content, not on the connection.
INSTANTIATE_TEST_SUITE_P(Cases, BadAnswerTest,
                         testing::Values(BadAnswer{"Failing", {.status = 500}}, BadAnswer{"NotFound", {.status = 404}},
                                         BadAnswer{"CutShort", {.cutAfter = 1000}},
                                         BadAnswer{"WrongBytes", {.wrongBytes = true}}),
                         [](const testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

TEST_F(DownloaderTest, SlowAnswerStillArrivesWithProgress) {
    const std::string body = Pattern(60'000, 5);
    AssetBundleInfo info = Serve("levels/a", body);
    // After 0.2 s without headers the 60,000 bytes come in ten pieces of 6,000, 10 ms apart, which
    // gives the steps below time to see sizes between nothing and all.
    server_.SetFault(UrlPath(info), {.delayBeforeHeaders = 0.2, .trickleBytes = 6'000, .trickleInterval = 0.01});
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    auto task = downloader.Download();
    std::vector<uint32_t> sizes;
    ASSERT_TRUE(StepUntil([&] {
        sizes.push_back(downloader.DownloadedSize());
        return task.IsCompleted();
    }));
    EXPECT_TRUE(task.Result());
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    // At least one sample must lie strictly between 0 and 60,000; a downloader that told its size
    // only at the end would give none.
    EXPECT_GT(std::count_if(sizes.begin(), sizes.end(), [&](uint32_t s) { return s > 0 && s < body.size(); }), 0);
}

TEST_F(DownloaderTest, CancelledDownloadEndsItsInFlightMark) {
    const std::string body = Pattern(30'000, 6);
    AssetBundleInfo info = Serve("levels/a", body);
    server_.SetFault(UrlPath(info), {.delayBeforeHeaders = 5});
    engine::CancellationTokenSource source;
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    auto task = downloader.Download(source.Token());
    // Without this wait the token could be cancelled before any request was made. With it, the
    // cancel meets a request that the server has counted but will not answer for 5 s.
    StepUntil([&] { return server_.RequestCount(UrlPath(info)) == 1; });
    source.Cancel();
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(AssetBundleDownloader::IsInFlight(info.MD5));
    server_.ClearFault(UrlPath(info));
    EXPECT_TRUE(Await(downloader.Download()));
}

// A server that drips (4 bytes a second) or hangs used to hold a download without end: the stall guard
// only tripped when nothing at all arrived. The limits end both, and say why.
struct SlowServer {
    const char* name;
    test::HttpFault fault;
    // Chosen so that just one of the limits can end the download in a short time.
    Tolmar::ABM::DownloadLimits limits;
};

class SlowServerTest : public DownloaderTest, public testing::WithParamInterface<SlowServer> {};

TEST_P(SlowServerTest, EndsWithinItsLimitsAsTooSlow) {
    AssetBundleInfo info = Serve("levels/a", Pattern(4'000, 8));
    server_.SetFault(UrlPath(info), GetParam().fault);
    AssetBundleDownloader::SetLimits(GetParam().limits);
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    EXPECT_FALSE(Await(downloader.Download()));
    EXPECT_EQ(downloader.Problem(), Tolmar::ABM::DownloadProblem::TooSlow);
    EXPECT_FALSE(fs::exists(Manager().GetUpdatedPath(info)));
}

// Drip sends 4 bytes a second, so 4,000 bytes would take about 1,000 s; over its 1 s window that
// is far below 1,024 bytes a second, and it ends long before the 60 s deadline. Hang sends nothing
// for 60 s; its speed window of 30 s is too long to act first, so the 1 s deadline ends it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlowServerTest,
    testing::Values(SlowServer{"Drip",
                               {.trickleBytes = 4, .trickleInterval = 1},
                               {.deadlineSeconds = 60, .minimumBytesPerSecond = 1024, .speedWindowSeconds = 1}},
                    SlowServer{"Hang",
                               {.delayBeforeHeaders = 60},
                               {.deadlineSeconds = 1, .minimumBytesPerSecond = 1024, .speedWindowSeconds = 30}}),
    [](const testing::TestParamInfo<SlowServer>& info) { return std::string(info.param.name); });

// One downloader goes through three downloads, and Problem tells of the latest only: a status of
// 503 is NoConnection, wrong bytes are Damaged, and the success at the end sets it back to None.
TEST_F(DownloaderTest, ProblemsAreToldInThePlayersTerms) {
    AssetBundleInfo info = Serve("levels/a", Pattern(2'000, 9));
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    server_.SetFault(UrlPath(info), {.status = 503});
    EXPECT_FALSE(Await(downloader.Download()));
    EXPECT_EQ(downloader.Problem(), Tolmar::ABM::DownloadProblem::NoConnection);
    server_.SetFault(UrlPath(info), {.wrongBytes = true});
    EXPECT_FALSE(Await(downloader.Download()));
    EXPECT_EQ(downloader.Problem(), Tolmar::ABM::DownloadProblem::Damaged);
    server_.ClearFault(UrlPath(info));
    EXPECT_TRUE(Await(downloader.Download()));
    EXPECT_EQ(downloader.Problem(), Tolmar::ABM::DownloadProblem::None);
}

TEST_F(DownloaderTest, ADownloadThatWouldLeaveNoRoomForTheSavesIsNotStarted) {
    AssetBundleInfo info = Serve("levels/a", Pattern(2'000, 10));
    // More headroom than any disk has: the bundle does not fit beside it.
    AssetBundleDownloader::SetLimits({.freeSpaceHeadroom = uint64_t{1} << 62});
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    EXPECT_FALSE(Await(downloader.Download()));
    EXPECT_EQ(downloader.Problem(), Tolmar::ABM::DownloadProblem::NoSpace);
    // The room is checked before the server is asked, so a refusal costs no request and leaves no
    // in-flight mark.
    EXPECT_EQ(server_.RequestCount(UrlPath(info)), 0);
    EXPECT_TRUE(log_.Contains("room for the saves"));
    EXPECT_FALSE(AssetBundleDownloader::IsInFlight(info.MD5));
}

TEST_F(DownloaderTest, AWaiterTellsTheProgressOfTheDownloadItWaitsFor) {
    const std::string body = Pattern(60'000, 11);
    AssetBundleInfo info = Serve("levels/a", body);
    server_.SetFault(UrlPath(info), {.trickleBytes = 6'000, .trickleInterval = 0.01});
    AssetBundleDownloader first, second;
    first.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    second.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    auto a = first.Download();
    auto b = second.Download();
    bool sawProgress = false;
    ASSERT_TRUE(StepUntil([&] {
        // Counts only while the second downloader is waiting and not complete. With one request in
        // all, a size above 0 at that moment can only come from the transfer of the first.
        if (!b.IsCompleted() && second.IsWaiting() && second.DownloadedSize() > 0) sawProgress = true;
        return a.IsCompleted() && b.IsCompleted();
    }));
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(b.Result());
    EXPECT_EQ(server_.RequestCount(UrlPath(info)), 1);
}

// A catalogue written by another tool may spell its digests in upper case; the digits must still match.
TEST_F(DownloaderTest, Md5CheckComparesWithoutLetterCase) {
    // The well-known MD5 of "abc", in both letter cases. The two refused spellings are near
    // misses: one ends in 3 instead of 2, the other lacks its last digit, so a comparison that
    // stopped at the shorter length would wrongly pass it.
    const auto data = engine::platform::AsBytes("abc");
    EXPECT_TRUE(AssetBundleDownloader::CheckByteMd5(data, "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_TRUE(AssetBundleDownloader::CheckByteMd5(data, "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_FALSE(AssetBundleDownloader::CheckByteMd5(data, "900150983CD24FB0D6963F7D28E17F73"));
    EXPECT_FALSE(AssetBundleDownloader::CheckByteMd5(data, "900150983CD24FB0D6963F7D28E17F7"));
    EXPECT_FALSE(
        AssetBundleDownloader::VerifyDownloadedFile(tree_.Root() / "missing", "900150983cd24fb0d6963f7d28e17f72"));
}

// A hostile server: a 348-byte bundle used to be fetched whole at 96 MiB, its size never compared.
TEST_F(DownloaderTest, ABodyPastItsCatalogueSizeIsStoppedAndRefused) {
    const std::string body = Pattern(348, 30);
    AssetBundleInfo info = InfoFor("levels/a", body);
    // The entry describes the first 348 bytes only, while the server sends those and 4,194,304
    // more. The start of the answer therefore has the right digest, and it is the size limit that
    // has to stop the rest.
    server_.SetRoute(UrlPath(info), body + Pattern(4 * 1024 * 1024, 31));
    const fs::path save = Manager().GetUpdatedPath(info);
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), save);
    EXPECT_FALSE(Await(downloader.Download()));
    EXPECT_FALSE(fs::exists(save));
    EXPECT_FALSE(fs::exists(fs::path(save.string() + ".tmp")));
    EXPECT_TRUE(log_.Contains("passes its limit of 348 bytes")) << "stopped, not fetched whole";
}

TEST_F(DownloaderTest, ASizeThatDiffersFromTheCatalogueIsRefusedEvenWithTheRightMd5) {
    const std::string body = Pattern(2000, 32);
    AssetBundleInfo info = Serve("levels/a", body);
    // The address is made of name and digest, so the changed size still leads to the served body.
    // Its 2,000 bytes match the digest and fail only against the 2,010 of the entry; the logged
    // text shows that this was the reason.
    info.Size += 10;  // the catalogue says more than arrives
    const fs::path save = Manager().GetUpdatedPath(info);
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), save);
    EXPECT_FALSE(Await(downloader.Download()));
    EXPECT_FALSE(fs::exists(save));
    EXPECT_TRUE(log_.Contains("is 2000 bytes where the catalogue says 2010")) << "the size is compared";
}

// Names from the catalogue go into the URL: "?", "#", "%" and blanks must stay in the path.
TEST_F(DownloaderTest, BundleNamesAreEncodedInTheirUrl) {
    const std::string body = Pattern(500, 33);
    AssetBundleInfo info = InfoFor("levels/odd name?x=1#top%41", body);
    // The blank becomes %20, ? becomes %3F, = becomes %3D and # becomes %23, while the slash stays
    // a separator. The % itself becomes %25, so %41 travels as %2541 and comes out as %41 again
    // and not as A.
    EXPECT_EQ(UrlPath(info), "/bundles/levels/odd%20name%3Fx%3D1%23top%2541_" + info.MD5 + ".bytes");
    server_.SetRoute("/bundles/levels/odd name?x=1#top%41_" + info.MD5 + ".bytes", body);  // the decoded path
    AssetBundleDownloader downloader;
    downloader.Setup(info, Manager().GetRemotePath(info), Manager().GetUpdatedPath(info));
    EXPECT_TRUE(Await(downloader.Download()));
    EXPECT_EQ(ReadText(Manager().GetUpdatedPath(info)), body);
}

// ---- groups ----

TEST_F(DownloaderTest, TotalsOfTheGroupDoNotWrapAt32Bits) {
    AssetBundleDownloadGroup group(&Manager(), nullptr);
    AssetBundleInfo big = InfoFor("levels/a", "a");
    // 3,000,000,000 fits in the 32 bits of one entry's size, but two of them do not: a 32-bit sum
    // would wrap to 6,000,000,000 - 4,294,967,296 = 1,705,032,704. The same entry added twice also
    // counts twice.
    big.Size = 3'000'000'000u;
    group.AddAssetBundleInfos({big, big});
    EXPECT_EQ(group.CalculateTotalSize(), 6'000'000'000ull);
}

TEST_F(DownloaderTest, GroupMakesNoMoreDownloadersThanBundles) {
    auto listener = std::make_shared<Listener>();
    AssetBundleDownloadGroup group(&Manager(), listener);
    group.AddAssetBundleInfo(Serve("levels/a", Pattern(1000, 7)));
    group.AddAssetBundleInfo(Serve("levels/b", Pattern(2000, 8)));
    // Six downloaders are asked for and two bundles are there, so two are made. The listener hears
    // of the end once for the whole group, with 1,000 + 2,000 = 3,000 bytes.
    Await(group.Download(6));
    EXPECT_EQ(group.DownloaderCount(), 2u);
    EXPECT_TRUE(group.Success());
    ASSERT_EQ(listener->finished.size(), 1u);
    EXPECT_TRUE(listener->finished[0].success);
    EXPECT_EQ(listener->finished[0].downloaded, 3000u);
    EXPECT_EQ(listener->finished[0].total, 3000u);
}

TEST_F(DownloaderTest, FailedBundleInAGroupOfThreeStopsOnlyItsDownloader) {
    auto listener = std::make_shared<Listener>();
    AssetBundleDownloadGroup group(&Manager(), listener);
    AssetBundleInfo a = Serve("levels/a", Pattern(1000, 9));
    AssetBundleInfo b = Serve("levels/b", Pattern(2000, 10));
    AssetBundleInfo c = Serve("levels/c", Pattern(4000, 11));
    server_.SetFault(UrlPath(b), {.status = 500});
    // b fails while a is still arriving, so c is left to the downloader of a.
    server_.SetFault(UrlPath(a), {.delayBeforeHeaders = 0.3});
    group.AddAssetBundleInfos({a, b, c});
    // Two downloaders start with a and b. The one with b stops at its failure, the other goes on
    // from a to c. The group still runs to its end and then counts as failed, with 1,000 + 4,000 =
    // 5,000 of 7,000 bytes.
    Await(group.Download(2));

    EXPECT_TRUE(group.Finished());
    EXPECT_TRUE(group.Failed());
    EXPECT_FALSE(group.Success());
    EXPECT_EQ(server_.RequestCount(UrlPath(c)), 1) << "the third is still fetched";
    EXPECT_TRUE(fs::exists(Manager().GetUpdatedPath(a)));
    EXPECT_FALSE(fs::exists(Manager().GetUpdatedPath(b)));
    EXPECT_TRUE(fs::exists(Manager().GetUpdatedPath(c)));
    ASSERT_EQ(listener->finished.size(), 1u);
    EXPECT_FALSE(listener->finished[0].success);
    EXPECT_EQ(listener->finished[0].downloaded, 5000u);
    EXPECT_EQ(listener->finished[0].total, 7000u);
}

TEST_F(DownloaderTest, RunningTotalNeverPassesTheTotal) {
    AssetBundleDownloadGroup group(&Manager(), nullptr);
    for (int i = 0; i < 4; ++i) {
        // Four bundles of 40,000 to 43,000 bytes, 166,000 in all. Each has its own seed and
        // length, since downloads with one digest would share a request.
        AssetBundleInfo info = Serve("levels/p" + std::to_string(i), Pattern(40'000 + 1000 * i, 20 + i));
        server_.SetFault(UrlPath(info), {.trickleBytes = 8'000, .trickleInterval = 0.003});
        group.AddAssetBundleInfo(info);
    }
    auto task = group.Download(2);
    uint32_t last = 0;
    // Checks the sum at each step, while downloads are under way and when a downloader moves on to
    // its next bundle. The last value is read in the step that sees the task complete, so it must
    // be the full total.
    ASSERT_TRUE(StepUntil([&] {
        EXPECT_LE(group.TotalSizeDownloaded(), group.TotalSize());
        last = group.TotalSizeDownloaded();
        return task.IsCompleted();
    }));
    EXPECT_TRUE(group.Success());
    EXPECT_EQ(last, group.TotalSize());
}

}  // namespace
