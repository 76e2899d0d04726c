#pragma once
// Task<T> and Task<> (= Task<void>): coroutines that start eagerly and resume on the frame loop.
//
// - A call runs until its first suspension; awaiting a finished task goes on at once.
// - The result, or the exception that ended the task, reaches the one coroutine that awaits it. A task ended
//   by OperationCanceled counts as cancelled; by any other exception, as faulted. Nothing escapes into the
//   caller or the frame loop.
// - Ownership of the coroutine frame: a Task object owns it while it refers to it. Dropping the Task of a
//   suspended coroutine detaches it: the coroutine runs on to its end and frees its own frame there. Dropping
//   the Task of a finished one frees the frame. So a frame is freed exactly once, when the coroutine has
//   finished and no Task refers to it.
// - A faulted task whose failure nobody observed (awaited it, or read Result() or Exception()) reports the
//   failure to the unobserved-failure handler when its frame is freed; Forget(task) relies on this.
// - Owner check: a member coroutine of an engine Object (or a free coroutine whose first parameter is an Object
//   reference or pointer) watches that object. Each time it resumes after a suspension, a destroyed owner ends
//   it with MissingReferenceError before its code can touch the dead object; a frame-update wait (a long
//   delay, a wait-until whose predicate reads the owner) ends at the next pass once the owner is gone. A
//   lambda's first parameter is its closure, so lambda coroutines are not watched.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/task/cancellation.h"
#include "engine/task/operation_canceled.h"
#include "engine/task/owner.h"

namespace engine {

template <class T = void>
class Task;

// Receives the failures that no one observed. Null restores the default, which logs them through
// Debug::LogException. Engine::Reset restores the default too.
using UnobservedFailureHandler = std::function<void(std::exception_ptr)>;
void SetUnobservedFailureHandler(UnobservedFailureHandler handler);
// Passes a failure to the handler; an exception from the handler is logged, never thrown.
void ReportUnobservedFailure(std::exception_ptr error) noexcept;

namespace detail {

enum class TaskState : uint8_t { Running, Succeeded, Faulted, Canceled };

bool IsCancellation(const std::exception_ptr& error) noexcept;

// The awaiter a Task coroutine actually waits on: it forwards to the real one, then checks the owner if the
// coroutine was suspended. The real awaiter's own outcome comes first, so a cancelled wait still ends with
// OperationCanceled.
template <class Inner>
struct OwnerCheckedAwaiter {
    Inner inner;
    const TaskOwner* owner;
    bool suspended = false;

    bool await_ready() { return inner.await_ready(); }

    template <class Promise>
    auto await_suspend(std::coroutine_handle<Promise> handle) {
        using Result = decltype(inner.await_suspend(handle));
        if constexpr (requires { inner.WatchOwner(owner); }) {
            if (owner->Watching()) inner.WatchOwner(owner);
        }
        suspended = true;  // set first: the inner awaiter may hand the coroutine on before it returns
        if constexpr (std::is_same_v<Result, bool>) {
            bool suspend = inner.await_suspend(handle);
            if (!suspend) suspended = false;
            return suspend;
        } else {
            return inner.await_suspend(handle);
        }
    }

    decltype(auto) await_resume() {
        using Result = decltype(inner.await_resume());
        if constexpr (std::is_void_v<Result>) {
            inner.await_resume();
            Check();
        } else if constexpr (std::is_reference_v<Result>) {
            Result result = inner.await_resume();
            Check();
            return static_cast<Result>(result);
        } else {
            Result result = inner.await_resume();
            Check();
            return result;
        }
    }

