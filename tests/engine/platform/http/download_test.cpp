#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/http/http.h"
#include "engine/task/main_thread.h"
#include "engine/task/tasks.h"
#include "http_fixture.h"

namespace engine::platform {
namespace {

using httptest::FilesIn;
using httptest::HttpTest;
using httptest::PartFile;
using httptest::ReadFile;
using httptest::WriteFile;

TEST_F(HttpTest, DownloadWritesTheFileWithMonotonicProgressEndingAtTheTotal) {
    std::string body = httptest::Pattern(200'000);
    server_.SetRoute("/bundles/ui_main_0123.bundle", body);
    server_.SetFault("/bundles/ui_main_0123.bundle", {.trickleBytes = 16'384, .trickleInterval = 0.003});
    auto file = folder_ / "ui_main.bundle";

    std::vector<HttpProgress> reports;
    HttpRequest request = Http::Download(server_.Url("/bundles/ui_main_0123.bundle"), file,
                                         {.onProgress = [&](const HttpProgress& p) { reports.push_back(p); }});
    ASSERT_TRUE(Finish(request));

    const HttpResponse& response = request.Response();
    ASSERT_TRUE(response.Succeeded()) << response.error;
    EXPECT_EQ(response.file, file);
    EXPECT_EQ(response.bytesReceived, body.size());
    EXPECT_TRUE(response.body.empty());
    EXPECT_EQ(ReadFile(file), body);
    EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{"ui_main.bundle"}) << "no temporary file is left";

    ASSERT_GE(reports.size(), 2u) << "a trickled body reports more than once";
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].total, body.size()) << "report " << i;
        if (i > 0) {
            EXPECT_GE(reports[i].received, reports[i - 1].received) << "report " << i;
        }
    }
    EXPECT_EQ(reports.back().received, body.size());
    EXPECT_EQ(reports.back().Fraction(), 1.f);
}

TEST_F(HttpTest, DownloadCreatesMissingFolders) {
    server_.SetRoute("/b", "bundle bytes");
    // Neither "updated" nor "updated/ui" exists yet, so two levels of folder have to be created
    // for the file.
    auto file = folder_ / "updated" / "ui" / "main.bundle";
    HttpRequest request = Http::Download(server_.Url("/b"), file);
    ASSERT_TRUE(Finish(request));
    ASSERT_TRUE(request.Response().Succeeded()) << request.Response().error;
    EXPECT_EQ(ReadFile(file), "bundle bytes");
}

TEST_F(HttpTest, DownloadReplacesAnOlderFile) {
    server_.SetRoute("/b", "new");
    auto file = folder_ / "main.bundle";
    // The old content is longer than the new, 11 bytes against 3, so writing over it without
    // truncating or replacing would leave a tail that the comparison catches.
    WriteFile(file, "old content");
    HttpRequest request = Http::Download(server_.Url("/b"), file);
    ASSERT_TRUE(Finish(request));
    ASSERT_TRUE(request.Response().Succeeded()) << request.Response().error;
    EXPECT_EQ(ReadFile(file), "new");
}

// One way for a transfer to fail: the fault the server plays, the time limit given to the request
// and the outcome expected. The name becomes part of the gtest name, so it must be unique in the
// list and hold only letters, digits and underscores.
struct FailureCase {
    const char* name;
    test::HttpFault fault;
    double timeoutSeconds;
    HttpOutcome outcome;
};

class DownloadFailures : public HttpTest, public testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        server_.SetRoute("/b", httptest::Pattern(5'000));
        server_.SetFault("/b", GetParam().fault);
    }
    void ExpectFailure(const HttpResponse& response) {
        EXPECT_EQ(response.outcome, GetParam().outcome) << HttpOutcomeName(response.outcome) << ": " << response.error;
        EXPECT_NE(response.error.find(server_.Url("/b")), std::string::npos) << response.error;
        EXPECT_TRUE(response.file.empty());
    }
};

TEST_P(DownloadFailures, LeaveAGoodFileUntouchedAndNoTemporaryFile) {
    auto file = folder_ / "main.bundle";
    WriteFile(file, "good");
    HttpRequest request = Http::Download(server_.Url("/b"), file, {.timeoutSeconds = GetParam().timeoutSeconds});
    ASSERT_TRUE(Finish(request));
    ExpectFailure(request.Response());
    EXPECT_EQ(ReadFile(file), "good");
    EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{"main.bundle"});
}

