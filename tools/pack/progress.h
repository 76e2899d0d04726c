#pragma once
// Build progress: a bar redrawn in place on a terminal, one line per built bundle otherwise, nothing when quiet.

#include <mutex>
#include <ostream>
#include <string>

namespace pack {

enum class ProgressStyle { Bar, Lines, Silent };

class Progress {
public:
    Progress(std::ostream& out, ProgressStyle style) : out_(out), style_(style) {}

    void Start(size_t total);
    // One bundle done; safe from build threads.
    void Step(const std::string& bundle);
    void Finish();

private:
    void DrawBar(const std::string& bundle);

    std::ostream& out_;
    ProgressStyle style_;
    std::mutex mutex_;
    size_t total_ = 0;
    size_t done_ = 0;
    bool drawn_ = false;
};

}  // namespace pack
