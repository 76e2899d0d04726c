/*
 * Sends each accepted message to standard error, the log file and the handlers, in that order. The
 * public calls share one LogState under its mutex; Write drops plain Log lines when the switch is
 * off, and WriteUnfiltered skips that test. Both end in WriteLocked, which also counts the file's
 * bytes and rotates it. The mutex is not recursive and is held while handlers run, so a handler
 * must not log or add or remove handlers.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstring>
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
    std::filesystem::path filePath;
    uintmax_t fileBytes = 0;
    uintmax_t maxFileBytes = 0;
};

void OpenFile(LogState& s) {
    s.file.open(s.filePath, std::ios::app);
    std::error_code ec;
    s.fileBytes = s.file.is_open() ? std::filesystem::file_size(s.filePath, ec) : 0;
    // A failed file_size returns the largest uintmax_t, which would look like a full file.
    if (ec) s.fileBytes = 0;
}

void RotateIfFull(LogState& s) {
    if (s.fileBytes < s.maxFileBytes) return;
    // Closed before the rename, which some platforms refuse for an open file. If the rename fails,
    // the same file is reopened for appending and the next write tries again.
    s.file.close();
    std::filesystem::path older = s.filePath;
    older += ".1";
    std::error_code ec;
    std::filesystem::rename(s.filePath, older, ec);
    OpenFile(s);
}

void WriteLocked(LogState& s, LogLevel level, std::string_view message) {
    if (s.console) {
        // The precision is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << LogLevelName(level) << "] " << message << '\n';
        s.file.flush();
        // The 4 covers "[", "] " and the newline: "hi" at level Log is 3 + 4 + 2 = 9 bytes.
        s.fileBytes += std::strlen(LogLevelName(level)) + 4 + message.size();
        RotateIfFull(s);
    }
    for (auto& [id, handler] : s.handlers) handler(level, message);
}

LogState& State() {
    // Built on first use, so static initialisers elsewhere can log.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "Log";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Assert:
            return "Assert";
        case LogLevel::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.enabled && level == LogLevel::Log) return;
    WriteLocked(s, level, message);
}

void Debug::WriteUnfiltered(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    WriteLocked(s, level, message);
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
    // Ids rise from 1 and are not reused, so a stale id cannot remove a newer handler.
    int id = s.nextHandlerId++;
    s.handlers.emplace(id, std::move(handler));
    return id;
}

void Debug::RemoveHandler(int id) {
    std::lock_guard lock(State().mutex);
    State().handlers.erase(id);
}

bool Debug::SetLogFile(const std::filesystem::path& path, uintmax_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    s.maxFileBytes = maxBytes;
    if (path.empty()) return true;
    std::error_code ec;
    // The error is ignored, since a bare file name has no parent to create; opening the file
    // decides the result.
    std::filesystem::create_directories(path.parent_path(), ec);
    OpenFile(s);
    // A file already full from earlier use is rotated before its first new line.
    if (s.file.is_open()) RotateIfFull(s);
    return s.file.is_open();
}

std::string DescribeException(std::exception_ptr error) {
    try {
        // Rethrowing is how the type is found; a null pointer must be kept from rethrow_exception.
        if (error) std::rethrow_exception(error);
        return "no error";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine
