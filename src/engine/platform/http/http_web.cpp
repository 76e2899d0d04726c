// HTTP in the browser, over emscripten_fetch (XMLHttpRequest): the same contract as the desktop's libcurl
// client (http.h). The browser calls the fetch callbacks between frames; they only record what happened, and
// the frame's poll (kHttpPoll) reports progress and delivers completions, so user callbacks run where they
// run on the desktop. A body destined for a file is held in memory until it is complete, then written to the
// file's ".part" beside it and renamed into place: a failed download never touches the file.

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/http/fetch_web.h"
#include "engine/platform/http/http.h"
#include "engine/platform/persistence.h"

namespace engine::platform {

namespace detail {

// The state of one request, shared by its handles and the client. The browser's callbacks write
// only the arrival flags, the byte counts and the time of the last data; the response and done are
// settled by the client's own methods.
class HttpTransfer {
public:
    HttpTransfer(std::string url, HttpOptions options, HttpCompletion onComplete, std::filesystem::path writePath,
                 std::filesystem::path finalPath)
        : options(std::move(options)),
          onComplete(std::move(onComplete)),
          writePath(std::move(writePath)),
          finalPath(std::move(finalPath)) {
        response.url = std::move(url);
    }

    HttpOptions options;
    HttpCompletion onComplete;
    std::filesystem::path writePath;  // empty: the body stays in memory
    std::filesystem::path finalPath;  // empty: the body stays at writePath
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0;
    // Renewed by each progress event and compared with stallSeconds, while startedMs stays fixed
    // and is compared with timeoutSeconds.
    double lastDataMs = 0;

    // What the browser said, recorded by the callbacks for the next poll.
    bool arrived = false;
    // Set together with arrived, so it marks a request that ended in an error, not one still
    // going.
    bool failedInBrowser = false;
    uint64_t received = 0;
    // Stays empty until the browser announces a size; on success it becomes the received count.
    std::optional<uint64_t> total;
    uint64_t reportedReceived = 0;
    // Lets the first report through even at 0 bytes, where comparing the counts alone would hold
    // it back.
    bool reported = false;

    HttpResponse response;
    // Once true, Response() may be read and Cancel does nothing.
    bool done = false;
};

namespace {

double NowMs() { return emscripten_get_now(); }

// Logs what a user callback throws, so that the poll goes on with the remaining transfers.
template <class F>
void Guarded(const HttpTransfer& transfer, F&& callback) {
    try {
        callback();
    } catch (...) {
        Debug::LogException(std::current_exception(), "HTTP callback for " + transfer.response.url);
    }
}

// Keeps requests the browser is running in running_ and those that need no browser answer in
// immediate_. Browser events only mark a transfer; Poll later takes it out, settles its response
// through Finish and calls back.
class FetchClient {
public:
    static FetchClient& Get() {
        static FetchClient* client = new FetchClient();  // never destroyed, like the engine it hooks into
        return *client;
    }

    void Start(const std::shared_ptr<HttpTransfer>& transfer, std::optional<std::string> refused);
    void Cancel(HttpTransfer& transfer);
    size_t ActiveCount() const { return running_.size() + immediate_.size(); }
    // Entries of immediate_ do not count, because the next poll completes them without the
    // browser. A recorded answer stops counting even before Poll has handled it.
    bool AnswerPending() const {
        return std::any_of(running_.begin(), running_.end(), [](const auto& t) { return !t->arrived; });
    }

private:
    FetchClient() {
        Engine::Get().AddHook(frame_slot::kHttpPoll, [this] { Poll(); });
        Engine::Get().AddResetHandler([this] { Reset(); });
    }

