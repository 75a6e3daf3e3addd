/*
 * Sends finished log lines to the platform log or standard output and, when EnableSave is on, to a
 * log file opened at the first line that needs it. The public templates build the text with
 * GetLogTime or GetLogText, then one of the three Internal_ methods adds Prefix for the output and
 * a level mark for the file. LogToFile keeps the open stream in LogFileWriter, and its own
 * failures go to ErrorOutput rather than back through the facade.
 */
#include "data/Debuger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

bool Debuger::EnableLog = true;
bool Debuger::EnableTime = true;
bool Debuger::EnableSave = false;
bool Debuger::EnableStack = false;
std::string Debuger::LogFileDir;
std::string Debuger::LogFileName;
std::string Debuger::Prefix = "-> ";
std::unique_ptr<std::ofstream> Debuger::LogFileWriter;
bool Debuger::UsePlatformLog = true;

namespace {
// Reported when the folder for the log file cannot be looked up (the authors' own wording).
constexpr const char* kDataDirectoryFailed = "获取应用可写数据目录路径失败：";

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

void ToStandardOutput(const std::string& line) { std::cout << line << std::endl; }

// The error output of the facade; never the file, so a file failure cannot recurse.
void ErrorOutput(const std::string& line) {
    if (Debuger::UsePlatformLog) engine::Log::Error(line);
    else ToStandardOutput(line);
}

// The caller ends the text with its own line break, so breaks already there would leave blank
// lines in the file.
std::string WithoutTrailingNewlines(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// "yyyy-MM-ddTHH:mm:ss" with "-" and ":" replaced by "_" and blanks removed.
std::string LogFileNameFor(const engine::DateTime& t) {
    // Windows does not allow colons in file names. Month 3 and hour 9 appear as "_03_" and "T09".
    return std::to_string(t.year) + "_" + TwoDigits(t.month) + "_" + TwoDigits(t.day) + "T" + TwoDigits(t.hour) + "_" +
           TwoDigits(t.minute) + "_" + TwoDigits(t.second) + ".log";
}
}   // namespace

void Debuger::Internal_Log(const std::string& text, const engine::Object*, bool alwaysPlatformLog) {
    if (!EnableLog) return;
    // The Log overload taking just a message sets alwaysPlatformLog, so its lines reach the
    // platform log even when UsePlatformLog is off.
    if (UsePlatformLog || alwaysPlatformLog) engine::Log::Info(Prefix + text);
    else ToStandardOutput(Prefix + text);
    LogToFile("[I]" + text, false);
}

void Debuger::Internal_LogWarning(const std::string& text, const engine::Object*) {
    if (UsePlatformLog) engine::Log::Warning(Prefix + text);
    else ToStandardOutput(Prefix + text);
    LogToFile("[W]" + text, false);
}

void Debuger::Internal_LogError(const std::string& text, const engine::Object*) {
    if (UsePlatformLog) engine::Log::Error(Prefix + text);
    else ToStandardOutput(Prefix + text);
    // True asks for a stack trace after the line; LogToFile still leaves it out when
    // UsePlatformLog is off.
    LogToFile("[E]" + text, true);
}

std::string Debuger::GetLogTime() {
    if (!EnableTime) return {};
    const engine::DateTime t = engine::Clock::Now();
    // The longest normal stamp, such as "09:05:03.007 ", takes 13 characters plus the terminator.
    // Its trailing blank is the separator, so callers append their text directly.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", t.hour, t.minute, t.second, t.millisecond);
    return text;
}

std::string Debuger::GetLogText(const std::string& tag, const std::string& message) {
    return GetLogTime() + tag + "::" + message;
}

void Debuger::LogToFile(const std::string& message, bool stack) {
    if (!EnableSave) return;
    // A null writer means no file is open yet. After a failed attempt it stays null, so the next
    // line tries again under a fresh name.
    if (!LogFileWriter) {
        LogFileName = LogFileNameFor(engine::Clock::Now());
        // A folder set by the caller is used as it is and must end with "/", because the file name
        // is appended directly.
        if (LogFileDir.empty()) {
            try {
                const std::filesystem::path base =
                    UsePlatformLog ? engine::DataDirectory() : engine::ApplicationDirectory();
                // An empty base would turn the folder into "/DebugerLog/" at the root of the file
                // system.
                if (base.empty()) throw std::runtime_error("no directory is known");
                LogFileDir = base.string() + "/DebugerLog/";
            } catch (const std::exception& e) {
                ErrorOutput(Prefix + kDataDirectoryFailed + e.what());
                return;   // LogFileDir stays empty: the next line tries the lookup again
            }
        }
        try {
            std::filesystem::create_directories(LogFileDir);
            const std::string path = LogFileDir + LogFileName;
            auto file = std::make_unique<std::ofstream>(path, std::ios::app);
            // Opening an ofstream reports failure through its state, not by an exception, so the
            // throw brings it to the same handler as a folder error.
            if (!*file) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
            // Stored only once open, so a non-null LogFileWriter always had a successful open.
            LogFileWriter = std::move(file);
        } catch (const std::exception& e) {
            LogFileWriter.reset();
            ErrorOutput(std::string("LogToCache() ") + e.what() + engine::CurrentStackTrace());
            return;
        }
    }
    // Flushed after every line so the file holds everything up to a crash; write failures are ignored.
    *LogFileWriter << message << std::endl;
    if ((stack || EnableStack) && UsePlatformLog)
        *LogFileWriter << WithoutTrailingNewlines(engine::CurrentStackTrace()) << std::endl;
    // A failed write leaves error flags set, and the stream would then ignore all later lines;
    // clearing them lets the next line try again.
    LogFileWriter->clear();
}
