/*
 * Runs GETs through Http against a local test server and checks what comes back: outcome, status,
 * body, error text and progress. A table of good, failing, cut and slow answers goes through one
 * parameterized test, while the separate tests cover callbacks, chained requests and the task form
 * of the call. Routes and faults are set before a request starts; the test then steps engine
 * frames until the request is done and reads the response after that. Callbacks capture locals of
 * the test by reference, so each test has to see its requests finish before it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/http/http.h"
#include "engine/task/tasks.h"
#include "http_fixture.h"

namespace engine::platform {
namespace {

using httptest::HttpTest;

// One row of the table. The route is set up with body and status, and fault then changes how it is
// served, so the two status fields can differ: ServerError has a route answering 200 and a fault
// answering 500, and expects 500.
struct GetCase {
    const char* name;
    std::string body;  // served at /r
    int status;
    test::HttpFault fault;
    double timeoutSeconds;
    HttpOutcome outcome;
    // Zero when the request ended before any status arrived, as in SlowHeadersTimeOut.
    long statusCode;
    std::string expectedBody;  // checked when the outcome is Success or HttpError
};

// Deriving from HttpTest gives each row its own server, so the request count starts from zero and
// the TearDown check for leftover transfers runs after each row.
class GetCases : public HttpTest, public testing::WithParamInterface<GetCase> {};

TEST_P(GetCases, OutcomeStatusAndBody) {
    const GetCase& c = GetParam();
    server_.SetRoute("/r", c.body, c.status);
    server_.SetFault("/r", c.fault);
    std::string url = server_.Url("/r");

    HttpRequest request = Http::Get(url, {.timeoutSeconds = c.timeoutSeconds});
    // ASSERT stops the row here, since the checks below mean nothing for a request that is still
    // running.
    ASSERT_TRUE(Finish(request));
    const HttpResponse& response = request.Response();

    EXPECT_EQ(response.outcome, c.outcome) << HttpOutcomeName(response.outcome) << ": " << response.error;
    EXPECT_EQ(response.statusCode, c.statusCode);
    EXPECT_EQ(response.url, url);
    // Truncated and timed-out rows skip this, so the empty expectedBody they carry makes no claim
    // about the bytes that did arrive.
    if (c.outcome == HttpOutcome::Success || c.outcome == HttpOutcome::HttpError) {
        EXPECT_EQ(response.Text(), c.expectedBody);
    }
    if (c.outcome == HttpOutcome::Success) {
        EXPECT_TRUE(response.Succeeded());
        EXPECT_TRUE(response.error.empty()) << response.error;
        EXPECT_EQ(response.bytesReceived, c.expectedBody.size());
    } else {
        EXPECT_FALSE(response.Succeeded());
        EXPECT_NE(response.error.find(url), std::string::npos) << "the error names the URL: " << response.error;
    }
    // Exactly one request also for the failing rows: a 500, a cut body or a timeout must not be
    // retried by the layer.
    EXPECT_EQ(server_.RequestCount("/r"), 1);
}

// WrongBytes expects each byte inverted, 0x01 as 0xFE and 0x02 as 0xFD, and still a Success,
// because the content is for the caller to judge. Trickled sends its ten bytes as 3, 3, 3 and 1,
// well within the 5 second limit. The two timeouts differ in status: silence before the headers
// leaves 0, while a stalled body keeps the 200 already received. The lambda makes the row's name
// the end of the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Http, GetCases,
    testing::Values(
        GetCase{"Ok", "hello", 200, {}, 5, HttpOutcome::Success, 200, "hello"},
        GetCase{"EmptyBody", "", 200, {}, 5, HttpOutcome::Success, 200, ""},
        GetCase{"NoContent", "", 204, {}, 5, HttpOutcome::Success, 204, ""},
        GetCase{"NotFoundKeepsItsBody", "missing", 404, {}, 5, HttpOutcome::HttpError, 404, "missing"},
        GetCase{
            "ServerError", "x", 200, {.status = 500}, 5, HttpOutcome::HttpError, 500, "500 Internal Server Error\n"},
        GetCase{"WrongBytesAreNotTheLayersBusiness",
                "\x01\x02",
                200,
                {.wrongBytes = true},
                5,
                HttpOutcome::Success,
                200,
                "\xFE\xFD"},
        GetCase{"Trickled",
                "abcdefghij",
                200,
                {.trickleBytes = 3, .trickleInterval = 0.01},
                5,
                HttpOutcome::Success,
                200,
                "abcdefghij"},
        GetCase{"CutShort", std::string(1000, 'x'), 200, {.cutAfter = 400}, 5, HttpOutcome::Truncated, 200, ""},
        GetCase{"CutShortAtNothing", "abc", 200, {.cutAfter = 0}, 5, HttpOutcome::Truncated, 200, ""},
        // The server would stay silent for far longer than the test may run: only the limit ends it.
        GetCase{"SlowHeadersTimeOut", "late", 200, {.delayBeforeHeaders = 60}, 0.3, HttpOutcome::TimedOut, 0, ""},
        GetCase{"SlowBodyTimesOut",
                "late",
                200,
                {.trickleBytes = 1, .trickleInterval = 60},
                0.3,
                HttpOutcome::TimedOut,
                200,
                ""}),
    [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST_F(HttpTest, ConnectionRefusedIsAFailureNamingTheUrl) {
    std::string url = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/version.txt";
    HttpRequest request = Http::Get(url, {.timeoutSeconds = 5});
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Response().outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(request.Response().statusCode, 0);
    // With no HTTP status to report, the curl code is what tells the kind of connection failure.
    EXPECT_NE(request.Response().curlCode, 0);
    EXPECT_NE(request.Response().error.find(url), std::string::npos) << request.Response().error;
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    // The file really exists, so the failure comes from the scheme and not from a missing file.
    httptest::WriteFile(folder_ / "secret.txt", "local");
    HttpRequest request = Http::Get("file://" + (folder_ / "secret.txt").string());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.Response().outcome, HttpOutcome::ConnectionError);
    EXPECT_TRUE(request.Response().body.empty());
}

TEST_F(HttpTest, CallbacksRunInLaterFramesNeverInsideTheCall) {
    server_.SetRoute("/a", "A");
    int completions = 0;
    HttpResponse seen;
    HttpRequest request = Http::Get(server_.Url("/a"), {}, [&](const HttpResponse& response) {
        ++completions;
        // The response is copied, so it can be checked after the callback has returned.
        seen = response;
        EXPECT_TRUE(engine::Engine::Get().InFrame());
    });
    // No frame has been stepped since the call, so a completion counted here would have run inside
    // Get itself.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seen.Text(), "A");

    // A failure known at the start is delivered the same way.
    HttpRequest refused = Http::Download(server_.Url("/a"), "", {}, [&](const HttpResponse&) { ++completions; });
    // The empty target path already dooms this download, yet the count stays at 1 until frames are
    // stepped and then becomes 2.
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(refused.Response().outcome, HttpOutcome::FileError);
}

// The body of the first answer is the path of the second request. No handle to the first request
// is kept, and its callback must run all the same.
TEST_F(HttpTest, ACompletionMayStartTheNextRequest) {
    server_.SetRoute("/first", "/second");
    server_.SetRoute("/second", "done");
    HttpRequest second;
    Http::Get(server_.Url("/first"), {},
              [&](const HttpResponse& response) { second = Http::Get(server_.Url(response.Text())); });
    // IsValid comes first because second is an empty handle until the callback assigns it.
    ASSERT_TRUE(RunUntil([&] { return second.IsValid() && second.IsDone(); }));
    EXPECT_EQ(second.Response().Text(), "done");
}

TEST_F(HttpTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    server_.SetRoute("/a", "A");
    bool otherCompleted = false;
    Http::Get(server_.Url("/a"), {}, [](const HttpResponse&) { throw std::runtime_error("handler broke"); });
    HttpRequest other = Http::Get(server_.Url("/a"), {}, [&](const HttpResponse&) { otherCompleted = true; });
    // Waits for the active count and not for one handle, because the request with the throwing
    // callback has none.
    ASSERT_TRUE(RunUntil([&] { return Http::ActiveCount() == 0; }));
    EXPECT_TRUE(otherCompleted);
}

TEST_F(HttpTest, GetAsyncGivesTheResponse) {
    server_.SetRoute("/version.txt", " 42\n");
    Task<HttpResponse> task = Http::GetAsync(server_.Url("/version.txt"), {.timeoutSeconds = 6});
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().Text(), " 42\n");
}

// An HTTP failure does not fault the task: it completes successfully, so the caller must look at
// the outcome in the result.
TEST_F(HttpTest, GetAsyncEndsWithTheFailedResponseNotAnError) {
    server_.SetRoute("/version.txt", "gone", 404);
    Task<HttpResponse> task = Http::GetAsync(server_.Url("/version.txt"));
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().outcome, HttpOutcome::HttpError);
    EXPECT_EQ(task.Result().statusCode, 404);
}

TEST_F(HttpTest, ProgressOfAGetReachesTheTotal) {
    std::string body = httptest::Pattern(50'000);
    server_.SetRoute("/catalogue", body);
    // 50,000 bytes in pieces of 8,000 make six full pieces and a last one of 2,000, so the
    // transfer passes through partial states before the total.
    server_.SetFault("/catalogue", {.trickleBytes = 8'000, .trickleInterval = 0.005});
    std::vector<HttpProgress> reports;
    HttpRequest request =
        Http::Get(server_.Url("/catalogue"), {.onProgress = [&](const HttpProgress& p) { reports.push_back(p); }});
    EXPECT_EQ(request.Progress().Fraction(), 0.f);
    ASSERT_TRUE(Finish(request));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().received, body.size());
    EXPECT_EQ(reports.back().total, body.size());
    EXPECT_EQ(request.Progress().Fraction(), 1.f);
    EXPECT_EQ(request.Response().body.size(), body.size());
}

}  // namespace
}  // namespace engine::platform