    // Finds the transfer by its fetch pointer. Once a transfer has left running_, events of its
    // fetch find nothing and are ignored.
    static HttpTransfer* Of(emscripten_fetch_t* fetch) {
        auto& client = Get();
        auto it = std::find_if(client.running_.begin(), client.running_.end(),
                               [&](const auto& t) { return t->fetch == fetch; });
        return it == client.running_.end() ? nullptr : it->get();
    }
    static void OnProgress(emscripten_fetch_t* fetch) {
        if (HttpTransfer* t = Of(fetch)) {
            // The chunk's offset plus its length is the count so far: 1024 bytes at offset 4096
            // give 5120.
            t->received = fetch->dataOffset + fetch->numBytes;
            // A total of 0 means that no size was announced. Storing it would make Fraction()
            // return 1, as for a complete empty body.
            if (fetch->totalBytes > 0) t->total = fetch->totalBytes;
            t->lastDataMs = NowMs();
        }
    }
    static void OnSuccess(emscripten_fetch_t* fetch) {
        if (HttpTransfer* t = Of(fetch)) t->arrived = true;
    }
    static void OnError(emscripten_fetch_t* fetch) {
        if (HttpTransfer* t = Of(fetch)) t->arrived = t->failedInBrowser = true;
    }

    void Poll();
    void Reset();
    void Finish(const std::shared_ptr<HttpTransfer>& transfer, HttpOutcome outcome, std::string error);
    void ReportProgress(HttpTransfer& transfer);
    std::shared_ptr<HttpTransfer> Take(HttpTransfer& transfer);

