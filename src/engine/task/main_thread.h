#pragma once
// Hands work from background threads (HTTP transfers, file reads, image decoding) to the main thread, where
// every continuation runs.

#include <functional>

namespace engine {

class MainThread {
public:
    // Queues `work` to run on the main thread at the start of the next frame-update pass, in posting order.
    // Safe from any thread. An exception from the work is logged. Work posted while the queue is being run
    // waits for the next frame.
    static void Post(std::function<void()> work);

    // Makes sure the frame hooks that run posted work are registered. Any main-thread use of the task
    // library does this; call it at start-up when background threads may post before the first task.
    static void Install();

    // True on the thread that installed the task library's hooks (the frame loop's thread).
    static bool IsCurrent();

    // Background work that will post its completion is counted from before it starts until after it has
    // posted, so a frame can wait for it.
    static void BeginBackgroundWork();
    static void EndBackgroundWork();
    // When on, each frame-update pass first waits (up to 30 s) until all counted background work has posted:
    // the frame in which a load completes no longer depends on the machine's speed. Headless runs turn it on.
    // The HTTP client's poll waits for running transfers under it too (WaitsForTransfers).
    static void SetWaitForBackgroundWork(bool wait);
    // The same wait for counted background work (decodes, loads) alone, never for network transfers: a frame
    // of a window must not hang on a slow server. A window's unpaced loading frames turn it on.
    static void SetWaitForLoads(bool wait);
    // Either of the two is on.
    static bool WaitsForBackgroundWork();
    static bool WaitsForTransfers();
};

}  // namespace engine
