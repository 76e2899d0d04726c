#pragma once
// The HTTP layer's one libcurl multi handle (internal): it holds the running transfers, is polled once per
// frame, and hands finished transfers their completion outside of libcurl.

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/http/transfer.h"

namespace engine::platform::detail {

class HttpClient {
public:
    // Initialises libcurl and registers the frame hook and the reset handler on first use.
    static HttpClient& Get();

    // Adds the transfer to the multi handle; one that cannot start, or is refused, fails at the next poll.
    void Start(const std::shared_ptr<HttpTransfer>& transfer, std::optional<HttpTransfer::Failure> refused = {});
    // Ends a transfer that has not finished, as Canceled, and calls its completion now.
    void Cancel(HttpTransfer& transfer);
    size_t ActiveCount() const { return running_.size() + failing_.size(); }

private:
    HttpClient();
    void Poll();
    void Reset();
    std::shared_ptr<HttpTransfer> TakeRunning(HttpTransfer& transfer);
    std::shared_ptr<HttpTransfer> TakeFailing(HttpTransfer& transfer);
    bool WritePathInUse(const HttpTransfer& transfer) const;

    struct Failing {
        std::shared_ptr<HttpTransfer> transfer;
        HttpTransfer::Failure failure;
    };

    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<HttpTransfer>> running_;  // in the multi handle
    std::vector<Failing> failing_;                        // could not start; they fail at the next poll
};

}  // namespace engine::platform::detail
