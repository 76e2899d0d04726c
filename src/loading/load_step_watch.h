#pragma once
// A stopwatch for a whole loading run that reports the duration of each named step to a callback.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace App::Loading {

class LoadStepWatch {
public:
    // (step name, elapsed milliseconds of the run when the step closed, milliseconds of the step)
    using StepCallback = std::function<void(const std::string& stepName, int64_t pastMs, int64_t stepMs)>;
    // Milliseconds since some fixed point; the default reads the steady clock. Tests pass their own.
    using Clock = std::function<int64_t()>;

    // A step of the watch: notes the elapsed time when opened and reports its timing when disposed (or
    // destroyed, so a routine that is disposed early or throws still closes its step).
    class WatchStep {
    public:
        WatchStep() = default;
        WatchStep(std::string name, LoadStepWatch* watch);
        WatchStep(WatchStep&& other) noexcept;
        WatchStep& operator=(WatchStep&& other) noexcept;
        WatchStep(const WatchStep&) = delete;
        ~WatchStep() { Dispose(); }

        // Reports (name, elapsed, elapsed - start) once; a step with no watch does nothing.
        void Dispose();

    private:
        LoadStepWatch* _watch = nullptr;
        std::string _stepName;
        int64_t _startTime = 0;
    };

    explicit LoadStepWatch(StepCallback stepCallback, Clock clock = nullptr);

    int64_t ElapsedMilliseconds() const;
    void Stop();
    WatchStep NewStep(std::string name) { return WatchStep(std::move(name), this); }

private:
    StepCallback _stepCallback;
    Clock _clock;
    int64_t _startedAt;
    int64_t _stoppedAt = -1;
};

}  // namespace App::Loading
