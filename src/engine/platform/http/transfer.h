#pragma once
// One GET transfer (internal to the HTTP layer): its libcurl easy handle, where the body goes, and the
// response it ends with. HttpClient drives it; nothing here calls a user callback except Deliver and
// ReportProgress, which the client calls outside of libcurl.

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/http/http.h"

namespace engine::platform::detail {

class HttpTransfer {
public:
    struct Failure {
        HttpOutcome outcome;
        std::string error;
    };
    struct Target {
        std::filesystem::path writePath;  // empty: the body stays in memory
        std::filesystem::path finalPath;  // empty: the body stays at writePath
    };

    HttpTransfer(std::string url, HttpOptions options, HttpCompletion onComplete, Target target);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Makes the easy handle and opens the file; none when that worked, else why not (for Fail()).
    std::optional<Failure> Open();
    CURL* Easy() const { return easy_; }
    const std::filesystem::path& WritePath() const { return target_.writePath; }

    // libcurl finished it: closes the file, decides the outcome, moves or deletes the file.
    void Finish(CURLcode code);
    // Ends it without libcurl's verdict (cancel, reset, a failure before it started); deletes the file. The
    // easy handle must be out of the multi handle.
    void Fail(HttpOutcome outcome, std::string error);

    // Calls the progress callback when the counts changed since the last call.
    void ReportProgress();
    // Calls the completion callback once, after the last progress report.
    void Deliver();
    // Forgets both callbacks without calling them.
    void DropCallbacks();

    bool IsDone() const { return done_; }
    HttpProgress Progress() const { return {received_, total_}; }
    const HttpResponse& Response() const { return response_; }
    const std::string& Url() const { return response_.url; }

private:
    static size_t OnData(char* data, size_t size, size_t count, void* self);
    size_t Write(const char* data, size_t length);
    bool CloseFile(bool flush);
    void DeleteFile();
    // The HTTP status; 200 for a file read.
    long StatusCode() const;
    std::optional<uint64_t> AnnouncedLength() const;
    void Complete(HttpOutcome outcome, std::string error);

    HttpOptions options_;
    HttpCompletion onComplete_;
    Target target_;
    CURL* easy_ = nullptr;
    std::FILE* file_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    bool createdFile_ = false;  // only a file this transfer made is ever deleted
    std::string writeError_;    // why the last write failed
    bool tooLarge_ = false;     // the body passed options_.maxBodyBytes

    uint64_t received_ = 0;
    std::optional<uint64_t> total_;
    bool reported_ = false;
    uint64_t reportedReceived_ = 0;
    std::optional<uint64_t> reportedTotal_;

    HttpResponse response_;
    bool done_ = false;
};

}  // namespace engine::platform::detail
