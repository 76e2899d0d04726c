/*
 * Sends each log message to standard error, an optional file and the registered handlers. The
 * public logging calls build their text and end in Write, which does the output under one mutex.
 * Settings, handlers and the open file live in a single LogState guarded by that mutex.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    int nextHandlerId = 1;
    std::map<int, Debug::Handler> handlers;
    std::ofstream file;
};

LogState& State() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "Log";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Assert: return "Assert";
        case LogLevel::Exception: return "Exception";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.enabled) return;
    if (s.console) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << LogLevelName(level) << "] " << message << '\n';
        // Flushed per message so that the last lines are in the file if the program crashes.
        s.file.flush();
    }
    // Handlers run in order of id, which is the order they were added. The mutex isn't recursive,
    // so a handler must not call back into Debug.
    for (auto& [id, handler] : s.handlers) handler(level, message);
}

void Debug::Log(std::string_view message) { Write(LogLevel::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }
void Debug::LogAssertion(std::string_view message) { Write(LogLevel::Assert, message); }

void Debug::LogException(const std::exception& error, std::string_view context) {
    std::string text(context);
    if (!text.empty()) text += ": ";
    text += error.what();
    Write(LogLevel::Exception, text);
}

void Debug::LogException(std::exception_ptr error, std::string_view context) {
    std::string text(context);
    if (!text.empty()) text += ": ";
    // A null pointer is accepted and logged as "no error".
    text += DescribeException(error);
    Write(LogLevel::Exception, text);
}

void Debug::Assert(bool condition, std::string_view message) {
    if (!condition) Write(LogLevel::Assert, message);
}

void Debug::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Debug::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Debug::SetConsoleOutput(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

int Debug::AddHandler(Handler handler) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused: after adding 1 and 2 and removing 1, the next handler gets 3.
    int id = s.nextHandlerId++;
    s.handlers.emplace(id, std::move(handler));
    return id;
}

void Debug::RemoveHandler(int id) {
    std::lock_guard lock(State().mutex);
    State().handlers.erase(id);
}

bool Debug::SetLogFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so a failed open leaves file logging
    // off.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

std::string DescribeException(std::exception_ptr error) {
    try {
        // An exception_ptr can't be inspected directly; rethrowing lets the catch clauses sort it
        // by type.
        if (error) std::rethrow_exception(error);
        return "no error";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine
