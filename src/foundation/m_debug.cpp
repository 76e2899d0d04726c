#include "foundation/m_debug.h"

#include <chrono>
#include <exception>

namespace {

// Accumulates running time like a stopwatch: Start goes on from the time so far, Restart from zero.
class Stopwatch {
public:
    void Start() {
        // A second Start while running is ignored; taking a new start time would lose the run in
        // progress.
        if (!running_) {
            startedAt_ = Clock::now();
            running_ = true;
        }
    }
    void Restart() {
        elapsed_ = Clock::duration::zero();
        startedAt_ = Clock::now();
        running_ = true;
    }
    void Stop() {
        if (running_) elapsed_ += Clock::now() - startedAt_;
        running_ = false;
    }
    int64_t ElapsedMilliseconds() const {
        // Adds before rounding down, so fractions survive between runs: two runs of 0.6 ms give 1,
        // not 0. A running watch is read without stopping it.
        auto total = elapsed_ + (running_ ? Clock::now() - startedAt_ : Clock::duration::zero());
        return std::chrono::duration_cast<std::chrono::milliseconds>(total).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point startedAt_{};
    Clock::duration elapsed_{};
    bool running_ = false;
};

Stopwatch& ms_stopwatch() {
    static Stopwatch stopwatch;
    return stopwatch;
}

}  // namespace

const char* MDebug::ColorName(Color color) {
    switch (color) {
        case Color::green:
            return "green";
        case Color::black:
            return "black";
        case Color::blue:
            return "blue";
        case Color::cyan:
            return "cyan";
        case Color::white:
            return "white";
        case Color::yellow:
            return "yellow";
        case Color::red:
            return "red";
    }
    return "green";
}

std::string MDebug::Markup(std::string text, Color color, bool bold, bool italic) {
    std::string result = std::string("<color=") + ColorName(color) + ">" + text + "</color>";
    if (bold) result = "<b>" + result + "</b>";
    if (italic) result = "<i>" + result + "</i>";
    return result;
}

std::string MDebug::Space(int number) { return number > 0 ? std::string(number, ' ') : std::string(); }

std::string MDebug::Character(int number, std::string_view character) {
    std::string result;
    // Title passes 16 - 2 * level, which is -2 at level 9; the loop then adds nothing.
    for (int i = 0; i < number; ++i) result += character;
    return result;
}

void MDebug::_log(std::string_view message, std::string_view tag, LogType type) {
    std::string line;
    if (!tag.empty()) line.append("#").append(tag).append("#");
    line.append(message).append("\n");
    // Straight to the handlers: the game switches the engine log off, and these lines are asked for.
    engine::Debug::WriteUnfiltered(type, line);
}

void MDebug::Assert(bool condition, std::string_view message) {
    if (condition) return;
    if (!message.empty()) _log(message, "Assert", LogType::Assert);
    // The exception carries no text, so the message is found only in the log.
    throw std::exception();
}

void MDebug::WatchStart() { ms_stopwatch().Start(); }
void MDebug::WatchRStart() { ms_stopwatch().Restart(); }

int64_t MDebug::WatchEnd() {
    ms_stopwatch().Stop();
    return ms_stopwatch().ElapsedMilliseconds();
}
