#pragma once
// HTTP GET into memory or into a file, over libcurl's multi interface.
//
// Every transfer belongs to one multi handle that the frame loop polls once per frame (frame-update phase,
// before the task scheduler's waits) without blocking; when the frames wait for background work and transfers
// (MainThread::SetWaitForBackgroundWork, headless runs) the poll waits until every running transfer has
// ended, each within its own limits. Progress callbacks, completion callbacks and the
// continuations of the Async forms all run on the main thread, inside that poll or inside Cancel(); never
// inside the call that starts a transfer. Main thread only.
//
// A transfer succeeds only when the whole body of a 2xx answer arrived. HTTP error statuses, connection
// failures, time-outs, bodies cut short and file errors are failures whose `error` text names the URL.
// An error page is never written into a file. A download into a file that another running download is
// writing is refused (it fails with FileError) rather than let the two mix their bytes.
//
// Engine::Reset aborts every transfer: files are closed and partial files deleted, handles report Canceled,
// completion callbacks are dropped without being called, and the Async forms end with OperationCanceled.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/bytes.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace engine::platform {

enum class HttpOutcome {
    Success,
    HttpError,        // the server answered with a status outside 200..299
    ConnectionError,  // no answer: name lookup, connection, protocol or receive failure
    TimedOut,         // the time limit passed, or no data arrived for the stall limit
    Truncated,        // the connection closed before the announced body had arrived
    FileError,        // the body could not be written, or the file not put in place
    TooLarge,         // the body passed HttpOptions::maxBodyBytes
    Canceled,         // Cancel(), a cancelled token, or Engine::Reset
};

const char* HttpOutcomeName(HttpOutcome outcome);

struct HttpProgress {
    uint64_t received = 0;            // body bytes so far
    std::optional<uint64_t> total{};  // the announced body size; after success, the size received

    // received / total in 0..1: 0 while the total is unknown, 1 for a complete empty body.
    float Fraction() const;
};

using HttpProgressCallback = std::function<void(const HttpProgress&)>;

struct HttpOptions {
    // Limit on the whole transfer, connection included; 0 means none.
    double timeoutSeconds = 0;
    // Fails a transfer that receives nothing for this long, so a silent server cannot hold it forever;
    // 0 means never.
    double stallSeconds = 60;
    // Fails a transfer (TimedOut) whose speed stays below this many bytes per second for a whole
    // `speedWindowSeconds`, so a server that drips cannot hold it for hours; 0 means no minimum (the stall
    // limit alone applies).
    uint64_t minimumBytesPerSecond = 0;
    double speedWindowSeconds = 20;
    // Called at most once per frame while the received byte count grows, and once more before completion
    // when the last bytes arrived since. `received` never goes down.
    HttpProgressCallback onProgress{};
    // Also reads a "file://" URL from the local disk (a content tree on this machine); such a transfer has no
    // status and succeeds when the whole file was read. Redirects never lead to a file.
    bool allowFileUrls = false;
    // Ends the transfer as TooLarge once the body passes this many bytes, so a server cannot fill the memory
    // or the disk; 0 means no limit.
    uint64_t maxBodyBytes = 0;
};

struct HttpResponse {
    std::string url{};
    HttpOutcome outcome = HttpOutcome::Canceled;
    long statusCode = 0;           // the final HTTP status; 0 when no answer arrived
    Bytes body{};                  // Get: the body as received (also for an error status); downloads: empty
    std::filesystem::path file{};  // downloads that succeeded: where the body now is
    uint64_t bytesReceived = 0;    // body bytes received (for downloads, written)
    std::string error{};           // empty on success; otherwise what failed, naming the URL
    int curlCode = 0;              // libcurl's CURLcode, for diagnostics (0 is CURLE_OK)

    bool Succeeded() const { return outcome == HttpOutcome::Success; }
    std::string Text() const { return ToString(body); }
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

namespace detail {
class HttpTransfer;
}

// A handle on one transfer. Copies share it; dropping every handle does not stop the transfer.
class HttpRequest {
public:
    HttpRequest() = default;  // no transfer
    // Made by Http.
    explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

    bool IsValid() const { return transfer_ != nullptr; }
    const std::string& Url() const;
    bool IsDone() const;
    HttpProgress Progress() const;
    // The outcome; std::logic_error until IsDone().
    const HttpResponse& Response() const;
    // Aborts the transfer, deletes its partial file and completes it as Canceled, calling the completion
    // callback before it returns. Does nothing once the transfer is done.
    void Cancel();

private:
    std::shared_ptr<detail::HttpTransfer> transfer_;
};

class Http {
public:
    // GET into memory.
    static HttpRequest Get(std::string url, HttpOptions options = {}, HttpCompletion onComplete = {});

    // GET into `file`: the body goes to "<file>.part" beside it (missing folders are created), which replaces
    // `file` only when the transfer succeeded; on any failure it is deleted and `file` stays as it was.
    static HttpRequest Download(std::string url, std::filesystem::path file, HttpOptions options = {},
                                HttpCompletion onComplete = {});

    // GET into `temporaryFile` itself (missing folders are created), for callers that check the file before
    // they move it into place: on success it stays there for them, on any failure it is deleted.
    static HttpRequest DownloadToTemporary(std::string url, std::filesystem::path temporaryFile,
                                           HttpOptions options = {}, HttpCompletion onComplete = {});

    // The same as tasks. They end with the response whatever its outcome, except that a cancelled token
    // (before or during the transfer) or Engine::Reset ends them with OperationCanceled.
    static Task<HttpResponse> GetAsync(std::string url, HttpOptions options = {}, CancellationToken token = {});
    static Task<HttpResponse> DownloadAsync(std::string url, std::filesystem::path file, HttpOptions options = {},
                                            CancellationToken token = {});
    static Task<HttpResponse> DownloadToTemporaryAsync(std::string url, std::filesystem::path temporaryFile,
                                                       HttpOptions options = {}, CancellationToken token = {});

    // Transfers started and not yet completed.
    static size_t ActiveCount();

    // Whether the internet may be reachable. The desktop answers ReachableViaLocalAreaNetwork when a network
    // interface other than loopback is up and running with an address that is not link-local. It says a
    // request is worth trying, not that it will succeed.
    static NetworkReachability InternetReachability();
    // A fixed answer for tests; none goes back to asking the system. Engine::Reset clears it.
    static void SetInternetReachabilityOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace engine::platform
