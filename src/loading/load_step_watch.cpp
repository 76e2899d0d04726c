/*
 * Times a loading run and its steps in milliseconds from one clock. A step notes the run's elapsed
 * time when opened and subtracts it when closed. It holds a plain pointer to its watch, so the
 * watch must outlive its open steps.
 */
#include "loading/load_step_watch.h"

namespace App::Loading {
namespace {

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LoadStepWatch::LoadStepWatch(StepCallback stepCallback, Clock clock)
    : _stepCallback(std::move(stepCallback)),
      _clock(clock ? std::move(clock) : Clock(SteadyMilliseconds)),
      _startedAt(_clock()) {}

// A negative _stoppedAt means still running. Started at 1000 and stopped at 1400, it stays at 400.
int64_t LoadStepWatch::ElapsedMilliseconds() const { return (_stoppedAt >= 0 ? _stoppedAt : _clock()) - _startedAt; }

void LoadStepWatch::Stop() {
    if (_stoppedAt < 0) _stoppedAt = _clock();
}

LoadStepWatch::WatchStep::WatchStep(std::string name, LoadStepWatch* watch)
    : _watch(watch), _stepName(std::move(name)), _startTime(watch ? watch->ElapsedMilliseconds() : 0) {}

LoadStepWatch::WatchStep::WatchStep(WatchStep&& other) noexcept
    : _watch(other._watch), _stepName(std::move(other._stepName)), _startTime(other._startTime) {
    other._watch = nullptr;
}

LoadStepWatch::WatchStep& LoadStepWatch::WatchStep::operator=(WatchStep&& other) noexcept {
    if (this != &other) {
        // The step held so far is reported before being overwritten.
        Dispose();
        _watch = other._watch;
        _stepName = std::move(other._stepName);
        _startTime = other._startTime;
        other._watch = nullptr;
    }
    return *this;
}

void LoadStepWatch::WatchStep::Dispose() {
    LoadStepWatch* watch = _watch;
    // Cleared before the callback, so a second Dispose reports nothing.
    _watch = nullptr;
    if (!watch) return;
    // Opened at 200 and closed at 350, a step reports 350 and 150.
    int64_t elapsed = watch->ElapsedMilliseconds();
    if (watch->_stepCallback) watch->_stepCallback(_stepName, elapsed, elapsed - _startTime);
}

}  // namespace App::Loading