    std::vector<std::shared_ptr<HttpTransfer>> running_;
    // Refused before they started, or read from a file: they complete at the next poll.
    std::vector<std::pair<std::shared_ptr<HttpTransfer>, std::optional<std::string>>> immediate_;
};

// Either hands the request to the browser or queues it in immediate_; the completion is left to a
// later poll in both cases.
void FetchClient::Start(const std::shared_ptr<HttpTransfer>& transfer, std::optional<std::string> refused) {
    const std::string& url = transfer->response.url;
    if (!refused && !transfer->writePath.empty()) {
        const auto path = transfer->writePath.lexically_normal();
        for (const auto& other : running_) {
            if (!other->writePath.empty() && other->writePath.lexically_normal() == path) {
                refused = "another download is writing " + transfer->writePath.string() + " (" + url + ")";
            }
        }
    }
    const bool fileUrl = url.rfind("file://", 0) == 0;
    // An allowed file URL is queued with no refusal text, which tells Poll to read the file.
    if (refused || fileUrl) {
        // Poll recognises this refusal by its first words, "file URLs", to report ConnectionError,
        // so the two texts must change together.
        if (fileUrl && !refused && !transfer->options.allowFileUrls) refused = "file URLs are not allowed: " + url;
        immediate_.emplace_back(transfer, std::move(refused));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds to milliseconds: 2.5 becomes 2500, and 0 stays 0, which means no limit.
    attr.timeoutMSecs = static_cast<uint32_t>(transfer->options.timeoutSeconds * 1000);
    attr.onsuccess = &FetchClient::OnSuccess;
    attr.onerror = &FetchClient::OnError;
    attr.onprogress = &FetchClient::OnProgress;
    // Both clocks start here, so a server that sends nothing at all is also caught by the stall
    // limit.
    transfer->startedMs = transfer->lastDataMs = NowMs();
    running_.push_back(transfer);
    transfer->fetch = emscripten_fetch(&attr, url.c_str());
    if (!transfer->fetch) {
        // Undoes the push above; the transfer is still the last entry, as the browser's callbacks
        // add nothing to the list.
        running_.pop_back();
        immediate_.emplace_back(transfer, "the browser cannot start a request for " + url);
    }
}

// Removes a running transfer and frees its fetch. Status and data must be read before this call,
// as they belong to the fetch.
std::shared_ptr<HttpTransfer> FetchClient::Take(HttpTransfer& transfer) {
    auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& t) { return t.get() == &transfer; });
    if (it == running_.end()) return nullptr;
    auto taken = *it;
    // Erased before the close, because closing a request that is still going calls its error
    // callback, which must no longer find the transfer.
    running_.erase(it);
    if (taken->fetch) emscripten_fetch_close(taken->fetch);  // aborts the request when it is still going
    taken->fetch = nullptr;
    return taken;
}

// Reports only when the count differs from the last one reported, so polls without new data stay
// silent after the first report.
void FetchClient::ReportProgress(HttpTransfer& t) {
    if (!t.options.onProgress || (t.reported && t.received == t.reportedReceived)) return;
    // Noted before the call, so a callback that throws is not called again for the same count.
    t.reported = true;
    t.reportedReceived = t.received;
    Guarded(t, [&] { t.options.onProgress(HttpProgress{t.received, t.total}); });
}

// Callers take the transfer out of its list first, so a Cancel from inside a callback finds
// nothing to end.
void FetchClient::Finish(const std::shared_ptr<HttpTransfer>& transfer, HttpOutcome outcome, std::string error) {
    HttpTransfer& t = *transfer;
    t.response.outcome = outcome;
    t.response.error = std::move(error);
    t.response.bytesReceived = t.received;
    if (outcome == HttpOutcome::Success) {
        // Makes the last report a complete one: 5120 bytes received give a total of 5120 and a
        // fraction of 1.
        t.total = t.received;
        ReportProgress(t);
    }
    // Set before the completion runs, so that the callback can read Response() through its handle.
    t.done = true;
    // Moved out of the transfer so that what the callback captured, possibly a handle on this same
    // transfer, is released after the call.
    if (auto done = std::move(t.onComplete)) Guarded(t, [&] { done(t.response); });
    t.options.onProgress = nullptr;
}

// The body is complete: into memory, or written to its file and put in place.
std::optional<std::string> Store(HttpTransfer& t, const char* data, size_t size) {
    // Returns none on success, otherwise the error text; Poll turns that text into a FileError.
    if (t.writePath.empty()) {
        t.response.body.assign(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + size);
        return std::nullopt;
    }
    std::error_code ec;
    // The error code is not looked at here: if the folder is missing, the stream below does not
    // open and the write check reports it.
    std::filesystem::create_directories(t.writePath.parent_path(), ec);
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(t.writePath, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        // One test covers opening, writing and flushing, since a stream that failed earlier is
        // still in its failed state here.
        if (!out.flush()) {
            std::filesystem::remove(t.writePath, ec);
            return "cannot write " + t.writePath.string() + " for " + t.response.url;
        }
    }
    std::filesystem::path placed = t.writePath;
    if (!t.finalPath.empty()) {
        // Replaces an older file of that name in one step. If it fails, the older file stays and
        // the partial one is removed.
        std::filesystem::rename(t.writePath, t.finalPath, ec);
        if (ec) {
            std::filesystem::remove(t.writePath, ec);
            return "cannot put " + t.finalPath.string() + " in place for " + t.response.url;
        }
        placed = t.finalPath;
    }
    t.response.file = placed;
    // Comes after the rename, when the file stands under its final name.
    PersistWrites();
    return std::nullopt;
}

void FetchClient::Poll() {
    // Swapped out first, because Finish runs user callbacks that may start requests; those land in
    // the new list and wait for the next poll.
    for (auto& [transfer, refused] : std::exchange(immediate_, {})) {
        HttpTransfer& t = *transfer;
        if (refused) {
            Finish(transfer,
                   t.writePath.empty() || refused->rfind("file URLs", 0) == 0 ? HttpOutcome::ConnectionError
                                                                              : HttpOutcome::FileError,
                   *refused);
            continue;
        }
        // A file URL: the page's own files.
        const std::string path = t.response.url.substr(std::strlen("file://"));
        std::optional<Bytes> bytes;
        try {
            bytes = ReadFileIfExists(path);
        } catch (const std::exception&) {
        }
        // A missing file and one whose reading threw both end up here with no bytes.
        if (!bytes) {
            Finish(transfer, HttpOutcome::ConnectionError, "cannot read " + t.response.url);
            continue;
        }
        // Set before Finish, which copies it into bytesReceived and the total.
        t.received = bytes->size();
        t.response.statusCode = 200;
        auto stored = Store(t, reinterpret_cast<const char*>(bytes->data()), bytes->size());
        Finish(transfer, stored ? HttpOutcome::FileError : HttpOutcome::Success, stored.value_or(""));
    }
    const double now = NowMs();
    // Goes over a copy, since Take erases from running_ and callbacks may start further transfers.
    // The copy also keeps each transfer alive after Take.
    for (auto& transfer : std::vector(running_)) {
        HttpTransfer& t = *transfer;
        const uint64_t limit = t.options.maxBodyBytes;
        // An announced size is enough to stop early: with a limit of 1000, a total of 5000 ends
        // the transfer before the body has arrived, while exactly 1000 passes.
        const bool tooLarge = limit && (t.received > limit || (t.total && *t.total > limit));
        // With the default of 60 seconds, this turns true once more than 60000 ms have passed
        // since the last progress event.
        const bool stalled = t.options.stallSeconds > 0 && now - t.lastDataMs > t.options.stallSeconds * 1000;
        const bool late = t.options.timeoutSeconds > 0 && now - t.startedMs > t.options.timeoutSeconds * 1000;
        // Still going and within its limits, so this frame only reports progress.
        if (!t.arrived && !tooLarge && !stalled && !late) {
            ReportProgress(t);
            continue;
        }
        emscripten_fetch_t* fetch = t.fetch;
        // Read now, because each branch below frees the fetch through Take.
        const long status = fetch ? fetch->status : 0;
        t.response.statusCode = status;
        // The final length replaces the count gathered from progress events.
        if (fetch && t.arrived) t.received = fetch->numBytes;
        // The size limit comes first. The time limits end only a request without an answer, so a
        // complete body that arrived in time for this poll is still used.
        if (tooLarge) {
            Take(t);
            Finish(transfer, HttpOutcome::TooLarge,
                   t.response.url + ": the body passed " + std::to_string(limit) + " bytes");
        } else if (!t.arrived) {
            Take(t);
            Finish(transfer, HttpOutcome::TimedOut,
                   t.response.url + (late ? ": the time limit passed" : ": no data arrived"));
        } else if (t.failedInBrowser) {
            // Keeps the body of an error answer for a Get. A download leaves it out, so an error
            // page does not reach the file.
            if (status != 0 && t.writePath.empty() && fetch->numBytes > 0) {
                t.response.body.assign(reinterpret_cast<const uint8_t*>(fetch->data),
                                       reinterpret_cast<const uint8_t*>(fetch->data) + fetch->numBytes);
            }
            Take(t);
            // A status means that the server answered. Without one, the elapsed time tells a
            // time-out signalled by the browser from a failed connection.
            if (status != 0) {
                Finish(transfer, HttpOutcome::HttpError, t.response.url + ": HTTP status " + std::to_string(status));
            } else if (late) {
                Finish(transfer, HttpOutcome::TimedOut, t.response.url + ": the time limit passed");
            } else {
                Finish(transfer, HttpOutcome::ConnectionError, t.response.url + ": the request failed");
            }
        } else {
            // Store comes before Take, as the data is freed with the fetch.
            auto stored = Store(t, fetch->data, static_cast<size_t>(fetch->numBytes));
            Take(t);
            Finish(transfer, stored ? HttpOutcome::FileError : HttpOutcome::Success, stored.value_or(""));
        }
    }
}

void FetchClient::Cancel(HttpTransfer& transfer) {
    if (transfer.done) return;
    // Take also aborts the browser's request. The share it returns keeps the transfer alive while
    // the completion runs.
    std::shared_ptr<HttpTransfer> taken = Take(transfer);
    if (!taken) {
        auto it = std::find_if(immediate_.begin(), immediate_.end(),
                               [&](const auto& p) { return p.first.get() == &transfer; });
        // In neither list, so Poll has already taken it and is completing it.
        if (it == immediate_.end()) return;
        taken = it->first;
        immediate_.erase(it);
    }
    // The completion runs before Cancel returns, not at the next poll.
    Finish(taken, HttpOutcome::Canceled, taken->response.url + ": canceled");
}

void FetchClient::Reset() {
    // Both lists are emptied before any fetch is closed, so error callbacks set off by the closing
    // find no transfer to mark.
    auto all = std::exchange(running_, {});
    for (auto& [transfer, refused] : std::exchange(immediate_, {})) all.push_back(transfer);
    for (auto& transfer : all) {
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
        transfer->fetch = nullptr;
        // Dropped without a call; handles that are still held read Canceled from the response set
        // below.
        transfer->onComplete = nullptr;
        transfer->options.onProgress = nullptr;
        transfer->response.outcome = HttpOutcome::Canceled;
        transfer->response.error = transfer->response.url + ": canceled by the engine's reset";
        transfer->done = true;
    }
}

}  // namespace

// The first call also creates the client, which registers its frame hook and reset handler.
bool FetchAnswerPending() { return FetchClient::Get().AnswerPending(); }

}  // namespace detail

