#include "game/match/net/LogTracer.h"

#include <fstream>
#include <mutex>

#include "platform/loop/PerRun.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

std::mutex lockobj;
std::string logNumber = "0";

struct Writers {
    LogSubscription mainThread;
    LogSubscription anyThread;
};
PerRun<Writers> writers;

void Append(const std::filesystem::path& file, const std::string& line) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line;
}

}  // namespace

std::string LogTracer::id() {
    const std::scoped_lock lock(lockobj);
    return logNumber;
}

void LogTracer::id(std::string number) {
    const std::scoped_lock lock(lockobj);
    logNumber = std::move(number);
}

std::filesystem::path LogTracer::Folder() {
    return std::filesystem::current_path() / ("logs" + id());
}

std::string LogTracer::Line(const std::string& condition, const std::string& stackTrace, LogType type) {
    return Format("[{0}]{1}:{2}\r\n", type, condition, stackTrace);
}

void LogTracer::SetLogTracer() {
    const std::filesystem::path folder = Folder();
    std::filesystem::create_directories(folder);
    std::error_code ignored;
    std::filesystem::remove(folder / "Message.txt", ignored);

    const std::filesystem::path messages = folder / "Message.txt";
    writers->mainThread =
        Log::ListenToMainThread([messages](const std::string& message, const std::string& origin, LogType type) {
            Append(messages, Line(message, origin, type));
        });
    writers->anyThread =
        Log::ListenOnAnyThread([](const std::string& message, const std::string& origin, LogType type) {
            Application_logMessageReceivedThreaded(message, origin, type);
        });
}

void LogTracer::Application_logMessageReceivedThreaded(const std::string& condition, const std::string& stackTrace,
                                                       LogType type) {
    if (type == LogType::Log) return;
    const std::filesystem::path file = Folder() / "Thread.txt";
    const std::string line = Line(condition, stackTrace, type);
    const std::scoped_lock lock(lockobj);
    Append(file, line);
}

}  // namespace duelgate
