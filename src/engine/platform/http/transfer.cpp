#include "engine/platform/http/transfer.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace engine::platform::detail {
namespace {

constexpr long kMaxRedirects = 5;
constexpr char kUserAgent[] = "Findscape";

long Milliseconds(double seconds) { return static_cast<long>(std::ceil(seconds * 1000)); }

std::string Describe(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail[0] != '\0') {
        text += " (";
        text += detail;
        // libcurl's detail text often ends with a line break
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        text += ")";
    }
    return text;
}

}  // namespace

HttpTransfer::HttpTransfer(std::string url, HttpOptions options, HttpCompletion onComplete, Target target)
    : options_(std::move(options)), onComplete_(std::move(onComplete)), target_(std::move(target)) {
    response_.url = std::move(url);
}

// Covers a transfer released before completion: its partial file is deleted, while one that is
// done keeps its file.
HttpTransfer::~HttpTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    if (file_) std::fclose(file_);
    if (!done_) DeleteFile();
}

std::optional<HttpTransfer::Failure> HttpTransfer::Open() {
    easy_ = curl_easy_init();
    if (!easy_) return Failure{HttpOutcome::ConnectionError, Url() + ": libcurl could not make a transfer"};
    curl_easy_setopt(easy_, CURLOPT_URL, Url().c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, options_.allowFileUrls ? "http,https,file" : "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnData);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (options_.timeoutSeconds > 0) {
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, Milliseconds(options_.timeoutSeconds));
    }
    if (options_.minimumBytesPerSecond > 0 && options_.speedWindowSeconds > 0) {
        // libcurl keeps one speed limit: the minimum over its window stands for the stall guard as well.
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT,
                         static_cast<long>(std::min<uint64_t>(options_.minimumBytesPerSecond, LONG_MAX)));
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(options_.speedWindowSeconds)));
    } else if (options_.stallSeconds > 0) {
        // Below one byte per second for the whole stall time: nothing arrived.
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(options_.stallSeconds)));
    }
    if (options_.stallSeconds > 0) {
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.stallSeconds));
    }

    if (target_.writePath.empty()) return std::nullopt;
    std::error_code ec;
    std::filesystem::path folder = target_.writePath.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        return Failure{HttpOutcome::FileError,
                       "cannot create the folder " + folder.string() + " for " + Url() + ": " + ec.message()};
    }
    file_ = std::fopen(target_.writePath.c_str(), "wbe");
    if (!file_) {
        return Failure{HttpOutcome::FileError,
                       "cannot create " + target_.writePath.string() + " for " + Url() + ": " + std::strerror(errno)};
    }
    createdFile_ = true;
    return std::nullopt;
}

size_t HttpTransfer::OnData(char* data, size_t size, size_t count, void* self) {
    return static_cast<HttpTransfer*>(self)->Write(data, size * count);
}

size_t HttpTransfer::Write(const char* data, size_t length) {
    if (options_.maxBodyBytes && received_ + length > options_.maxBodyBytes) {
        tooLarge_ = true;
        return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
    }
    if (!file_) {
        response_.body.insert(response_.body.end(), data, data + length);
        received_ += length;
        return length;
    }
    const long status = StatusCode();
    if (status < 200 || status > 299) return length;  // an error page never goes into the file
    if (std::fwrite(data, 1, length, file_) != length) {
        writeError_ = std::strerror(errno);
        return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
    }
    received_ += length;
    return length;
}

long HttpTransfer::StatusCode() const {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // A file read has no status; it stands for a plain 200, and a missing file fails the transfer itself.
    if (status == 0 && options_.allowFileUrls) {
        const char* scheme = nullptr;
        if (curl_easy_getinfo(easy_, CURLINFO_SCHEME, &scheme) == CURLE_OK && scheme &&
            ::strcasecmp(scheme, "file") == 0) {
            return 200;
        }
    }
    return status;
}

// libcurl reports -1 when the size is unknown, which becomes nullopt, as does an easy handle
// already freed.
std::optional<uint64_t> HttpTransfer::AnnouncedLength() const {
    curl_off_t length = -1;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0) return std::nullopt;
    return static_cast<uint64_t>(length);
}

// Closes the file even when flushing failed and keeps the first error as the reason. With no open
// file it returns true, so Fail may call it again after Finish.
bool HttpTransfer::CloseFile(bool flush) {
    if (!file_) return true;
    bool ok = true;
    if (flush) {
        // On disk before it can be renamed into place, so a crash never leaves an empty "complete" file.
        ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        if (!ok) writeError_ = std::strerror(errno);
    }
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        writeError_ = std::strerror(errno);
    }
    file_ = nullptr;
    return ok;
}

