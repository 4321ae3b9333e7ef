/*
 * Mirrors the process's log into two size-capped files. SetLogTracer prepares the folder and
 * subscribes two listeners: one formats each main-thread line and appends it to the message file,
 * the other passes lines from any thread to a filter that drops plain logs. Both share the line
 * format and the capping logic of BoundedFile. One mutex guards the log number and the appends to
 * the thread file. The number must be set before SetLogTracer runs, as the folder is worked out
 * once there.
 */
#include "game/match/net/LogTracer.h"

#include <memory>
#include <mutex>
#include <tuple>

#include "platform/loop/PerRun.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

std::mutex lockobj;
std::string logNumber = "0";

/// One file of the log, with what it holds so far.
class BoundedFile {
public:
    // Counts what the file already holds, so a file kept from an earlier run goes on towards the
    // same limit. One that cannot be measured, such as a missing one, counts as empty.
    BoundedFile(std::filesystem::path path, size_t maxBytes) : path(std::move(path)), maxBytes(maxBytes) {
        std::error_code unknown;
        const uintmax_t size = std::filesystem::file_size(this->path, unknown);
        writtenBytes = unknown ? 0 : static_cast<size_t>(size);
        isFull = writtenBytes >= maxBytes;
    }

    /// False once the file is full. A line that cannot be written is dropped without a word, as the word would be a
    /// line of this log. Nothing waits on the file, as on a named pipe in its place, which would hold the match server
    /// for ever.
    bool Append(const std::string& line) {
        if (isFull) return false;
        // A line may fill the file exactly: with a limit of 100 and 90 written, 10 bytes still go
        // in, while 11 bring the closing notice instead. That notice goes past the limit
        // uncounted.
        if (writtenBytes + line.size() <= maxBytes) {
            std::ignore = AppendToFile(path, line);
            writtenBytes += line.size();
            return true;
        }
        std::ignore = AppendToFile(
            path, LogTracer::Line(
                      Format("The log has reached its limit of {0} bytes, and nothing more is written.", maxBytes), "",
                      LogType::Warning));
        isFull = true;
        return false;
    }

private:
    std::filesystem::path path;
    size_t maxBytes;
    size_t writtenBytes = 0;
    bool isFull = false;
};

struct Writers {
    std::unique_ptr<BoundedFile> messages;
    std::unique_ptr<BoundedFile> threads;
    LogSubscription mainThread;
    LogSubscription anyThread;
};
PerRun<Writers> writers;

}  // namespace

std::string LogTracer::id() {
    const std::scoped_lock lock(lockobj);
    return logNumber;
}

void LogTracer::id(std::string number) {
    const std::scoped_lock lock(lockobj);
    logNumber = std::move(number);
}

// Takes the mutex through id(), and std::mutex is not recursive, so this must not be called with
// lockobj held.
std::filesystem::path LogTracer::Folder() {
    return std::filesystem::current_path() / ("logs" + id());
}

std::string LogTracer::Line(const std::string& condition, const std::string& stackTrace, LogType type) {
    return Format("[{0}]{1}:{2}\r\n", type, condition, stackTrace);
}

void LogTracer::SetLogTracer(size_t maxBytes) {
    const std::filesystem::path folder = Folder();
    std::filesystem::create_directories(folder);
    std::error_code ignored;
    std::filesystem::remove(folder / "Message.txt", ignored);

    // The old main-thread listener holds a bare pointer to its file, so it has to go before the
    // file is replaced below.
    writers->mainThread.Reset();
    writers->anyThread.Reset();
    writers->messages = std::make_unique<BoundedFile>(folder / "Message.txt", maxBytes);
    writers->threads = std::make_unique<BoundedFile>(folder / "Thread.txt", maxBytes);
    writers->mainThread = Log::ListenToMainThread(
        [file = writers->messages.get()](const std::string& message, const std::string& origin, LogType type) {
            if (!file->Append(Line(message, origin, type))) Log::SetPrinting(false);
        });
    writers->anyThread =
        Log::ListenOnAnyThread([](const std::string& message, const std::string& origin, LogType type) {
            Application_logMessageReceivedThreaded(message, origin, type);
        });
}

void LogTracer::Application_logMessageReceivedThreaded(const std::string& condition, const std::string& stackTrace,
                                                       LogType type) {
    // Plain logs leave before the line is built or the lock taken.
    if (type == LogType::Log) return;
    const std::string line = Line(condition, stackTrace, type);
    const std::scoped_lock lock(lockobj);
    if (writers->threads) writers->threads->Append(line);
}

}  // namespace duelgate
