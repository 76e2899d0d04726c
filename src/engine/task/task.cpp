/*
 * Routes failures nobody observed to a replaceable handler, and runs one coroutine's wait on
 * another task. A suspended wait is resumed either by the task's end, through the continuation
 * slot in its promise, or by OnCancel; await_resume tells the two apart by canceled_. The wait has
 * to outlive the reading of the result, since its destructor may free the task's frame.
 */
#include "engine/task/task.h"

#include "engine/core/log.h"
#include "engine/task/main_thread.h"

namespace engine {
namespace {

void LogUnobserved(std::exception_ptr error) { Debug::LogException(error, "Unobserved task failure"); }

UnobservedFailureHandler& Handler() {
    static UnobservedFailureHandler handler = LogUnobserved;
    return handler;
}

}  // namespace

void SetUnobservedFailureHandler(UnobservedFailureHandler handler) {
    MainThread::Install();  // its reset handler restores the default handler
    Handler() = handler ? std::move(handler) : UnobservedFailureHandler(LogUnobserved);
}

void ReportUnobservedFailure(std::exception_ptr error) noexcept {
    try {
        // A copy, so a handler that replaces itself keeps running.
        UnobservedFailureHandler handler = Handler();
        handler(error);
    } catch (...) {
        Debug::LogException(std::current_exception(), "unobserved-failure handler");
    }
}

Task<> CompletedTask() { co_return; }

namespace detail {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

TaskWait::~TaskWait() {
    if (auto* state = token_.State()) state->Remove(cancelNode_);
    // Freed here and not in await_resume, because the awaiter reads the result from the promise
    // after that call.
    if (adopted_) {
        promise_->ReportIfUnobserved();
        task_.destroy();
    }
}

bool TaskWait::await_ready() {
    if (!task_) throw std::logic_error("awaiting an empty task");
    // Tested before the token, so a finished task yields its outcome even when the token is
    // already cancelled.
    if (task_.done()) return true;
    if (token_.IsCancellationRequested()) {
        canceled_ = true;
        return true;
    }
    return false;
}

void TaskWait::await_suspend(std::coroutine_handle<> awaiting) {
    auto& continuation = promise_->Continuation();
    // Overwriting the slot would leave the first awaiter suspended for good.
    if (continuation) throw std::logic_error("a task can be awaited by one coroutine only");
    continuation = awaiting;
    awaiting_ = awaiting;
    if (auto* state = token_.State()) {
        cancelNode_.fire = &TaskWait::OnCancel;
        cancelNode_.context = this;
        state->Add(cancelNode_);
    }
}

void TaskWait::await_resume() {
    if (auto* state = token_.State()) state->Remove(cancelNode_);
    if (canceled_) throw OperationCanceled();
    // Resumed by the task's end while no Task refers to it any more (an lvalue wait whose Task was dropped).
    if (awaiting_ && !promise_->HasTask()) adopted_ = true;
}

void TaskWait::OnCancel(void* context) {
    auto* wait = static_cast<TaskWait*>(context);
    // With the slot empty, the final suspend cannot resume this awaiter a second time.
    wait->promise_->Continuation() = nullptr;  // the task ends on its own now
    wait->canceled_ = true;
    // Has to stay last: the resumed coroutine may destroy this wait before resume returns.
    wait->awaiting_.resume();
}

void TaskOwner::ThrowGone() const {
    throw MissingReferenceError("The object of type '" + SimpleTypeName(*type_) +
                                "' has been destroyed but a task of it is still trying to resume.");
}

}  // namespace detail
}  // namespace engine
