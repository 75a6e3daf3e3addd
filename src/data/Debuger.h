#pragma once
// The game's logging facade: information, warning and error lines with an
// optional time stamp and tag, to the platform log (or standard output) and,
// when switched on, to a log file under the data directory with a stack trace
// after error lines. All members are static; the switches may be changed at
// any time by callers.
//
// Line forms: untagged "HH:mm:ss.fff message", tagged "HH:mm:ss.fff tag::message"
// (time stamp only with EnableTime). Output lines carry Prefix in front; file
// lines carry "[I]", "[W]" or "[E]" instead.
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/LogText.h"
#include "engine/core/Handle.h"

class Debuger {
public:
    static bool EnableLog;            // information lines; warnings and errors are always written
    static bool EnableTime;           // lines carry the local time of day
    static bool EnableSave;           // lines also go to the log file
    static bool EnableStack;          // every file line, not only errors, is followed by a stack trace
    static std::string LogFileDir;    // ends with "/"; filled at the first file write when empty
    static std::string LogFileName;   // set when the file is opened
    static std::string Prefix;        // in front of every platform-log or standard-output line
    static std::unique_ptr<std::ofstream> LogFileWriter;   // open for the rest of the run once created
    static bool UsePlatformLog;   // false: lines go to standard output, the file under the application's folder

    // message: any value, written in its text form (a null pointer writes nothing).
    // context: an engine object the line is about; the platform log keeps no links, so it only
    // selects the overload. format: "{0}"-style placeholders, "{{" and "}}" for braces.
    template <class M>
    static void Log(const M& message) {
        Internal_Log(GetLogTime() + LogText::Of(message), nullptr, true);
    }
    template <class M>
    static void Log(const M& message, const engine::Object* context) {
        Internal_Log(GetLogTime() + LogText::Of(message), context);
    }
    template <class M>
    requires LogText::NotContext<M>
    static void Log(const std::string& tag, const M& message) {
        Internal_Log(GetLogText(tag, LogText::Of(message)), nullptr);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void Log(const std::string& tag, const std::string& format, const A&... args) {
        Internal_Log(GetLogText(tag, LogText::Format(format, {LogText::Of(args)...})), nullptr);
    }

    template <class M>
    static void LogWarning(const M& message) {
        Internal_LogWarning(GetLogTime() + LogText::Of(message), nullptr);
    }
    template <class M>
    static void LogWarning(const M& message, const engine::Object* context) {
        Internal_LogWarning(GetLogTime() + LogText::Of(message), context);
    }
    template <class M>
    requires LogText::NotContext<M>
    static void LogWarning(const std::string& tag, const M& message) {
        Internal_LogWarning(GetLogText(tag, LogText::Of(message)), nullptr);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void LogWarning(const std::string& tag, const std::string& format,
                                                      const A&... args) {
        Internal_LogWarning(GetLogText(tag, LogText::Format(format, {LogText::Of(args)...})), nullptr);
    }

    template <class M>
    static void LogError(const M& message) {
        Internal_LogError(GetLogTime() + LogText::Of(message), nullptr);
    }
    template <class M>
    static void LogError(const M& message, const engine::Object* context) {
        Internal_LogError(GetLogTime() + LogText::Of(message), context);
    }
    template <class M>
    requires LogText::NotContext<M>
    static void LogError(const std::string& tag, const M& message) {
        Internal_LogError(GetLogText(tag, LogText::Of(message)), nullptr);
    }
    template <class... A>
    requires(sizeof...(A) > 0) static void LogError(const std::string& tag, const std::string& format,
                                                    const A&... args) {
        Internal_LogError(GetLogText(tag, LogText::Format(format, {LogText::Of(args)...})), nullptr);
    }

private:
    static void Internal_Log(const std::string& text, const engine::Object* context, bool alwaysPlatformLog = false);
    static void Internal_LogWarning(const std::string& text, const engine::Object* context);
    static void Internal_LogError(const std::string& text, const engine::Object* context);
    static std::string GetLogTime();
    static std::string GetLogText(const std::string& tag, const std::string& message);
    static void LogToFile(const std::string& message, bool EnableStack);
};
