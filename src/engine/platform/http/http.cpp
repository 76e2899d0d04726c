#include "engine/platform/http/http.h"

#include <stdexcept>

#include "engine/platform/http/client.h"
#include "engine/platform/http/transfer.h"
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

// ---- HttpRequest ----

namespace {

const detail::HttpTransfer& Require(const std::shared_ptr<detail::HttpTransfer>& transfer) {
    if (!transfer) throw std::logic_error("the HTTP request is empty");
    return *transfer;
}

}  // namespace

const std::string& HttpRequest::Url() const { return Require(transfer_).Url(); }

bool HttpRequest::IsDone() const { return Require(transfer_).IsDone(); }

HttpProgress HttpRequest::Progress() const { return Require(transfer_).Progress(); }

const HttpResponse& HttpRequest::Response() const {
    if (!Require(transfer_).IsDone()) throw std::logic_error("the HTTP request of " + Url() + " has not finished");
    return transfer_->Response();
}

void HttpRequest::Cancel() {
    if (transfer_) detail::HttpClient::Get().Cancel(*transfer_);
}

// ---- Http ----

namespace {

HttpRequest Start(std::string url, HttpOptions options, HttpCompletion onComplete, detail::HttpTransfer::Target target,
                  bool toFile = false) {
    std::optional<detail::HttpTransfer::Failure> refused;
    if (toFile && target.writePath.empty()) {
        refused = detail::HttpTransfer::Failure{HttpOutcome::FileError, "no file given to download " + url + " into"};
    }
    auto transfer = std::make_shared<detail::HttpTransfer>(std::move(url), std::move(options), std::move(onComplete),
                                                           std::move(target));
    detail::HttpClient::Get().Start(transfer, std::move(refused));
    return HttpRequest(std::move(transfer));
}

}  // namespace

HttpRequest Http::Get(std::string url, HttpOptions options, HttpCompletion onComplete) {
    return Start(std::move(url), std::move(options), std::move(onComplete), {});
}

HttpRequest Http::Download(std::string url, std::filesystem::path file, HttpOptions options,
                           HttpCompletion onComplete) {
    std::filesystem::path part;
    if (!file.empty()) part = std::filesystem::path(file) += ".part";
    return Start(std::move(url), std::move(options), std::move(onComplete), {std::move(part), std::move(file)}, true);
}

HttpRequest Http::DownloadToTemporary(std::string url, std::filesystem::path temporaryFile, HttpOptions options,
                                      HttpCompletion onComplete) {
    return Start(std::move(url), std::move(options), std::move(onComplete), {std::move(temporaryFile), {}}, true);
}

size_t Http::ActiveCount() { return detail::HttpClient::Get().ActiveCount(); }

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
