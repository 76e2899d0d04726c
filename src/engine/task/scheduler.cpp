/*
 * Drives the waits of coroutines and the work posted by other threads from hooks in the engine's
 * frame loop. An awaiter's node joins the waiting list of one phase and, if it has a token, that
 * token's callback list too; a pass, a cancellation or a reset then ends the wait through
 * WaitNode::Resume, which leaves both before the coroutine runs. The frame-update pass drains
 * posted work first, so continuations started by that work run before the waiting nodes are looked
 * at. Only the post queue is shared between threads, under its mutex; nodes and lists have no lock
 * and belong to the main thread.
 */
#include "engine/task/scheduler.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/task/main_thread.h"
#include "engine/task/task.h"

namespace engine {
namespace {

// Posted work lives apart from the scheduler so that posting from another thread never registers hooks.
struct PostQueue {
    // Guards inFlight and queued. The two flags are atomic because their setters and getters don't
    // lock, and running is touched only by the draining thread.
    std::mutex mutex;
    std::condition_variable settled;  // background work in flight reached 0
    int inFlight = 0;
    std::atomic<bool> waitForBackground{false};
    std::atomic<bool> waitForLoads{false};
    std::vector<std::function<void()>> queued;
    std::vector<std::function<void()>> running;  // kept to reuse its capacity
};

PostQueue& Posted() {
    static auto* queue = new PostQueue();  // never destroyed: background threads may post during exit
    return *queue;
}

// Holds the id of no thread until the scheduler is built, so IsCurrent() is false everywhere
// before that.
std::atomic<std::thread::id> mainThread{};

}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    PostQueue& q = Posted();
    std::lock_guard lock(q.mutex);
    q.queued.push_back(std::move(work));
}

void MainThread::Install() { detail::Scheduler::Get(); }

bool MainThread::IsCurrent() { return mainThread.load() == std::this_thread::get_id(); }

void MainThread::BeginBackgroundWork() {
    PostQueue& q = Posted();
    std::lock_guard lock(q.mutex);
    ++q.inFlight;
}

void MainThread::EndBackgroundWork() {
    PostQueue& q = Posted();
    {
        // The count drops under the lock so that a drain between testing its condition and going
        // to sleep cannot miss the change.
        std::lock_guard lock(q.mutex);
        --q.inFlight;
    }
    q.settled.notify_all();
}

void MainThread::SetWaitForBackgroundWork(bool wait) { Posted().waitForBackground = wait; }

void MainThread::SetWaitForLoads(bool wait) { Posted().waitForLoads = wait; }

bool MainThread::WaitsForBackgroundWork() { return Posted().waitForBackground || Posted().waitForLoads; }

bool MainThread::WaitsForTransfers() { return Posted().waitForBackground; }

