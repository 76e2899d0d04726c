#include "engine/task/awaiters.h"

#include "engine/core/time.h"

namespace engine::detail {
namespace {

// Frame times are float sums; a wait may end this much early rather than a whole frame late.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

bool NextFrameAwaiter::Ready() { return Time::FrameCount() != startFrame_; }

DelayAwaiter::DelayAwaiter(double seconds, bool unscaled, CancellationToken token) noexcept
    : WaitNode(std::move(token)), seconds_(seconds > 0 ? seconds : 0), unscaled_(unscaled) {}  // NaN too

double DelayAwaiter::Clock() const { return unscaled_ ? Time::UnscaledTime() : Time::TimeSinceStart(); }

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) {
    start_ = Clock();
    WaitInFrameUpdate(handle);
}

bool DelayAwaiter::Ready() {
    return Time::FrameCount() != startFrame_ && Clock() - start_ + kTimeTolerance >= seconds_;
}

bool WaitUntilAwaiter::Ready() { return Time::FrameCount() != startFrame_ && predicate_(); }

}  // namespace engine::detail