// Clears the flag first, so a second call does nothing. A removal error is ignored, since the
// transfer is already ending.
void HttpTransfer::DeleteFile() {
    if (!createdFile_) return;
    createdFile_ = false;
    std::error_code ec;
    std::filesystem::remove(target_.writePath, ec);
}

void HttpTransfer::Finish(CURLcode code) {
    response_.curlCode = code;
    response_.statusCode = StatusCode();
    bool statusOk = response_.statusCode >= 200 && response_.statusCode <= 299;
    if (statusOk) total_ = AnnouncedLength();

    bool written = CloseFile(code == CURLE_OK && statusOk);
    const std::string& url = Url();
    std::string where = target_.writePath.string();

    if (code == CURLE_WRITE_ERROR && tooLarge_) {
        return Fail(HttpOutcome::TooLarge,
                    url + ": the body passes its limit of " + std::to_string(options_.maxBodyBytes) + " bytes");
    }
    if (code == CURLE_WRITE_ERROR && !writeError_.empty()) {
        return Fail(HttpOutcome::FileError, "cannot write " + where + " for " + url + ": " + writeError_);
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        return Fail(HttpOutcome::TimedOut, url + ": timed out: " + Describe(code, errorBuffer_));
    }
    if (code == CURLE_PARTIAL_FILE) {
        return Fail(HttpOutcome::Truncated, url + ": the body was cut short: " + Describe(code, errorBuffer_));
    }
    if (code != CURLE_OK) {
        return Fail(HttpOutcome::ConnectionError, url + ": " + Describe(code, errorBuffer_));
    }
    if (!statusOk) {
        return Fail(HttpOutcome::HttpError, url + ": HTTP status " + std::to_string(response_.statusCode));
    }
    if (total_ && *total_ != received_) {
        return Fail(HttpOutcome::Truncated, url + ": the body was cut short: received " + std::to_string(received_) +
                                                " of " + std::to_string(*total_) + " bytes");
    }
    if (!written) {
        return Fail(HttpOutcome::FileError, "cannot write " + where + " for " + url + ": " + writeError_);
    }
    if (!target_.finalPath.empty()) {
        std::error_code ec;
        std::filesystem::rename(target_.writePath, target_.finalPath, ec);
        if (ec) {
            return Fail(HttpOutcome::FileError, "cannot move " + where + " to " + target_.finalPath.string() + " for " +
                                                    url + ": " + ec.message());
        }
        createdFile_ = false;  // it is the final file now
        response_.file = target_.finalPath;
    } else {
        response_.file = target_.writePath;
    }
    total_ = received_;
    Complete(HttpOutcome::Success, {});
}

// The first outcome stands: later calls return at once. The file is closed before it is deleted,
// and cancellation is not logged as a warning.
void HttpTransfer::Fail(HttpOutcome outcome, std::string error) {
    if (done_) return;
    CloseFile(false);
    DeleteFile();
    response_.file.clear();
    if (outcome != HttpOutcome::Canceled) Debug::LogWarning("HTTP: " + error);
    Complete(outcome, std::move(error));
}

// Frees the easy handle, so the client must have taken it out of the multi handle by now. It calls
// no callbacks; the client does that separately.
void HttpTransfer::Complete(HttpOutcome outcome, std::string error) {
    response_.outcome = outcome;
    response_.error = std::move(error);
    response_.bytesReceived = received_;
    if (easy_) curl_easy_cleanup(easy_);
    easy_ = nullptr;
    done_ = true;
}

void HttpTransfer::ReportProgress() {
    if (!done_) {
        // Bytes of an error page sent to a download are not counted, so that page's length is not
        // taken as the total here.
        if (auto total = AnnouncedLength(); total && received_ > 0) total_ = total;
    }
    if (reported_ && received_ == reportedReceived_ && total_ == reportedTotal_) return;
    if (!reported_ && received_ == 0 && !total_) return;  // nothing to tell yet
    // Recorded before the call, so a callback that throws is not called again for the same
    // numbers.
    reported_ = true;
    reportedReceived_ = received_;
    reportedTotal_ = total_;
    if (options_.onProgress) options_.onProgress(Progress());
}

void HttpTransfer::Deliver() {
    options_.onProgress = nullptr;
    // Moving the callback out first means it can run only once, even if it leads back here.
    if (auto callback = std::move(onComplete_)) {
        onComplete_ = nullptr;
        callback(response_);
    }
}

void HttpTransfer::DropCallbacks() {
    options_.onProgress = nullptr;
    onComplete_ = nullptr;
}

}  // namespace engine::platform::detail
