#pragma once
// The frame-loop scheduler behind the engine awaiters (internal; use awaiters.h).
//
// Waits of the frame-update phase (next frame, delays, wait-until) resume in the hook of slot kTaskWaits
// (frame_slots.h, before tweens); end-of-frame waits in the hook of kEndOfFrameWaits. A wait begun in frame N is
// first looked at in frame N+1, so NextFrame() always skips to the next frame. Each phase keeps two lists of
// waiting nodes and swaps them every pass, so steady state allocates nothing. Awaiter nodes live in the
// coroutine frames; a node leaves its list (its slot is cleared) when it is cancelled or destroyed.
//
// A node whose coroutine's owner was destroyed resumes in the next frame-update pass whatever it waits for, so
// the owner check ends the coroutine then.
//
// Engine::Reset resumes every waiting node once with OperationCanceled, so those tasks end as cancelled and
// their frames are freed by the usual ownership rule (the code in them runs only to unwind). Work posted with
// MainThread::Post and not yet run is dropped.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/owner.h"

namespace engine::detail {

enum class WaitOutcome : uint8_t { Pending, Done, Canceled, Failed };

class WaitNode {
public:
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;

    // Frame-update nodes only: whether the wait is over in this pass. May throw (a wait-until predicate);
    // the awaiter then resumes with that exception.
    virtual bool Ready() { return true; }

    // The waiting coroutine's owner. Once it is destroyed the wait ends in the next pass without looking at
    // the node (a predicate may read the dead owner), and the owner check fails the coroutine.
    void WatchOwner(const TaskOwner* owner) noexcept { owner_ = owner; }

protected:
    explicit WaitNode(CancellationToken token) noexcept : token_(std::move(token)) {}
    virtual ~WaitNode();

    // For await_ready: true when the token is already cancelled, so the wait ends at once.
    bool CanceledAlready() noexcept;
    void WaitInFrameUpdate(std::coroutine_handle<> handle);
    void WaitAtEndOfFrame(std::coroutine_handle<> handle);
    // For await_resume: throws OperationCanceled or the failure that ended the wait.
    void Finish();

    int64_t startFrame_ = 0;

private:
    friend class Scheduler;
    void Link(std::coroutine_handle<> handle);
    void Resume(WaitOutcome outcome, std::exception_ptr error = nullptr) noexcept;
    static void OnCancel(void* context);

    std::coroutine_handle<> handle_;
    std::vector<WaitNode*>* list_ = nullptr;
    size_t slot_ = 0;
    CancellationToken token_;
    CancelNode cancelNode_;
    const TaskOwner* owner_ = nullptr;
    std::exception_ptr error_;
    WaitOutcome outcome_ = WaitOutcome::Pending;
};

class Scheduler {
public:
    // Registers the frame hooks and the reset handler on first use.
    static Scheduler& Get();

    void AddFrameUpdate(WaitNode& node);
    void AddEndOfFrame(WaitNode& node);
    void Remove(WaitNode& node) noexcept;

    // Nodes waiting in either phase (slots of cancelled nodes not counted).
    size_t WaitingCount() const;
    // ENGINE_ASSERTs that between passes no pass is under way and every waiting node knows its list and slot.
    // Engine::Validate runs it.
    void Validate() const;

private:
    Scheduler();
    struct Lists {
        std::vector<WaitNode*> a, b;
        std::vector<WaitNode*>* waiting = &a;  // the next pass looks at these
        std::vector<WaitNode*>* running = &b;  // the pass under way; empty between passes
    };
    static void Add(Lists& lists, WaitNode& node);
    void RunFrameUpdate();
    void RunEndOfFrame();
    void OnReset();
    void DrainPosted();

    Lists update_;
    Lists endOfFrame_;
    std::vector<WaitNode*> resetting_;
};

}  // namespace engine::detail
