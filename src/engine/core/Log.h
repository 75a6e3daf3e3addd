#pragma once
// The platform log. Every line goes to standard error and to each registered
// callback with its level and a stack trace text. Callbacks run on the thread
// that logged (the main thread in this game).
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error, Assert, Exception };
const char* LogLevelName(LogLevel level);

using LogCallback = std::function<void(const std::string& message, const std::string& stackTrace, LogLevel level)>;

class Log {
public:
    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Assert(const std::string& message);
    static void Exception(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    static int AddCallback(LogCallback callback);   // returns an id for RemoveCallback
    static void RemoveCallback(int id);
    static void SetEchoToStderr(bool echo);   // tests and benchmarks keep stderr quiet
    static void SetStderrThreshold(LogLevel minimum);
};

std::string CurrentStackTrace(int skipFrames = 1);

}   // namespace engine
