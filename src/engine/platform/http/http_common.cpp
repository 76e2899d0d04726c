// What the desktop's and the browser's HTTP clients share: the outcome names, the progress fraction, and the
// tasks over a transfer's completion callback (http.h).

#include <functional>

#include "engine/platform/http/http.h"
#include "engine/task/completion_source.h"

namespace engine::platform {

const char* HttpOutcomeName(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::Success:
            return "Success";
        case HttpOutcome::HttpError:
            return "HttpError";
        case HttpOutcome::ConnectionError:
            return "ConnectionError";
        case HttpOutcome::TimedOut:
            return "TimedOut";
        case HttpOutcome::Truncated:
            return "Truncated";
        case HttpOutcome::FileError:
            return "FileError";
        case HttpOutcome::TooLarge:
            return "TooLarge";
        case HttpOutcome::Canceled:
            return "Canceled";
    }
    return "?";
}

float HttpProgress::Fraction() const {
    if (!total || *total == 0) return total ? 1.f : 0.f;
    double fraction = static_cast<double>(received) / static_cast<double>(*total);
    return static_cast<float>(fraction > 1 ? 1 : fraction);
}

// ---- tasks ----

namespace {

// Starts the transfer with the given completion. It runs before the task's first suspension, so it may refer
// to the caller's arguments.
using Starter = std::function<HttpRequest(HttpCompletion)>;

Task<HttpResponse> Await(Starter start, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    Task<HttpResponse> finished;
    HttpRequest request;
    {
        // Only the completion callback keeps the source, so a transfer dropped by Engine::Reset cancels it.
        TaskCompletionSource<HttpResponse> source;
        finished = source.Task();
        request = start([source](const HttpResponse& response) mutable {
            if (response.outcome == HttpOutcome::Canceled) {
                source.TrySetCanceled();
            } else {
                source.TrySetResult(response);
            }
        });
    }
    auto registration = token.Register([request]() mutable { request.Cancel(); });
    co_return co_await std::move(finished);
}

}  // namespace

Task<HttpResponse> Http::GetAsync(std::string url, HttpOptions options, CancellationToken token) {
    return Await([&](HttpCompletion done) { return Get(std::move(url), std::move(options), std::move(done)); },
                 std::move(token));
}

Task<HttpResponse> Http::DownloadAsync(std::string url, std::filesystem::path file, HttpOptions options,
                                       CancellationToken token) {
    return Await(
        [&](HttpCompletion done) {
            return Download(std::move(url), std::move(file), std::move(options), std::move(done));
        },
        std::move(token));
}

Task<HttpResponse> Http::DownloadToTemporaryAsync(std::string url, std::filesystem::path temporaryFile,
                                                  HttpOptions options, CancellationToken token) {
    return Await(
        [&](HttpCompletion done) {
            return DownloadToTemporary(std::move(url), std::move(temporaryFile), std::move(options), std::move(done));
        },
        std::move(token));
}

}  // namespace engine::platform
