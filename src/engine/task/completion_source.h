#pragma once
// TaskCompletionSource<T>: a task completed by hand, for callback-based work (HTTP, ads, tweens' AsTask()).
//
//   TaskCompletionSource<int> source;
//   StartSomething([source](int value) mutable { source.SetResult(value); });
//   int value = co_await source.Task();
//
// Copies share one source. Completing it resumes the awaiter at once, inside the Set call, so it must happen
// on the main thread (background work posts it with MainThread::Post). When the last copy goes without an
// outcome, the task is cancelled: nothing could complete it any more, and its awaiter must not wait forever.

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "engine/task/operation_canceled.h"
#include "engine/task/task.h"

namespace engine {

template <class T = void>
class TaskCompletionSource {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    TaskCompletionSource() : core_(std::make_shared<Core>()) { core_->task = Wait(core_.get()); }

    // The source's task; it can be taken once.
    engine::Task<T> Task() {
        if (core_->taken) throw std::logic_error("the completion source's task was already taken");
        core_->taken = true;
        return std::move(core_->task);
    }

    bool IsCompleted() const { return core_->done; }

    // The Set forms throw std::logic_error when the source was already completed; the TrySet forms return false.
    void SetResult() requires std::is_void_v<T> { Require(TrySetResult()); }
    void SetResult(Value value) requires(!std::is_void_v<T>) { Require(TrySetResult(std::move(value))); }
    void SetException(std::exception_ptr error) { Require(TrySetException(std::move(error))); }
    void SetCanceled() { Require(TrySetCanceled()); }

    bool TrySetResult() requires std::is_void_v<T> { return Complete(Value{}, nullptr); }
    bool TrySetResult(Value value) requires(!std::is_void_v<T>) { return Complete(std::move(value), nullptr); }
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("SetException needs an exception");
        return Complete(std::nullopt, std::move(error));
    }
    bool TrySetCanceled() { return Complete(std::nullopt, std::make_exception_ptr(OperationCanceled())); }

private:
    struct Core;

    // The source's coroutine waits on this until a Set call fills it in and resumes it.
    struct Waiter {
        Core* core;
        std::coroutine_handle<> handle{};
        std::optional<Value> value{};
        std::exception_ptr error{};

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            handle = awaiting;
            core->waiter = this;
        }
        T await_resume() {
            if (error) std::rethrow_exception(error);
            if constexpr (!std::is_void_v<T>) return std::move(*value);
        }
    };

    struct Core {
        Waiter* waiter = nullptr;
        bool done = false;
        bool taken = false;
        engine::Task<T> task;

        Core() = default;
        Core(const Core&) = delete;
        ~Core() { Complete(std::nullopt, std::make_exception_ptr(OperationCanceled())); }

        bool Complete(std::optional<Value> value, std::exception_ptr error) {
            if (done || !waiter) return false;
            done = true;
            Waiter* w = std::exchange(waiter, nullptr);
            w->value = std::move(value);
            w->error = std::move(error);
            w->handle.resume();  // runs the awaiter's continuation before returning
            return true;
        }
    };

    static engine::Task<T> Wait(Core* core) {
        if constexpr (std::is_void_v<T>) {
            co_await Waiter{core};
        } else {
            co_return co_await Waiter{core};
        }
    }

    bool Complete(std::optional<Value> value, std::exception_ptr error) {
        auto keep = core_;  // the continuation may drop the last copy of this source
        return keep->Complete(std::move(value), std::move(error));
    }

    static void Require(bool completed) {
        if (!completed) throw std::logic_error("the completion source was already completed");
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
