// The test server itself: the behaviour other tests rely on.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/http/http.h"
#include "http_fixture.h"

namespace engine::platform {
namespace {

using httptest::HttpTest;

class HttpServerTest : public HttpTest {
protected:
    // Returns the response by value, as the request handle is local. EXPECT is used because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    HttpResponse Fetch(const std::string& path) {
        HttpRequest request = Http::Get(server_.Url(path), {.timeoutSeconds = 10});
        EXPECT_TRUE(Finish(request));
        return request.Response();
    }
};

TEST_F(HttpServerTest, CountsRequestsPerPathIgnoringTheQuery) {
    server_.SetRoute("/a", "A");
    Fetch("/a");
    Fetch("/a?v=2");
    // No route exists for /b, yet the request is counted: two for /a and one for /b make the total
    // of 3.
    Fetch("/b");
    EXPECT_EQ(server_.RequestCount("/a"), 2);
    EXPECT_EQ(server_.RequestCount("/b"), 1);
    EXPECT_EQ(server_.RequestCount("/c"), 0);
    EXPECT_EQ(server_.TotalRequestCount(), 3);
}

TEST_F(HttpServerTest, ServesFilesFromItsFolderAndNothingOutsideIt) {
    std::filesystem::create_directories(folder_ / "root" / "ui");
    httptest::WriteFile(folder_ / "root" / "ui" / "main 1.bundle", "bundle");
    httptest::WriteFile(folder_ / "outside.txt", "secret");
    test::HttpServer files(folder_ / "root");

    HttpRequest found = Http::Get(files.Url("/ui/main%201.bundle"));
    // Decoded, this is /ui/../../outside.txt, which climbs above root to a file that exists, so
    // the 404 shows a refusal.
    HttpRequest escaped = Http::Get(files.Url("/ui/%2e%2e/%2e%2e/outside.txt"));
    ASSERT_TRUE(Finish(found));
    ASSERT_TRUE(Finish(escaped));
    EXPECT_EQ(found.Response().Text(), "bundle");
    EXPECT_EQ(escaped.Response().statusCode, 404);
    // Counts are kept under the decoded path, with a space in place of %20.
    EXPECT_EQ(files.RequestCount("/ui/main 1.bundle"), 1);
}

TEST_F(HttpServerTest, RoutesAndFaultsChangeAndGo) {
    server_.SetRoute("/a", "A");
    // The fault's status wins over the route's 200, and the route is still there once the fault is
    // cleared.
    server_.SetFault("/a", {.status = 503});
    EXPECT_EQ(Fetch("/a").statusCode, 503);
    server_.ClearFault("/a");
    EXPECT_EQ(Fetch("/a").Text(), "A");
    server_.RemoveRoute("/a");
    EXPECT_EQ(Fetch("/a").statusCode, 404);
}

TEST_F(HttpServerTest, StopsPromptlyWithResponsesStillWaiting) {
    // Held by pointer so that the test can destroy the server while a request is open.
    auto server = std::make_unique<test::HttpServer>();
    server->SetRoute("/silent", "late");
    server->SetFault("/silent", {.delayBeforeHeaders = 600});
    HttpRequest request = Http::Get(server->Url("/silent"));
    // Makes sure the server has taken the request and is sitting in its delay before it is
    // destroyed.
    ASSERT_TRUE(RunUntil([&] { return server->RequestCount("/silent") == 1; }));
    server.reset();  // would hang the test for ten minutes if the delay held it
    ASSERT_TRUE(Finish(request));
    EXPECT_FALSE(request.Response().Succeeded());
}

}  // namespace
}  // namespace engine::platform
