/*
 * Shows how many queued bundles are done, in the form the style selects. Start sets the total
 * before the build threads run, Step counts under the mutex, and Finish ends the bar's line if one
 * was drawn. DrawBar takes no lock and relies on its callers holding it.
 */
#include "pack/progress.h"

namespace pack {

void Progress::Start(size_t total) {
    std::lock_guard lock(mutex_);
    total_ = total;
    done_ = 0;
    if (style_ == ProgressStyle::Bar && total_ > 0) DrawBar("");
}

void Progress::Step(const std::string& bundle) {
    std::lock_guard lock(mutex_);
    ++done_;
    if (style_ == ProgressStyle::Bar) {
        DrawBar(bundle);
    } else if (style_ == ProgressStyle::Lines) {
        out_ << "built " << bundle << " (" << done_ << "/" << total_ << ")\n" << std::flush;
    }
}

void Progress::Finish() {
    std::lock_guard lock(mutex_);
    if (style_ == ProgressStyle::Bar && drawn_) out_ << "\n" << std::flush;
    drawn_ = false;
}

void Progress::DrawBar(const std::string& bundle) {
    constexpr size_t kWidth = 30;
    // Multiplying first keeps the integer division useful: 3 of 4 gives 90 / 4, so 22 filled cells
    // and 8 dashes.
    const size_t filled = total_ == 0 ? kWidth : done_ * kWidth / total_;
    std::string line = "\r[" + std::string(filled, '#') + std::string(kWidth - filled, '-') + "] " +
                       std::to_string(done_) + "/" + std::to_string(total_) + " " + bundle;
    // Pad over the rest of a longer previous line; \x1b[K clears to the end of the line on terminals.
    out_ << line << "\x1b[K" << std::flush;
    drawn_ = true;
}

}  // namespace pack
