/*
 * Checks what an engine reset does to the HTTP layer: running transfers and undelivered failures
 * end as canceled, their callbacks are dropped, partial files go away, and a reachability override
 * is cleared. The tests bring requests into a known state, reset the engine, then read the
 * handles, which stay usable afterwards. Later frames show that nothing dropped comes back and
 * that new requests still work.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/http/http.h"
#include "engine/task/tasks.h"
#include "http_fixture.h"

namespace engine::platform {
namespace {

using httptest::FilesIn;
using httptest::HttpTest;

TEST_F(HttpTest, EngineResetAbortsEveryTransfer) {
    server_.SetRoute("/slow", httptest::Pattern(100'000));
    // 100 pieces at 0.01 seconds each take about a second, which leaves the downloads unfinished
    // when the reset comes.
    server_.SetFault("/slow", {.trickleBytes = 1'000, .trickleInterval = 0.01});
    server_.SetRoute("/silent", "late");
    server_.SetFault("/silent", {.delayBeforeHeaders = 60});

    int callbacks = 0;
    HttpRequest download = Http::Download(server_.Url("/slow"), folder_ / "a" / "main.bundle", {},
                                          [&](const HttpResponse&) { ++callbacks; });
    HttpRequest temporary = Http::DownloadToTemporary(server_.Url("/slow"), folder_ / "b.tmp", {},
                                                      [&](const HttpResponse&) { ++callbacks; });
    Task<HttpResponse> get = Http::GetAsync(server_.Url("/silent"));
    Task<HttpResponse> task = Http::DownloadAsync(server_.Url("/slow"), folder_ / "c.bundle");
    // Both downloads must have received bytes first, or the empty folder checked below would prove
    // nothing about deleting partial files.
    ASSERT_TRUE(RunUntil([&] { return download.Progress().received > 0 && temporary.Progress().received > 0; }));
    ASSERT_EQ(Http::ActiveCount(), 4u);

    engine::Engine::Reset();

    EXPECT_EQ(Http::ActiveCount(), 0u);
    EXPECT_EQ(callbacks, 0) << "callbacks are dropped, not called, on reset";
    EXPECT_TRUE(download.IsDone());
    EXPECT_EQ(download.Response().outcome, HttpOutcome::Canceled);
    EXPECT_TRUE(get.IsCanceled());
    EXPECT_TRUE(task.IsCanceled());
    // FilesIn lists regular files only, so an empty folder "a" left behind would not fail this.
    EXPECT_TRUE(FilesIn(folder_.Path()).empty()) << "partial files are deleted";

    // The layer works on after a reset.
    server_.SetRoute("/after", "fine");
    HttpRequest after = Http::Get(server_.Url("/after"));
    ASSERT_TRUE(Finish(after));
    EXPECT_EQ(after.Response().Text(), "fine");
    EXPECT_EQ(callbacks, 0);
}

TEST_F(HttpTest, ResetDropsAFailureNotYetDelivered) {
    int callbacks = 0;
    HttpRequest request = Http::Download(server_.Url("/x"), "", {}, [&](const HttpResponse&) { ++callbacks; });
    // The empty path has failed the download already, but no frame has delivered that. The reset
    // comes first, so the outcome reads Canceled and not FileError.
    engine::Engine::Reset();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Response().outcome, HttpOutcome::Canceled);
    // Gives a callback that was wrongly kept the frames it would need to run.
    engine::Engine::Get().RunFrames(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Http::ActiveCount(), 0u);
}

// ---- reachability ----

TEST(HttpReachability, TheOverrideAnswersUntilCleared) {
    Http::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Http::InternetReachability(), NetworkReachability::NotReachable);
    Http::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Http::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    // An empty optional hands the question back to the system.
    Http::SetInternetReachabilityOverride(std::nullopt);
    NetworkReachability system = Http::InternetReachability();
    EXPECT_NE(system, NetworkReachability::ReachableViaCarrierDataNetwork) << "a desktop has no carrier network";

    // Picks an answer the system did not give, so the check after the reset cannot pass with the
    // override still in place.
    NetworkReachability other = system == NetworkReachability::NotReachable
                                    ? NetworkReachability::ReachableViaLocalAreaNetwork
                                    : NetworkReachability::NotReachable;
    Http::SetInternetReachabilityOverride(other);
    engine::Engine::Reset();
    EXPECT_EQ(Http::InternetReachability(), system) << "a reset clears the override";
}

}  // namespace
}  // namespace engine::platform
