#include "engine/task/cancellation.h"

#include "engine/core/log.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"

namespace engine {
namespace detail {

CancelState::~CancelState() {
    // Registrants hold a token, so nothing is linked any more; unlink anyway rather than leave dangling nodes.
    while (head_) Remove(*head_);
}

void CancelState::Add(CancelNode& node) {
    node.prev = tail_;
    node.next = nullptr;
    if (tail_) {
        tail_->next = &node;
    } else {
        head_ = &node;
    }
    tail_ = &node;
    node.linked = true;
}

void CancelState::Remove(CancelNode& node) {
    if (!node.linked) return;
    (node.prev ? node.prev->next : head_) = node.next;
    (node.next ? node.next->prev : tail_) = node.prev;
    node.prev = node.next = nullptr;
    node.linked = false;
}

void CancelState::Cancel() {
    if (canceled_) return;
    canceled_ = true;
    // Unlink before firing: a fired node may resume a coroutine that frees it, or unregister others.
    while (head_) {
        CancelNode* node = head_;
        Remove(*node);
        try {
            node->fire(node->context);
        } catch (...) {
            Debug::LogException(std::current_exception(), "cancellation callback");
        }
    }
}

}  // namespace detail

// ---- CancellationRegistration ----

struct CancellationRegistration::Entry {
    detail::CancelNode node;
    std::function<void()> callback;
    std::shared_ptr<detail::CancelState> state;

    static void Fire(void* context) {
        auto* entry = static_cast<Entry*>(context);
        // Moved out so the callback may dispose its own registration.
        auto callback = std::move(entry->callback);
        callback();
    }
};

CancellationRegistration::CancellationRegistration() noexcept = default;
CancellationRegistration::CancellationRegistration(std::unique_ptr<Entry> entry) noexcept : entry_(std::move(entry)) {}
CancellationRegistration::CancellationRegistration(CancellationRegistration&&) noexcept = default;

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() { Dispose(); }

void CancellationRegistration::Dispose() {
    if (!entry_) return;
    entry_->state->Remove(entry_->node);
    entry_.reset();
}

// ---- CancellationToken ----

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    if (state_->Canceled()) {
        callback();
        return {};
    }
    auto entry = std::make_unique<CancellationRegistration::Entry>();
    entry->callback = std::move(callback);
    entry->state = state_;
    entry->node.fire = &CancellationRegistration::Entry::Fire;
    entry->node.context = entry.get();
    state_->Add(entry->node);
    return CancellationRegistration(std::move(entry));
}

// ---- CancellationTokenSource ----

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    // The parents' callbacks hold the child weakly, so a dropped linked source is freed.
    std::weak_ptr<detail::CancelState> child = linked.state_;
    for (const auto& token : tokens) {
        if (linked.IsCancellationRequested()) break;
        auto registration = token.Register([child] {
            if (auto state = child.lock()) state->Cancel();
        });
        linked.state_->links.push_back(std::move(registration));
    }
    return linked;
}

void CancellationTokenSource::Cancel() {
    auto keep = state_;  // a callback may drop the last copy of this source
    keep->Cancel();
}

namespace {

Task<> CancelLater(std::weak_ptr<detail::CancelState> target, uint32_t generation, double seconds,
                   CancellationToken token) {
    co_await DelayUnscaled(seconds, token);
    auto state = target.lock();
    if (state && state->timerGeneration == generation) state->Cancel();
}

}  // namespace

void CancellationTokenSource::CancelAfter(double seconds) {
    if (state_->Canceled()) return;
    uint32_t generation = ++state_->timerGeneration;
    // The timer's token ends the wait early once the source is cancelled some other way.
    Forget(CancelLater(state_, generation, seconds, Token()));
}

}  // namespace engine
