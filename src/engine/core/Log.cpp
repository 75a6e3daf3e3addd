/*
 * Sends log messages to stderr and to registered callbacks, both through Log::Write, which the
 * per-level functions call with their own level. The callbacks, the echo and threshold settings
 * and a re-entry flag share one process-wide state. The stack trace is captured only once a
 * callback is due to receive it.
 */
#include "engine/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define SD_HAS_EXECINFO 1
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::map<int, LogCallback> callbacks;
    int nextId = 1;
    bool echo = true;
    LogLevel threshold = LogLevel::Info;
    bool inCallback = false;
};

// Built on the first call, so logging also works from another file's static initialisers.
LogState& State() {
    static LogState s;
    return s;
}
}   // namespace

const char* LogLevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Assert: return "assert";
    case LogLevel::Exception: return "exception";
    }
    return "?";
}

std::string CurrentStackTrace([[maybe_unused]] int skip) {
#if defined(SD_HAS_EXECINFO)
    void* frames[32];
    const int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    // Starting at skip drops the innermost frames: Write passes 2, normally this function and
    // Write itself. When backtrace_symbols fails, names is null and the result stays empty.
    for (int i = skip; i < n && names; ++i) {
        out += names[i];
        out += '\n';
    }
    // The strings live in the same block as the array, so one free releases both.
    std::free(names);
    return out;
#elif defined(__EMSCRIPTEN__)
    // The browser's own stack, as function names of the module.
    char text[4096];
    const int n = emscripten_get_callstack(EM_LOG_JS_STACK, text, sizeof text);
    return n > 0 ? std::string(text) : std::string();
#else
    return {};
#endif
}

void Log::Write(LogLevel level, const std::string& message) {
    LogState& s = State();
    // Echo and threshold limit stderr alone; callbacks receive messages of every level.
    if (s.echo && level >= s.threshold) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
    // A callback that logs would recurse without end; its lines go to stderr only.
    if (s.callbacks.empty() || s.inCallback) return;
    const std::string stack = CurrentStackTrace(2);
    s.inCallback = true;
    // One removed during the loop still gets this message; one added waits for the next.
    auto callbacks = s.callbacks;   // a callback may unregister itself
    for (auto& [id, cb] : callbacks) cb(message, stack, level);
    s.inCallback = false;
}

void Log::Info(const std::string& m) { Write(LogLevel::Info, m); }
void Log::Warning(const std::string& m) { Write(LogLevel::Warning, m); }
void Log::Error(const std::string& m) { Write(LogLevel::Error, m); }
void Log::Assert(const std::string& m) { Write(LogLevel::Assert, m); }
void Log::Exception(const std::string& m) { Write(LogLevel::Exception, m); }

int Log::AddCallback(LogCallback cb) {
    LogState& s = State();
    // Ids count up from 1 and are not reused after removal, so the map calls callbacks in
    // registration order.
    s.callbacks[s.nextId] = std::move(cb);
    return s.nextId++;
}

void Log::RemoveCallback(int id) { State().callbacks.erase(id); }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetStderrThreshold(LogLevel l) { State().threshold = l; }

}   // namespace engine
