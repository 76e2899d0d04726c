/*
 * Connects the public request calls to the client. Get and the two downloads differ only in the
 * paths they hand to Start, which builds the transfer, gives it to the client and returns a handle
 * that shares it. The handle's methods then read that shared transfer directly, while Cancel goes
 * through the client, which holds the lists.
 */
#include "engine/platform/http/http.h"

#include <stdexcept>

#include "engine/platform/http/client.h"
#include "engine/platform/http/transfer.h"

namespace engine::platform {

// ---- HttpRequest ----

namespace {

// Turns the use of a default-constructed handle into a std::logic_error instead of a null
// dereference. Cancel does without it and ignores an empty handle.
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
    // An empty write path also means "into memory", so toFile tells a download without a file from
    // a plain Get. The message is built here because url is moved away below.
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
    // "a/b.zip" gives "a/b.zip.part". An empty name stays empty, since a bare ".part" would slip
    // past the check in Start.
    if (!file.empty()) part = std::filesystem::path(file) += ".part";
    return Start(std::move(url), std::move(options), std::move(onComplete), {std::move(part), std::move(file)}, true);
}

HttpRequest Http::DownloadToTemporary(std::string url, std::filesystem::path temporaryFile, HttpOptions options,
                                      HttpCompletion onComplete) {
    return Start(std::move(url), std::move(options), std::move(onComplete), {std::move(temporaryFile), {}}, true);
}

size_t Http::ActiveCount() { return detail::HttpClient::Get().ActiveCount(); }

}  // namespace engine::platform
