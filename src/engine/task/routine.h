#pragma once
// Stepwise routines: work that is advanced one step at a time (once per frame by the loading processor) and
// yields a value at each step.
//
//   Routine<float> Load() { Open(); co_yield 0.5f; Parse(); co_yield 1.f; }
//
// A Routine starts suspended: each Advance() runs it to its next co_yield. Dispose() (or dropping the Routine)
// destroys its frame, so the RAII objects alive in it close when a routine is disposed early. An exception
// thrown inside leaves Advance(); the routine counts as ended afterwards. Like a task, a member routine of an
// engine Object (or one taking an Object first) stops with MissingReferenceError once that object is
// destroyed, before it runs again. A routine cannot co_await: it steps only through co_yield.

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/task/owner.h"

namespace engine {

// Any stepwise routine, coroutine or not.
template <class T>
class IRoutine {
public:
    virtual ~IRoutine() = default;
    // Runs to the next step: true when it produced a value (Current()), false once it has ended.
    virtual bool Advance() = 0;
    // The value of the last step; only valid after Advance() returned true.
    virtual T Current() const = 0;
    // Ends the routine early and releases what it holds. Advance() returns false afterwards.
    virtual void Dispose() = 0;
};

template <class T>
class [[nodiscard]] Routine final : public IRoutine<T> {
public:
    struct promise_type {
        template <class... Args>
        explicit promise_type(Args&... args) : owner(detail::OwnerOf(args...)) {}

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        std::suspend_always yield_value(T value) {
            current.emplace(std::move(value));
            return {};
        }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        template <class U>
        std::suspend_never await_transform(U&&) = delete;

        std::optional<T> current;
        std::exception_ptr error;
        detail::TaskOwner owner;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Dispose();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() override { Dispose(); }

    bool Advance() override {
        if (!handle_ || handle_.done()) return false;
        if (running_) throw std::logic_error("a routine cannot advance itself");
        promise_type& promise = handle_.promise();
        promise.current.reset();
        if (!promise.owner.Alive()) {
            detail::TaskOwner owner = promise.owner;  // the frame goes with Dispose
            Dispose();
            owner.ThrowIfGone();
        }
        running_ = true;
        handle_.resume();
        running_ = false;
        if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
        return !handle_.done();
    }

    T Current() const override {
        if (!handle_ || !handle_.promise().current) throw std::logic_error("the routine has no current value");
        return *handle_.promise().current;
    }

    void Dispose() override {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    bool IsEnded() const noexcept { return !handle_ || handle_.done(); }

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}

    Handle handle_;
    bool running_ = false;
};

}  // namespace engine
