#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/Format.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(LogType, Error, Assert, Warning, Log, Exception);

using LogListener = std::function<void(const std::string& message, const std::string& origin, LogType type)>;

/// Keeps a listener subscribed. Once it is reset or destroyed, the listener is not running on another thread and is
/// never called again.
class [[nodiscard]] LogSubscription {
public:
    struct Slot;

    LogSubscription() = default;
    explicit LogSubscription(std::shared_ptr<Slot> slot) : slot(std::move(slot)) {}
    LogSubscription(LogSubscription&&) noexcept = default;
    LogSubscription& operator=(LogSubscription&& other) noexcept;
    ~LogSubscription() { Reset(); }

    void Reset();
    explicit operator bool() const { return slot != nullptr; }

private:
    std::shared_ptr<Slot> slot;
};

/// The program's log. Any thread may write to it. On standard error an entry starts with its type, as in "[Error] ",
/// and its further lines are indented.
///
/// With further values the text is a `Format` pattern; alone it is written as it stands.
class Log {
public:
    static void Info(std::string_view text, const auto&... values) { Write(LogType::Log, Fill(text, values...)); }
    static void Warning(std::string_view text, const auto&... values) {
        Write(LogType::Warning, Fill(text, values...));
    }
    static void Error(std::string_view text, const auto&... values) { Write(LogType::Error, Fill(text, values...)); }

    /// Reports an exception that was caught at `origin`.
    static void Exception(const std::exception& error, std::string_view origin);

    static void Write(LogType type, std::string_view message, std::string_view origin = {});

    /// Listens on the main thread: to its own entries at once, to those of other threads in `DeliverQueued`.
    /// What a listener itself logs is printed, but reaches no listener.
    static LogSubscription Listen(LogListener listener);

    /// `Listen` without the entries of other threads.
    static LogSubscription ListenToMainThread(LogListener listener);

    /// Listens on whichever thread writes, one entry at a time.
    static LogSubscription ListenOnAnyThread(LogListener listener);

    /// Hands other threads' entries to the main thread's listeners. The frame loop calls it.
    static void DeliverQueued();

    /// While off, entries are dropped, except for exceptions.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    /// Whether entries are printed to standard error. Listeners hear them either way.
    static void SetPrinting(bool printing);

private:
    static std::string Fill(std::string_view text, const auto&... values) {
        return sizeof...(values) == 0 ? std::string(text) : Format(text, values...);
    }
};

}  // namespace duelgate