namespace detail {

// ---- WaitNode ----

WaitNode::~WaitNode() {
    // Only a frame destroyed while suspended gets here still linked; keep the lists and the token clean.
    if (list_) Scheduler::Get().Remove(*this);
    // Also reached after Resume has removed the node, or when it was never added because the token
    // was already cancelled, so Remove must accept an unlinked node.
    if (auto* state = token_.State()) state->Remove(cancelNode_);
}

// Records the outcome without linking the node, so Finish() throws although the coroutine never
// suspended.
bool WaitNode::CanceledAlready() noexcept {
    if (!token_.IsCancellationRequested()) return false;
    outcome_ = WaitOutcome::Canceled;
    return true;
}

void WaitNode::Link(std::coroutine_handle<> handle) {
    handle_ = handle;
    startFrame_ = Time::FrameCount();
    if (auto* state = token_.State()) {
        cancelNode_.fire = &WaitNode::OnCancel;
        cancelNode_.context = this;
        state->Add(cancelNode_);
    }
}

void WaitNode::WaitInFrameUpdate(std::coroutine_handle<> handle) {
    Link(handle);
    Scheduler::Get().AddFrameUpdate(*this);
}

void WaitNode::WaitAtEndOfFrame(std::coroutine_handle<> handle) {
    Link(handle);
    Scheduler::Get().AddEndOfFrame(*this);
}

void WaitNode::Finish() {
    switch (outcome_) {
        case WaitOutcome::Canceled:
            throw OperationCanceled();
        case WaitOutcome::Failed:
            std::rethrow_exception(error_);
        // Covers Done, and Pending for a wait that was over before it suspended.
        default:
            return;
    }
}

// Everything is unlinked and stored before the coroutine runs, because it reads the outcome
// through Finish() and may destroy this node. Nothing after the resume may touch a member.
void WaitNode::Resume(WaitOutcome outcome, std::exception_ptr error) noexcept {
    if (list_) Scheduler::Get().Remove(*this);
    if (auto* state = token_.State()) state->Remove(cancelNode_);
    outcome_ = outcome;
    error_ = std::move(error);
    handle_.resume();  // may free this node
}

void WaitNode::OnCancel(void* context) { static_cast<WaitNode*>(context)->Resume(WaitOutcome::Canceled); }

// ---- Scheduler ----

Scheduler& Scheduler::Get() {
    static Scheduler* scheduler = new Scheduler();  // never destroyed: frames may still wait at exit
    return *scheduler;
}

Scheduler::Scheduler() {
    // Whichever thread first calls Get() becomes the main thread, so the first use must come from
    // the frame loop's thread.
    mainThread.store(std::this_thread::get_id());
    Engine& engine = Engine::Get();
    engine.AddHook(frame_slot::kTaskWaits, [this] { RunFrameUpdate(); });
    engine.AddHook(frame_slot::kEndOfFrameWaits, [this] { RunEndOfFrame(); });
    engine.AddResetHandler([this] { OnReset(); });
    engine.AddValidator([this] { Validate(); });
}

void Scheduler::Add(Lists& lists, WaitNode& node) {
    node.list_ = lists.waiting;
    node.slot_ = lists.waiting->size();
    lists.waiting->push_back(&node);
}

void Scheduler::AddFrameUpdate(WaitNode& node) { Add(update_, node); }
void Scheduler::AddEndOfFrame(WaitNode& node) { Add(endOfFrame_, node); }

// Clears the slot instead of erasing it, so the other nodes' slots stay right and a running loop
// can go on: removing B from [A, B, C] leaves [A, null, C], with C still at slot 2.
void Scheduler::Remove(WaitNode& node) noexcept {
    if (!node.list_) return;
    (*node.list_)[node.slot_] = nullptr;
    node.list_ = nullptr;
}

size_t Scheduler::WaitingCount() const {
    size_t count = 0;
    for (const Lists* lists : {&update_, &endOfFrame_}) {
        for (const auto* list : {lists->waiting, lists->running}) {
            for (const WaitNode* node : *list) count += node != nullptr;
        }
    }
    return count;
}

void Scheduler::Validate() const {
    for (const Lists* lists : {&update_, &endOfFrame_}) {
        ENGINE_ASSERT(lists->waiting != lists->running && lists->running->empty(),
                      "a pass of the task scheduler is still under way between frames: a pass swaps its lists "
                      "and must clear the running one before it returns");
        const std::vector<WaitNode*>& waiting = *lists->waiting;
        for (size_t i = 0; i < waiting.size(); ++i) {
            const WaitNode* node = waiting[i];
            ENGINE_ASSERT(!node || (node->list_ == lists->waiting && node->slot_ == i),
                          "a waiting task's node disagrees with its list and slot: nodes join a list only "
                          "through Scheduler::Add and leave it through Remove");
            ENGINE_ASSERT(!node || (node->handle_ && node->outcome_ == WaitOutcome::Pending),
                          "a node in a waiting list has no coroutine or has already ended: resuming a node must "
                          "take it out of its list first (WaitNode::Resume does)");
        }
    }
    ENGINE_ASSERT(resetting_.empty(), "the scheduler's reset list is not empty between frames: OnReset clears it");
}

void Scheduler::DrainPosted() {
    PostQueue& q = Posted();
    {
        std::unique_lock lock(q.mutex);
        // The wait releases the mutex, so workers can still post and lower the count meanwhile.
        if ((q.waitForBackground || q.waitForLoads) && q.inFlight > 0) {
            // A stuck worker must not hang the run for ever: past the bound the frame goes on without it.
            q.settled.wait_for(lock, std::chrono::seconds(30), [&q] { return q.inFlight <= 0; });
        }
        if (q.queued.empty()) return;
        // Swapping under the lock lets the work run without it; otherwise work that calls Post
        // would deadlock on the mutex.
        std::swap(q.queued, q.running);
    }
    for (auto& work : q.running) {
        try {
            work();
        } catch (...) {
            Debug::LogException(std::current_exception(), "posted work");
        }
    }
    q.running.clear();
}

void Scheduler::RunFrameUpdate() {
    DrainPosted();
    std::swap(update_.waiting, update_.running);
    std::vector<WaitNode*>& running = *update_.running;
    // Nodes that start waiting during this pass go to the other list: they are looked at next frame.
    for (size_t i = 0; i < running.size(); ++i) {
        WaitNode* node = running[i];
        // Cancelled or destroyed earlier in this pass, for example by a coroutine resumed from a
        // lower slot.
        if (!node) continue;
        bool ready = false;
        std::exception_ptr error;
        try {
            ready = (node->owner_ && !node->owner_->Alive()) || node->Ready();
        } catch (...) {
            error = std::current_exception();
        }
        // Resuming happens outside the catch block, so the coroutine doesn't run while the
        // exception is still being handled.
        if (error) {
            node->Resume(WaitOutcome::Failed, std::move(error));
        } else if (ready) {
            node->Resume(WaitOutcome::Done);
        } else {
            // Cleared before the node moves, so it is never in both lists, where WaitingCount() or
            // OnReset() would meet it twice. Moving also closes gaps: if A in [A, B, C] finishes
            // and starts no new wait, B and C get slots 0 and 1.
            running[i] = nullptr;
            Add(update_, *node);
        }
    }
    running.clear();
}

void Scheduler::RunEndOfFrame() {
    std::swap(endOfFrame_.waiting, endOfFrame_.running);
    std::vector<WaitNode*>& running = *endOfFrame_.running;
    // Ready() and the owner are not consulted here: an end-of-frame wait lasts exactly one pass.
    for (size_t i = 0; i < running.size(); ++i) {
        if (WaitNode* node = running[i]) node->Resume(WaitOutcome::Done);
    }
    running.clear();
}

void Scheduler::OnReset() {
    {
        PostQueue& q = Posted();
        std::lock_guard lock(q.mutex);
        q.queued.clear();
    }
    SetUnobservedFailureHandler(nullptr);
    // Gather first, then resume: a resumed coroutine may cancel or free nodes that are still to come.
    for (Lists* lists : {&update_, &endOfFrame_}) {
        for (auto* list : {lists->waiting, lists->running}) {
            for (WaitNode* node : *list) {
                if (!node) continue;
                // Pointing the node at resetting_ makes a later Remove clear its slot there, so
                // the loop below skips a node that an earlier resume cancelled or freed.
                node->list_ = &resetting_;
                node->slot_ = resetting_.size();
                resetting_.push_back(node);
            }
            list->clear();
        }
    }
    // A wait begun by code that is unwinding joins the emptied waiting lists, not this one, so it
    // is left for a later pass.
    for (size_t i = 0; i < resetting_.size(); ++i) {
        if (WaitNode* node = resetting_[i]) node->Resume(WaitOutcome::Canceled);
    }
    resetting_.clear();
}

}  // namespace detail
}  // namespace engine
