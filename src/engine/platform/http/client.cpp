/*
 * Runs HTTP transfers through one libcurl multi handle. Start puts a transfer into running_ once
 * libcurl has accepted it, or into failing_ with the reason it could not begin. Poll, hooked into
 * the frame, turns the failing_ entries into failures, lets libcurl work, collects what ended and
 * then calls back. Cancel and Reset take transfers out of the same two lists, and whoever takes a
 * transfer out also ends it. An easy handle has to leave the multi handle whenever its transfer
 * leaves running_.
 */
#include "engine/platform/http/client.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/task/main_thread.h"

namespace engine::platform::detail {
namespace {

// How long one wait for socket activity lasts while a headless frame waits for its transfers.
constexpr int kWaitSliceMs = 50;

// Stops an exception at the callback that threw it, so the other transfers of the same poll still
// get their reports and completions.
template <class F>
void Guarded(const HttpTransfer& transfer, F&& callback) {
    try {
        callback();
    } catch (...) {
        Debug::LogException(std::current_exception(), "HTTP callback for " + transfer.Url());
    }
}

// Makes two spellings of one path comparable as text: "a/../b.part" and "b.part" give the same
// result. The file need not exist; if no absolute path can be made, the path is folded as given.
std::filesystem::path Normal(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

}  // namespace

HttpClient& HttpClient::Get() {
    static HttpClient* client = new HttpClient();  // never destroyed, like the engine it hooks into
    return *client;
}

HttpClient::HttpClient() {
    // multi_ stays null when either call fails, and Start tests it before any other use of the
    // handle.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) multi_ = curl_multi_init();
    if (!multi_) Debug::LogError("HTTP: libcurl could not be initialised; every request will fail");
    Engine& engine = Engine::Get();
    engine.AddHook(frame_slot::kHttpPoll, [this] { Poll(); });
    engine.AddResetHandler([this] { Reset(); });
}

// Compares with running_ only, as those transfers have passed Open. A transfer into memory has an
// empty write path and clashes with nothing.
bool HttpClient::WritePathInUse(const HttpTransfer& transfer) const {
    if (transfer.WritePath().empty()) return false;
    std::filesystem::path path = Normal(transfer.WritePath());
    return std::any_of(running_.begin(), running_.end(), [&](const std::shared_ptr<HttpTransfer>& other) {
        return !other->WritePath().empty() && Normal(other->WritePath()) == path;
    });
}

// Calls no callback itself: each failure is parked in failing_ for the next poll, so the caller
// has its handle before the completion runs.
void HttpClient::Start(const std::shared_ptr<HttpTransfer>& transfer, std::optional<HttpTransfer::Failure> refused) {
    if (refused) {
        failing_.push_back({transfer, std::move(*refused)});
        return;
    }
    if (!multi_) {
        failing_.push_back({transfer, {HttpOutcome::ConnectionError, transfer->Url() + ": libcurl is not available"}});
        return;
    }
    // Checked before the file is opened, which would truncate the other transfer's file.
    if (WritePathInUse(*transfer)) {
        failing_.push_back(
            {transfer,
             {HttpOutcome::FileError, "cannot download " + transfer->Url() + " into " + transfer->WritePath().string() +
                                          ": another download is writing that file"}});
        return;
    }
    if (auto failure = transfer->Open()) {
        failing_.push_back({transfer, std::move(*failure)});
        return;
    }
    CURLMcode code = curl_multi_add_handle(multi_, transfer->Easy());
    if (code != CURLM_OK) {
        failing_.push_back(
            {transfer, {HttpOutcome::ConnectionError, transfer->Url() + ": " + curl_multi_strerror(code)}});
        return;
    }
    // Listed only after libcurl took the handle. A waiting Poll loops until running_ is empty, so
    // a transfer unknown to libcurl would keep it there forever.
    running_.push_back(transfer);
}

// Finds the transfer by address and hands over the list's share, or null when it is not listed.
// The multi handle is left alone; callers detach the easy handle themselves.
std::shared_ptr<HttpTransfer> HttpClient::TakeRunning(HttpTransfer& transfer) {
    auto it = std::find_if(running_.begin(), running_.end(), [&](auto& t) { return t.get() == &transfer; });
    if (it == running_.end()) return nullptr;
    auto taken = std::move(*it);
    running_.erase(it);
    return taken;
}

std::shared_ptr<HttpTransfer> HttpClient::TakeFailing(HttpTransfer& transfer) {
    auto it = std::find_if(failing_.begin(), failing_.end(), [&](auto& f) { return f.transfer.get() == &transfer; });
    if (it == failing_.end()) return nullptr;
    auto taken = std::move(it->transfer);
    failing_.erase(it);
    return taken;
}

void HttpClient::Cancel(HttpTransfer& transfer) {
    if (transfer.IsDone()) return;
    // This share keeps the transfer alive through its completion, even if the callback drops the
    // last handle on it.
    std::shared_ptr<HttpTransfer> taken = TakeRunning(transfer);
    if (taken) {
        curl_multi_remove_handle(multi_, taken->Easy());
    } else {
        taken = TakeFailing(transfer);
    }
    if (!taken) return;
    taken->Fail(HttpOutcome::Canceled, taken->Url() + ": canceled");
    Guarded(*taken, [&] { taken->Deliver(); });
}

void HttpClient::Poll() {
    if (running_.empty() && failing_.empty()) return;

    std::vector<std::shared_ptr<HttpTransfer>> finished;
    // The list is emptied before any callback runs, so a start refused inside a callback below
    // waits for the next poll.
    for (auto& f : std::exchange(failing_, {})) {
        f.transfer->Fail(f.failure.outcome, std::move(f.failure.error));
        finished.push_back(std::move(f.transfer));
    }

    // Headless frames wait for transfers as for other background work, so a run's frame count does not
    // depend on the network; each transfer's own limits bound the wait. A window's frames never do.
    const bool wait = MainThread::WaitsForTransfers();
    while (!running_.empty()) {
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;  // the message is gone once the handle is removed
            HttpTransfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            curl_multi_remove_handle(multi_, easy);
            // The raw pointer serves only to find the entry in running_; the share found there is
            // what is finished and kept for delivery.
            if (auto transfer = raw ? TakeRunning(*raw) : nullptr) {
                transfer->Finish(result);
                finished.push_back(std::move(transfer));
            }
        }
        // A frame that does not wait makes one pass. A waiting one sleeps for at most 50 ms, less
        // when a socket becomes active, and performs again until running_ is empty.
        if (!wait || running_.empty()) break;
        curl_multi_poll(multi_, nullptr, 0, kWaitSliceMs, nullptr);
    }