    void Check() const {
        if (suspended) owner->ThrowIfGone();
    }
};

// The awaiter of any awaitable: its member or free operator co_await, or the awaitable itself.
template <class Awaitable>
decltype(auto) GetAwaiter(Awaitable&& awaitable) {
    if constexpr (requires { std::forward<Awaitable>(awaitable).operator co_await(); }) {
        return std::forward<Awaitable>(awaitable).operator co_await();
    } else if constexpr (requires { operator co_await(std::forward<Awaitable>(awaitable)); }) {
        return operator co_await(std::forward<Awaitable>(awaitable));
    } else {
        return std::forward<Awaitable>(awaitable);
    }
}

// Awaiters returned by value are held by value; an lvalue awaiter by reference; a temporary awaiter is moved
// in when it can be (else referenced: it lives to the end of the co_await's full expression).
template <class Awaitable, class Awaiter = decltype(GetAwaiter(std::declval<Awaitable>()))>
using AwaiterStorage = std::conditional_t<std::is_rvalue_reference_v<Awaiter> &&
                                              std::is_move_constructible_v<std::remove_cvref_t<Awaiter>>,
                                          std::remove_cvref_t<Awaiter>, Awaiter>;

class TaskPromiseBase {
public:
    // Receives the coroutine's parameters (the object first, for a member coroutine) to find its owner.
    template <class... Args>
    explicit TaskPromiseBase(Args&... args) : owner_(OwnerOf(args...)) {}
    TaskPromiseBase(const TaskPromiseBase&) = delete;

    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
            TaskPromiseBase& promise = handle.promise();
            if (promise.continuation_) return promise.continuation_;  // the awaiter frees a dropped task
            if (!promise.hasTask_) {
                promise.ReportIfUnobserved();
                handle.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept {
        error_ = std::current_exception();
        state_ = IsCancellation(error_) ? TaskState::Canceled : TaskState::Faulted;
    }

    template <class Awaitable>
    OwnerCheckedAwaiter<AwaiterStorage<Awaitable>> await_transform(Awaitable&& awaitable) {
        return {GetAwaiter(std::forward<Awaitable>(awaitable)), &owner_};
    }

    // ---- for Task and its awaiters ----
    TaskState State() const noexcept { return state_; }
    std::exception_ptr Error() noexcept {
        observed_ = true;
        return error_;
    }
    void ThrowIfFailed() {
        observed_ = true;
        if (error_) std::rethrow_exception(error_);
    }
    void ReportIfUnobserved() noexcept {
        if (state_ == TaskState::Faulted && !observed_) ReportUnobservedFailure(error_);
    }
    std::coroutine_handle<>& Continuation() noexcept { return continuation_; }
    bool HasTask() const noexcept { return hasTask_; }
    void Detach() noexcept { hasTask_ = false; }

protected:
    void Succeed() noexcept { state_ = TaskState::Succeeded; }

private:
    std::coroutine_handle<> continuation_;  // the coroutine awaiting this one, not owned
    std::exception_ptr error_;
    TaskOwner owner_;
    TaskState state_ = TaskState::Running;
    bool hasTask_ = true;
    bool observed_ = false;
};

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;

    Task<T> get_return_object() noexcept;
    void return_value(T value) {
        value_.emplace(std::move(value));
        Succeed();
    }

    T& ResultRef() {
        ThrowIfFailed();
        return *value_;
    }
    T TakeResult() {
        ThrowIfFailed();
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;

    Task<void> get_return_object() noexcept;
    void return_void() noexcept { Succeed(); }

    void ResultRef() { ThrowIfFailed(); }
    void TakeResult() { ThrowIfFailed(); }
};

// Waits until a task has finished, without looking at its outcome. With a token, a cancellation ends the wait
// at once (await_resume throws OperationCanceled) and leaves the task running on its own.
class TaskWait {
public:
    TaskWait(std::coroutine_handle<> task, TaskPromiseBase* promise, CancellationToken token) noexcept
        : task_(task), promise_(promise), token_(std::move(token)) {}
    // Moves only before the wait begins (an awaiter returned by value).
    TaskWait(TaskWait&& other) noexcept
        : task_(other.task_), promise_(other.promise_), token_(std::move(other.token_)) {}
    TaskWait(const TaskWait&) = delete;
    ~TaskWait();

    bool await_ready();
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume();

private:
    static void OnCancel(void* context);

    std::coroutine_handle<> task_;
    TaskPromiseBase* promise_;
    CancellationToken token_;
    CancelNode cancelNode_;
    std::coroutine_handle<> awaiting_;
    bool canceled_ = false;
    bool adopted_ = false;  // its Task was dropped during the wait: this wait frees the frame
};

struct TaskAccess {
    template <class T>
    static std::coroutine_handle<TaskPromise<T>> HandleOf(const Task<T>& task) noexcept {
        return task.handle_;
    }
    template <class T>
    static TaskWait WaitFor(const Task<T>& task, CancellationToken token) noexcept {
        TaskPromiseBase* promise = task.handle_ ? &task.handle_.promise() : nullptr;
        return TaskWait(task.handle_, promise, std::move(token));
    }
};

// Awaits a task: by handle, for a Task that outlives the wait (lvalue co_await), or owning it (rvalue).
template <class T, bool Owning>
class TaskAwaiter {
public:
    using TaskRef = std::conditional_t<Owning, Task<T>&&, const Task<T>&>;

    TaskAwaiter(TaskRef task, CancellationToken token) noexcept
        : handle_(TaskAccess::HandleOf<T>(task)),
          task_(Keep(std::forward<TaskRef>(task))),
          wait_(handle_, handle_ ? &handle_.promise() : nullptr, std::move(token)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;

    bool await_ready() { return wait_.await_ready(); }
    void await_suspend(std::coroutine_handle<> awaiting) { wait_.await_suspend(awaiting); }
    decltype(auto) await_resume() {
        wait_.await_resume();
        if constexpr (Owning) {
            return handle_.promise().TakeResult();
        } else {
            return handle_.promise().ResultRef();
        }
    }

private:
    struct NotOwned {};
    using Kept = std::conditional_t<Owning, Task<T>, NotOwned>;
    static Kept Keep(TaskRef task) noexcept {
        if constexpr (Owning) {
            return std::move(task);
        } else {
            return {};
        }
    }

    std::coroutine_handle<TaskPromise<T>> handle_;
    [[no_unique_address]] Kept task_;
    TaskWait wait_;
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "a task's result is a value");

public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    // An empty task: not valid, never completes; awaiting it throws std::logic_error.
    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    // Finished in any way: succeeded, faulted or cancelled.
    bool IsCompleted() const noexcept { return handle_ && State() != detail::TaskState::Running; }
    bool IsCompletedSuccessfully() const noexcept { return handle_ && State() == detail::TaskState::Succeeded; }
    bool IsFaulted() const noexcept { return handle_ && State() == detail::TaskState::Faulted; }
    bool IsCanceled() const noexcept { return handle_ && State() == detail::TaskState::Canceled; }

    // The result of a finished task (a reference into the task), or the exception that ended it rethrown.
    // Throws std::logic_error while the task runs. Counts as observing a failure.
    decltype(auto) Result() {
        if (!IsCompleted()) throw std::logic_error("the task has not finished");
        return handle_.promise().ResultRef();
    }
    // The exception that ended the task (OperationCanceled for a cancelled one), or null. Counts as observing it.
    std::exception_ptr Exception() const noexcept { return handle_ ? handle_.promise().Error() : nullptr; }

    // `co_await task` leaves the result in the task (yielding T&); `co_await std::move(task)` or awaiting a
    // call's task yields the result by value.
    auto operator co_await() & noexcept { return detail::TaskAwaiter<T, false>(*this, {}); }
    auto operator co_await() && noexcept { return detail::TaskAwaiter<T, true>(std::move(*this), {}); }

private:
    friend promise_type;
    friend struct detail::TaskAccess;
    explicit Task(Handle handle) noexcept : handle_(handle) {}

    detail::TaskState State() const noexcept { return handle_.promise().State(); }

    void Release() noexcept {
        if (!handle_) return;
        auto handle = std::exchange(handle_, {});
        if (handle.done()) {
            handle.promise().ReportIfUnobserved();
            handle.destroy();
        } else {
            handle.promise().Detach();  // it frees itself when it ends
        }
    }

    Handle handle_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> detail::TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

// Awaits `task` until it finishes or `token` is cancelled (then OperationCanceled, and the task runs on by itself).
// An lvalue task stays where it is and yields T&; an rvalue task is taken and yields T.
template <class T>
detail::TaskAwaiter<T, false> WithCancellation(const Task<T>& task, CancellationToken token) noexcept {
    return {task, std::move(token)};
}
template <class T>
detail::TaskAwaiter<T, true> WithCancellation(Task<T>&& task, CancellationToken token) noexcept {
    return {std::move(task), std::move(token)};
}

// Starts fire-and-forget work: the task runs on by itself; a failure other than OperationCanceled goes to the
// unobserved-failure handler.
template <class T>
void Forget(Task<T> task) {
    (void)task;  // dropping it detaches a running task, or reports a finished one's failure
}

// Finished tasks, for code that must return a task without waiting.
Task<> CompletedTask();
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    co_await std::suspend_never{};
    std::rethrow_exception(error);
}
template <class T = void>
Task<T> FromCanceled() {
    co_await std::suspend_never{};
    throw OperationCanceled();
}

}  // namespace engine