// ---- HttpRequest ----

namespace {

const detail::HttpTransfer& Require(const std::shared_ptr<detail::HttpTransfer>& transfer) {
    if (!transfer) throw std::logic_error("the HTTP request is empty");
    return *transfer;
}

}  // namespace

const std::string& HttpRequest::Url() const { return Require(transfer_).response.url; }

bool HttpRequest::IsDone() const { return Require(transfer_).done; }

HttpProgress HttpRequest::Progress() const {
    const auto& t = Require(transfer_);
    return {t.received, t.total};
}

// Refuses to hand out a response that Poll may still be filling in.
const HttpResponse& HttpRequest::Response() const {
    if (!Require(transfer_).done) throw std::logic_error("the HTTP request of " + Url() + " has not finished");
    return transfer_->response;
}

void HttpRequest::Cancel() {
    if (transfer_) detail::FetchClient::Get().Cancel(*transfer_);
}

// ---- Http ----

namespace {

HttpRequest Start(std::string url, HttpOptions options, HttpCompletion onComplete, std::filesystem::path writePath,
                  std::filesystem::path finalPath, bool toFile) {
    std::optional<std::string> refused;
    // Checked before the moves below, while url and writePath still hold their values.
    if (toFile && writePath.empty()) refused = "no file given to download " + url + " into";
    auto transfer = std::make_shared<detail::HttpTransfer>(std::move(url), std::move(options), std::move(onComplete),
                                                           std::move(writePath), std::move(finalPath));
    detail::FetchClient::Get().Start(transfer, std::move(refused));
    return HttpRequest(std::move(transfer));
}

}  // namespace

