#pragma once
// The engine awaiters. Each takes an optional CancellationToken: a token cancelled before the wait ends it at
// once, during the wait resumes the awaiter at once; either way with OperationCanceled.
//
//   co_await NextFrame();               the frame-update phase of the next frame
//   co_await Delay(0.5);                0.5 s of scaled game time, counted from the frame the wait began;
//                                       Delay(0) is the next frame
//   co_await DelayUnscaled(0.5);        the same in unscaled time
//   co_await WaitUntil([&] { ... });    goes on at once if the predicate holds, else checks it in the
//                                       frame-update phase of each following frame
//   co_await WaitForEndOfFrame();       the end of this frame (after rendering), or of the next frame when
//                                       awaited outside a frame or during the end-of-frame phase
//
// Engine::Reset ends every one of these waits with OperationCanceled (the task unwinds and ends cancelled);
// waits on tasks and completion sources are left to those.

#include <functional>

#include "engine/task/cancellation.h"
#include "engine/task/scheduler.h"

namespace engine {
namespace detail {

class NextFrameAwaiter final : public WaitNode {
public:
    explicit NextFrameAwaiter(CancellationToken token) noexcept : WaitNode(std::move(token)) {}
    bool await_ready() noexcept { return CanceledAlready(); }
    void await_suspend(std::coroutine_handle<> handle) { WaitInFrameUpdate(handle); }
    void await_resume() { Finish(); }
    bool Ready() override;
};

class DelayAwaiter final : public WaitNode {
public:
    DelayAwaiter(double seconds, bool unscaled, CancellationToken token) noexcept;
    bool await_ready() noexcept { return CanceledAlready(); }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() { Finish(); }
    bool Ready() override;

private:
    double Clock() const;
    double seconds_;
    double start_ = 0;
    bool unscaled_;
};

class WaitUntilAwaiter final : public WaitNode {
public:
    WaitUntilAwaiter(std::function<bool()> predicate, CancellationToken token) noexcept
        : WaitNode(std::move(token)), predicate_(std::move(predicate)) {}
    bool await_ready() { return CanceledAlready() || predicate_(); }
    void await_suspend(std::coroutine_handle<> handle) { WaitInFrameUpdate(handle); }
    void await_resume() { Finish(); }
    bool Ready() override;

private:
    std::function<bool()> predicate_;
};

class EndOfFrameAwaiter final : public WaitNode {
public:
    explicit EndOfFrameAwaiter(CancellationToken token) noexcept : WaitNode(std::move(token)) {}
    bool await_ready() noexcept { return CanceledAlready(); }
    void await_suspend(std::coroutine_handle<> handle) { WaitAtEndOfFrame(handle); }
    void await_resume() { Finish(); }
};

// What the awaiter functions return: a description of the wait; co_await makes the awaiter in the frame.
struct NextFrameAwaitable {
    CancellationToken token;
    NextFrameAwaiter operator co_await() const noexcept { return NextFrameAwaiter(token); }
};

struct DelayAwaitable {
    double seconds;
    bool unscaled;
    CancellationToken token;
    DelayAwaiter operator co_await() const noexcept { return DelayAwaiter(seconds, unscaled, token); }
};

struct WaitUntilAwaitable {
    std::function<bool()> predicate;
    CancellationToken token;
    WaitUntilAwaiter operator co_await() const& { return WaitUntilAwaiter(predicate, token); }
    WaitUntilAwaiter operator co_await() && { return WaitUntilAwaiter(std::move(predicate), std::move(token)); }
};

struct EndOfFrameAwaitable {
    CancellationToken token;
    EndOfFrameAwaiter operator co_await() const noexcept { return EndOfFrameAwaiter(token); }
};

}  // namespace detail

inline detail::NextFrameAwaitable NextFrame(CancellationToken token = {}) { return {std::move(token)}; }

inline detail::DelayAwaitable Delay(double seconds, CancellationToken token = {}) {
    return {seconds, false, std::move(token)};
}

inline detail::DelayAwaitable DelayUnscaled(double seconds, CancellationToken token = {}) {
    return {seconds, true, std::move(token)};
}

inline detail::WaitUntilAwaitable WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
    return {std::move(predicate), std::move(token)};
}

inline detail::EndOfFrameAwaitable WaitForEndOfFrame(CancellationToken token = {}) { return {std::move(token)}; }

}  // namespace engine
