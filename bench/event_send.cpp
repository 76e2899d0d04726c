// Sending an event to three subscribed handlers, against calling the same three handlers through a vector
// of std::function. Once the event class has an idle instance in the pool a send must allocate nothing: the
// global allocation functions are replaced here by counting ones, and "allocs_per_send" must read 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "events/event_center.h"

namespace {

// Measures the time and the heap allocations of an event send. The replaced forms of operator new
// go through Allocate or AllocateAligned, which add to this counter, and BM_SendToThreeHandlers
// reads it on both sides of its timed loop. It then runs BaselineNanos for as many calls as there
// were sends, so the two times per call can be divided. Sends and baseline share the three
// handlers, which leave their results in g_sink.
std::atomic<std::uint64_t> g_allocations{0};

// Counts the request before trying it, so a failed one counts too. Relaxed order is enough because
// only the total matters and no other data is published through the counter.
void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc may require: 20 bytes at
    // alignment 16 become 35 / 16 * 16 = 32. A size of 0 stays 0, and the next line then asks for
    // one whole alignment unit.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms report failure as null. They are noexcept, so a bad_alloc that got past the
// catch would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

// The deletes all end in free(), which accepts memory from both malloc and aligned_alloc. They
// have to be replaced together with the news, so that each block goes back to the allocator it
// came from.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace Tolmar::EventCenter;

struct TargetCollected : EventBase<int, int> {
    int TargetID() const { return Field1(); }
    int Index() const { return Field2(); }
};

struct GlobalSender : IEventSender {
    EventDispatcher& Dispatcher() const override { return EventDispatcher::Global(); }
};

// Gives the handlers a visible effect, so that their work cannot be optimised away.
std::int64_t g_sink = 0;

// The same three handlers for the send and the baseline.
void First(const TargetCollected& e) { g_sink += e.TargetID(); }
void Second(const TargetCollected& e) { g_sink ^= e.Index(); }
// For an event with TargetID 7 and Index 2, and g_sink at 0, the three handlers in turn leave 7,
// then 7 ^ 2 = 5, then 5 - 14 = -9.
void Third(const TargetCollected& e) { g_sink -= e.TargetID() * e.Index(); }

using Clock = std::chrono::steady_clock;

// Converts to floating-point nanoseconds before dividing, which keeps fractions: 3000 ns over 2000
// calls is 1.5. The number of calls must not be 0.
double NanosPerCall(Clock::duration elapsed, std::int64_t calls) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(calls);
}

// The baseline: a vector of std::function holding the three handlers, each called with one event.
double BaselineNanos(std::int64_t iterations) {
    const std::vector<std::function<void(const TargetCollected&)>> handlers{First, Second, Third};
    TargetCollected evt;
    evt.Initialize(7, 2);
    const Clock::time_point start = Clock::now();
    for (std::int64_t i = 0; i < iterations; ++i) {
        for (const auto& handler : handlers) handler(evt);
        benchmark::DoNotOptimize(g_sink);
    }
    return NanosPerCall(Clock::now() - start, iterations);
}

void BM_SendToThreeHandlers(benchmark::State& state) {
    const GlobalSender sender;
    // Subscribing allocates (the subscriber's records), which shows that the counting is live.
    const std::uint64_t beforeSubscribing = g_allocations.load();
    EventSubscriber subscriber;
    subscriber.Subscribe<TargetCollected>(&First).Subscribe<TargetCollected>(&Second).Subscribe<TargetCollected>(
        &Third);
    state.counters["allocs_to_subscribe"] = static_cast<double>(g_allocations.load() - beforeSubscribing);
    // The first send of the run's first repetition makes the instance that every later send reuses.
    EventSender::DispatchEvent(&sender, Witness<TargetCollected>::_, 1, 0);

    int value = 0;
    // Read after the warm-up send, so creating the reusable instance is not charged to the timed
    // sends.
    const std::uint64_t allocationsBefore = g_allocations.load();
    // The function takes its own time with the clock BaselineNanos uses, so that it can compute
    // the ratio itself.
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        EventSender::DispatchEvent(&sender, Witness<TargetCollected>::_, ++value, 2);
        benchmark::DoNotOptimize(g_sink);
    }
    const Clock::duration elapsed = Clock::now() - start;
    // Taken before the counters below are set: state.counters is a map, and adding entries to it
    // can allocate.
    const std::uint64_t allocations = g_allocations.load() - allocationsBefore;

    const std::int64_t sends = state.iterations();
    const double sendNanos = NanosPerCall(elapsed, sends);
    // Runs after the timed loop has ended, so the baseline does not enter the benchmark's own
    // reported time.
    const double baselineNanos = BaselineNanos(sends);
    state.counters["allocs_per_send"] = static_cast<double>(allocations) / static_cast<double>(sends);
    state.counters["send_ns"] = sendNanos;
    state.counters["baseline_ns"] = baselineNanos;
    // 30 ns a send against 10 ns for the baseline would read 3.
    state.counters["send_over_baseline"] = sendNanos / baselineNanos;
}
BENCHMARK(BM_SendToThreeHandlers);

// The same baseline as a benchmark of its own, timed by the library rather than by BaselineNanos.
void BM_BaselineStdFunctionVector(benchmark::State& state) {
    const std::vector<std::function<void(const TargetCollected&)>> handlers{First, Second, Third};
    TargetCollected evt;
    evt.Initialize(7, 2);
    for (auto _ : state) {
        for (const auto& handler : handlers) handler(evt);
        benchmark::DoNotOptimize(g_sink);
    }
}
BENCHMARK(BM_BaselineStdFunctionVector);

}  // namespace
