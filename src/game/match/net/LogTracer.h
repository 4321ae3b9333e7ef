#pragma once

#include <filesystem>
#include <string>

#include "platform/log/Log.h"

namespace duelgate {

/// Writes a fleet server's log into two files that the fleet collects, in the folder "logs" followed by the log number
/// under the current directory: "Message.txt" takes every line of the main thread and is emptied at each start,
/// "Thread.txt" every line that is not a plain log, of any thread, and is kept across runs. A line is
/// "[type]message:origin" and a CR LF.
///
/// Each file holds at most `MatchLimits::logBytes`: the line that would pass it is replaced by one that says the log is
/// full, and nothing more is written to the file. Once "Message.txt" is full, the process no longer prints its log
/// either, as the fleet keeps what it prints beside its own.
class LogTracer {
public:
    /// The log number as decimal text, "0" unless the fleet role sets it.
    static std::string id();
    static void id(std::string logNumber);

    /// Where the files go for the present log number.
    static std::filesystem::path Folder();

    /// Creates the folder, deletes its "Message.txt" and starts both writers, which stay for the rest of the run; each
    /// file takes `maxBytes` at most.
    static void SetLogTracer(size_t maxBytes);

    /// The writer of "Thread.txt".
    static void Application_logMessageReceivedThreaded(const std::string& condition, const std::string& stackTrace,
                                                       LogType type);

    /// The line as the files hold it.
    static std::string Line(const std::string& condition, const std::string& stackTrace, LogType type);
};

}  // namespace duelgate