TEST_P(DownloadFailures, LeaveNoFileWhereThereWasNone) {
    auto file = folder_ / "sub" / "main.bundle";
    HttpRequest request = Http::Download(server_.Url("/b"), file, {.timeoutSeconds = GetParam().timeoutSeconds});
    ASSERT_TRUE(Finish(request));
    ExpectFailure(request.Response());
    EXPECT_TRUE(FilesIn(folder_.Path()).empty());
}

TEST_P(DownloadFailures, DeleteTheCallersTemporaryFile) {
    auto temporary = folder_ / "main.bundle.tmp";
    WriteFile(temporary, "left over from a crash");
    HttpRequest request =
        Http::DownloadToTemporary(server_.Url("/b"), temporary, {.timeoutSeconds = GetParam().timeoutSeconds});
    ASSERT_TRUE(Finish(request));
    ExpectFailure(request.Response());
    EXPECT_TRUE(FilesIn(folder_.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Http, DownloadFailures,
    testing::Values(FailureCase{"NotFound", {.status = 404}, 5, HttpOutcome::HttpError},
                    FailureCase{"ServerError", {.status = 500}, 5, HttpOutcome::HttpError},
                    FailureCase{"CutShort", {.cutAfter = 4'000}, 5, HttpOutcome::Truncated},
                    FailureCase{"CutShortWhileTrickling",
                                {.trickleBytes = 1'000, .trickleInterval = 0.005, .cutAfter = 2'500},
                                5,
                                HttpOutcome::Truncated},
                    FailureCase{
                        "TimedOut", {.trickleBytes = 1'000, .trickleInterval = 60}, 0.3, HttpOutcome::TimedOut}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(HttpTest, StalledTransfersFailWithoutATimeLimit) {
    server_.SetRoute("/b", "late");
    server_.SetFault("/b", {.delayBeforeHeaders = 60});
    HttpRequest request = Http::Download(server_.Url("/b"), folder_ / "b", {.timeoutSeconds = 0, .stallSeconds = 1});
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Response().outcome, HttpOutcome::TimedOut) << request.Response().error;
    EXPECT_TRUE(FilesIn(folder_.Path()).empty());
}

TEST_F(HttpTest, ADripBelowTheMinimumSpeedFailsWhileTheStallGuardAloneWouldWait) {
    // 4 bytes a second: the stall guard (nothing at all for a while) never trips on it.
    server_.SetRoute("/drip", httptest::Pattern(1'000));
    server_.SetFault("/drip", {.trickleBytes = 4, .trickleInterval = 1});
    HttpRequest request = Http::Download(server_.Url("/drip"), folder_ / "drip",
                                         {.stallSeconds = 60, .minimumBytesPerSecond = 512, .speedWindowSeconds = 1});
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Response().outcome, HttpOutcome::TimedOut) << request.Response().error;
    EXPECT_TRUE(FilesIn(folder_.Path()).empty());
}

TEST_F(HttpTest, HeadlessFramesWaitForATransferInFlight) {
    // With the frames waiting for background work, a transfer ends within the frame that polls it, however
    // slow the server: the frame count of a run does not depend on the network.
    server_.SetRoute("/slow", httptest::Pattern(4'000));
    server_.SetFault("/slow", {.trickleBytes = 1'000, .trickleInterval = 0.05});
    engine::MainThread::SetWaitForBackgroundWork(true);
    HttpRequest request = Http::Download(server_.Url("/slow"), folder_ / "slow");
    engine::Engine::Get().Step(1 / 60.f);
    engine::MainThread::SetWaitForBackgroundWork(false);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Response().outcome, HttpOutcome::Success) << request.Response().error;
    EXPECT_EQ(httptest::ReadFile(folder_ / "slow"), httptest::Pattern(4'000));
}

TEST_F(HttpTest, AWindowsLoadingFramesDoNotWaitForATransfer) {
    // A window's unpaced frames wait for loads, never for the network: a slow server must not freeze them.
    // (Five seconds of body: frames that waited would see it end.)
    server_.SetRoute("/drip", httptest::Pattern(100));
    server_.SetFault("/drip", {.trickleBytes = 4, .trickleInterval = 0.2});
    engine::MainThread::SetWaitForLoads(true);
    HttpRequest request = Http::Download(server_.Url("/drip"), folder_ / "drip");
    engine::Engine::Get().Step(1 / 60.f);
    engine::Engine::Get().Step(1 / 60.f);
    engine::MainThread::SetWaitForLoads(false);
    EXPECT_FALSE(request.IsDone()) << "the frames went on while the transfer runs";
    EXPECT_FALSE(engine::MainThread::WaitsForTransfers());
    request.Cancel();
}

TEST_F(HttpTest, DownloadToTemporaryLeavesTheFileForTheCaller) {
    std::string body = httptest::Pattern(3'000);
    server_.SetRoute("/b", body);
    auto final = folder_ / "main.bundle";
    auto temporary = folder_ / "main.bundle.tmp";
    WriteFile(final, "good");
    // Only the temporary path is passed, so the good file stays in place until the caller decides
    // to move the new one over it.
    Task<HttpResponse> task = Http::DownloadToTemporaryAsync(server_.Url("/b"), temporary);
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.Result().Succeeded()) << task.Result().error;
    EXPECT_EQ(task.Result().file, temporary);
    EXPECT_EQ(ReadFile(temporary), body);
    EXPECT_EQ(ReadFile(final), "good") << "the final move is the caller's";
}

TEST_F(HttpTest, AFileUrlIsReadWhenAllowed) {
    const std::string body = httptest::Pattern(50'000);
    WriteFile(folder_ / "served.bundle", body);
    auto file = folder_ / "copy.bundle";
    HttpRequest request =
        Http::Download("file://" + (folder_ / "served.bundle").string(), file, {.allowFileUrls = true});
    ASSERT_TRUE(Finish(request));
    ASSERT_TRUE(request.Response().Succeeded()) << request.Response().error;
    EXPECT_EQ(request.Response().statusCode, 200);
    EXPECT_EQ(ReadFile(file), body);
}

TEST_F(HttpTest, AMissingFileUrlFailsAndWritesNothing) {
    auto file = folder_ / "copy.bundle";
    HttpRequest request =
        Http::Download("file://" + (folder_ / "absent.bundle").string(), file, {.allowFileUrls = true});
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Response().outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{});
}

TEST_F(HttpTest, AFileThatCannotBeCreatedIsAFileError) {
    server_.SetRoute("/b", "x");
    WriteFile(folder_ / "blocker", "a file where a folder should be");
    HttpRequest request = Http::Download(server_.Url("/b"), folder_ / "blocker" / "main.bundle");
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Response().outcome, HttpOutcome::FileError);
    EXPECT_NE(request.Response().error.find(server_.Url("/b")), std::string::npos) << request.Response().error;
    EXPECT_EQ(ReadFile(folder_ / "blocker"), "a file where a folder should be");
}

TEST_F(HttpTest, ASecondDownloadIntoTheSameFileIsRefused) {
    std::string body = httptest::Pattern(20'000);
    server_.SetRoute("/b", body);
    server_.SetFault("/b", {.trickleBytes = 2'000, .trickleInterval = 0.005});
    auto file = folder_ / "main.bundle";
    HttpRequest first = Http::Download(server_.Url("/b"), file);
    // No frame runs between the two calls, so the first transfer is still unfinished when the
    // second asks for the same file.
    HttpRequest second = Http::Download(server_.Url("/b"), file);
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(second));
    EXPECT_TRUE(first.Response().Succeeded()) << first.Response().error;
    EXPECT_EQ(second.Response().outcome, HttpOutcome::FileError);
    EXPECT_EQ(ReadFile(file), body);
    // A single request at the server shows that the second download was turned away before it was
    // sent.
    EXPECT_EQ(server_.RequestCount("/b"), 1);
}

TEST_F(HttpTest, ConcurrentDownloadsShareTheFrames) {
    constexpr int kCount = 5;
    std::vector<std::string> bodies;
    std::vector<HttpRequest> requests;
    // One slot per transfer for the frame of its first progress report and of its completion, -1
    // until seen. The vectors have their full size from the start because the callbacks write by
    // index.
    std::vector<int64_t> firstBytesFrame(kCount, -1), doneFrame(kCount, -1);
    int64_t frame = 0;
    for (int i = 0; i < kCount; ++i) {
        std::string path = "/b" + std::to_string(i);
        // Pattern uses the same seed each time, so a shorter body is a prefix of a longer one. The
        // lengths, 30,000 to 34,000 bytes, are what tell the files apart if two get mixed up.
        bodies.push_back(httptest::Pattern(30'000 + 1'000 * i));
        server_.SetRoute(path, bodies.back());
        // At 3,000 bytes a piece the bodies take ten to twelve pieces, 10 ms apart, which leaves
        // many frames between the first bytes and the end.
        server_.SetFault(path, {.trickleBytes = 3'000, .trickleInterval = 0.01});
        requests.push_back(Http::Download(server_.Url(path), folder_ / ("b" + std::to_string(i)),
                                          {.onProgress =
                                               [&, i](const HttpProgress&) {
                                                   // Progress is reported repeatedly, so only the first
                                                   // frame is kept. The index is captured by value
                                                   // because the loop has moved on when the callback
                                                   // runs.
                                                   if (firstBytesFrame[i] < 0) firstBytesFrame[i] = frame;
                                               }},
                                          [&, i](const HttpResponse&) { doneFrame[i] = frame; }));
    }
    // Transfers count as active from the call itself, before a frame has run.
    EXPECT_EQ(Http::ActiveCount(), size_t{kCount});
    ASSERT_TRUE(RunUntil([&] {
        // RunUntil evaluates this condition before each step, so callbacks in the first step see
        // frame 1.
        ++frame;
        return Http::ActiveCount() == 0;
    }));

    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(requests[i].Response().Succeeded()) << requests[i].Response().error;
        EXPECT_EQ(ReadFile(folder_ / ("b" + std::to_string(i))), bodies[i]);
    }
    // Every transfer was receiving before any of them had finished: they ran side by side.
    EXPECT_LT(*std::max_element(firstBytesFrame.begin(), firstBytesFrame.end()),
              *std::min_element(doneFrame.begin(), doneFrame.end()));
}

// ---- cancellation ----

TEST_F(HttpTest, CancelingATokenMidTransferEndsTheTaskAndDeletesTheFile) {
    server_.SetRoute("/b", httptest::Pattern(100'000));
    server_.SetFault("/b", {.trickleBytes = 1'000, .trickleInterval = 0.01});
    auto file = folder_ / "main.bundle";
    WriteFile(file, "good");
    CancellationTokenSource cancel;
    uint64_t received = 0;
    Task<HttpResponse> task = Http::DownloadAsync(
        server_.Url("/b"), file, {.onProgress = [&](const HttpProgress& p) { received = p.received; }}, cancel.Token());
    ASSERT_TRUE(RunUntil([&] { return received > 0; }));
    EXPECT_TRUE(std::filesystem::exists(PartFile(file)));

    cancel.Cancel();
    EXPECT_TRUE(task.IsCanceled()) << "the task ends inside Cancel()";
    EXPECT_EQ(Http::ActiveCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(PartFile(file)));
    EXPECT_EQ(ReadFile(file), "good");
}

TEST_F(HttpTest, ATokenCanceledBeforehandStartsNothing) {
    server_.SetRoute("/b", "x");
    CancellationTokenSource cancel;
    cancel.Cancel();
    Task<HttpResponse> task = Http::GetAsync(server_.Url("/b"), {}, cancel.Token());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Http::ActiveCount(), 0u);
    // A few frames give a wrongly started request the chance to reach the server before its count
    // is read.
    engine::Engine::Get().RunFrames(3);
    EXPECT_EQ(server_.TotalRequestCount(), 0);
}

TEST_F(HttpTest, CancelOnAHandleCompletesAsCanceledAtOnce) {
    server_.SetRoute("/b", httptest::Pattern(100'000));
    server_.SetFault("/b", {.trickleBytes = 1'000, .trickleInterval = 0.01});
    auto temporary = folder_ / "b.tmp";
    std::vector<HttpOutcome> completions;
    HttpRequest request = Http::DownloadToTemporary(server_.Url("/b"), temporary, {},
                                                    [&](const HttpResponse& r) { completions.push_back(r.outcome); });
    ASSERT_TRUE(RunUntil([&] { return request.Progress().received > 0; }));
    request.Cancel();
    EXPECT_EQ(completions, std::vector<HttpOutcome>{HttpOutcome::Canceled});
    EXPECT_TRUE(request.IsDone());
    EXPECT_FALSE(std::filesystem::exists(temporary));
    request.Cancel();  // once done, nothing more happens
    engine::Engine::Get().RunFrames(3);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(HttpTest, CancelingAnotherTransferFromACallbackIsSafe) {
    server_.SetRoute("/quick", "q");
    server_.SetRoute("/slow", httptest::Pattern(100'000));
    server_.SetFault("/slow", {.trickleBytes = 1'000, .trickleInterval = 0.01});
    std::vector<HttpOutcome> slowOutcomes;
    HttpRequest slow =
        Http::Get(server_.Url("/slow"), {}, [&](const HttpResponse& r) { slowOutcomes.push_back(r.outcome); });
    HttpRequest quick = Http::Get(server_.Url("/quick"), {}, [&](const HttpResponse&) { slow.Cancel(); });
    ASSERT_TRUE(Finish(quick));
    ASSERT_TRUE(slow.IsDone());
    EXPECT_EQ(slowOutcomes, std::vector<HttpOutcome>{HttpOutcome::Canceled});
}

}  // namespace
}  // namespace engine::platform