HttpRequest Http::Get(std::string url, HttpOptions options, HttpCompletion onComplete) {
    return Start(std::move(url), std::move(options), std::move(onComplete), {}, {}, false);
}

HttpRequest Http::Download(std::string url, std::filesystem::path file, HttpOptions options,
                           HttpCompletion onComplete) {
    std::filesystem::path part;
    // "a/b.zip" gives "a/b.zip.part"; an empty name stays empty, so that Start can refuse it.
    if (!file.empty()) part = std::filesystem::path(file) += ".part";
    return Start(std::move(url), std::move(options), std::move(onComplete), std::move(part), std::move(file), true);
}

HttpRequest Http::DownloadToTemporary(std::string url, std::filesystem::path temporaryFile, HttpOptions options,
                                      HttpCompletion onComplete) {
    // With an empty final path, Store skips the rename and the body stays in temporaryFile.
    return Start(std::move(url), std::move(options), std::move(onComplete), std::move(temporaryFile), {}, true);
}

size_t Http::ActiveCount() { return detail::FetchClient::Get().ActiveCount(); }

namespace {
std::optional<NetworkReachability>& ReachabilityOverride() {
    static std::optional<NetworkReachability> value;
    // A static initialiser runs once, so the reset handler is registered on first use only; the
    // comma expression supplies the value true.
    static const bool registered = (Engine::Get().AddResetHandler([] { ReachabilityOverride().reset(); }), true);
    (void)registered;
    return value;
}
}  // namespace

NetworkReachability Http::InternetReachability() {
    if (auto fixed = ReachabilityOverride()) return *fixed;
    // The browser tells only online from offline, not the kind of network, so online is reported
    // as a local area network.
    const bool online = MAIN_THREAD_EM_ASM_INT({ return navigator.onLine ? 1 : 0; });
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Http::SetInternetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    ReachabilityOverride() = reachability;
}

}  // namespace engine::platform
