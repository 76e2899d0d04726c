#pragma once
// Cancellation: a source cancels once; its tokens observe it; callbacks registered on a token run when it is
// cancelled. Like every continuation, sources and tokens belong to the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/task/operation_canceled.h"

namespace engine {

class CancellationRegistration;

namespace detail {

// An intrusive entry in a cancel state's callback list, so awaiters can register without allocating.
struct CancelNode {
    CancelNode* prev = nullptr;
    CancelNode* next = nullptr;
    void (*fire)(void* context) = nullptr;
    void* context = nullptr;
    bool linked = false;
};

class CancelState {
public:
    CancelState() = default;
    CancelState(const CancelState&) = delete;
    ~CancelState();

    bool Canceled() const { return canceled_; }
    // Registers a node; the caller unlinks it (Remove) before the node goes away.
    void Add(CancelNode& node);
    void Remove(CancelNode& node);
    // Marks the state cancelled and fires every node once, in registration order.
    void Cancel();

    // Registrations on the tokens a linked source follows.
    std::vector<CancellationRegistration> links;
    // Which CancelAfter timer is current; an older timer that fires does nothing.
    uint32_t timerGeneration = 0;

private:
    bool canceled_ = false;
    CancelNode* head_ = nullptr;
    CancelNode* tail_ = nullptr;
};

}  // namespace detail

// Unregisters its callback when disposed or destroyed. Move-only.
class CancellationRegistration {
public:
    CancellationRegistration() noexcept;
    CancellationRegistration(CancellationRegistration&&) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&&) noexcept;
    ~CancellationRegistration();

    void Dispose();

private:
    friend class CancellationToken;
    struct Entry;
    explicit CancellationRegistration(std::unique_ptr<Entry> entry) noexcept;
    std::unique_ptr<Entry> entry_;
};

// Observes a source. A default token (None) never cancels.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->Canceled(); }
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceled when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when the token is cancelled, or at once when it already is. An exception from the
    // callback is logged and the other callbacks still run.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    // For awaiters: the shared state, or null for None.
    detail::CancelState* State() const { return state_.get(); }

    bool operator==(const CancellationToken& other) const { return state_ == other.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancelState> state_;
};

// Cancels its tokens once. Copies share one source; dropping every copy does not cancel.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    // A source that is cancelled when any of `tokens` is (or at once, when one already is).
    static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& tokens);

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->Canceled(); }

    // Resumes every awaiter of the tokens with OperationCanceled and runs the registered callbacks, before
    // it returns. Later calls do nothing.
    void Cancel();
    // Cancels after `seconds` of unscaled time, counted in frames like DelayUnscaled. A later call replaces
    // the earlier timer.
    void CancelAfter(double seconds);

private:
    std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