    // Callbacks may start or cancel transfers, so they run over copies, after libcurl is done for this frame.
    auto running = running_;
    for (auto& transfer : running) {
        // A callback earlier in this loop may have canceled a transfer that is still in the copy.
        if (!transfer->IsDone()) Guarded(*transfer, [&] { transfer->ReportProgress(); });
    }
    for (auto& transfer : finished) {
        Guarded(*transfer, [&] { transfer->ReportProgress(); });
        Guarded(*transfer, [&] { transfer->Deliver(); });
    }
}

void HttpClient::Reset() {
    // Both lists are emptied first, so code that runs while callbacks are dropped finds no
    // transfer of the old run here.
    auto running = std::exchange(running_, {});
    auto failing = std::exchange(failing_, {});
    for (auto& transfer : running) {
        curl_multi_remove_handle(multi_, transfer->Easy());
        transfer->Fail(HttpOutcome::Canceled, transfer->Url() + ": aborted by an engine reset");
    }
    for (auto& f : failing) {
        f.transfer->Fail(HttpOutcome::Canceled, f.transfer->Url() + ": aborted by an engine reset");
        // Joined to the others so that the last loop drops the callbacks of both kinds.
        running.push_back(std::move(f.transfer));
    }
    // Last, with the state settled: dropping a task's callback cancels the task, which resumes its awaiter.
    for (auto& transfer : running) transfer->DropCallbacks();
}

}  // namespace engine::platform::detail
