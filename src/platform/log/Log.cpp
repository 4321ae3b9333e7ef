/*
 * Prints log entries and hands them to listeners. Write filters an entry, prints it, and delivers
 * it at once to listeners for any thread; then the main thread delivers to its own listeners,
 * while other threads queue the entry for DeliverQueued. The hub's mutex guards the list of slots
 * and the queue, and each slot has a lock of its own that is held while its listener runs.
 * Thread-local flags keep listeners and filters from setting themselves off again.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/log/LogFilter.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

/// The ways in which an entry reaches listeners.
NAMED_ENUM(Route, FromMainThread = 1, FromQueue = 2, FromAnyThread = 4);

}  // namespace

struct LogSubscription::Slot {
    LogListener listener;
    Route routes;
    // Read and written under `calling`, so it cannot change while another thread is in the
    // listener.
    bool subscribed = true;
    std::recursive_mutex calling;  // Recursive, because a listener may end its own subscription.
};

namespace {

using Slot = LogSubscription::Slot;

/// A program without a frame loop never empties the queue; beyond this the oldest entries go.
constexpr size_t kMaxQueuedEntries = 4096;

struct Entry {
    std::string message;
    std::string origin;
    LogType type;
};

// The mutex is never held while a listener runs, so a listener may subscribe or unsubscribe
// without a deadlock.
struct Hub {
    std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> slots;
    std::deque<Entry> queued;
};

/// Never destroyed: destructors of statics and threads that outlive `main` still log.
Hub& TheHub() {
    static Hub& hub = *new Hub;
    return hub;
}

std::atomic<bool> isEnabled = true;
std::atomic<bool> isPrinting = true;
thread_local bool insideListener = false;
thread_local LogFilter threadFilter;
thread_local bool insideFilter = false;

bool OnMainThread() {
    // On Linux the main thread's id equals the process id.
    return gettid() == getpid();
}

void Print(const Entry& entry) {
    if (!isPrinting) return;
    std::string text = Format("[{0}] {1}", entry.type, Text::TrimEnd(entry.message, "\r\n"));
    if (!entry.origin.empty()) text += "\nat " + entry.origin;
    // The final line break is added after the indenting, so the next entry starts at the margin.
    // An error "a\nb\n" prints as "[Error] a" and, below it, "b" indented by four spaces.
    text = Text::Replace(Text::Replace(text, "\r", ""), "\n", "\n    ") + '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Answers a copy, so that the list may change during delivery; the shared pointers keep its slots
// alive.
std::vector<std::shared_ptr<Slot>> Slots(Route route) {
    const std::lock_guard lock(TheHub().mutex);
    auto slots = TheHub().slots;
    std::erase_if(slots, [&](const auto& slot) { return !HasAny(slot->routes, route); });
    return slots;
}

void Deliver(const Entry& entry, Route route) {
    for (const auto& slot : Slots(route)) {
        const std::lock_guard lock(slot->calling);
        // The subscription may have ended after the list was copied.
        if (!slot->subscribed) continue;
        insideListener = true;
        try {
            slot->listener(entry.message, entry.origin, entry.type);
        } catch (const std::exception& error) {
            // Logged while insideListener is still set, so the report is printed but does not come
            // back to the listener that threw.
            Log::Exception(error, "a log listener");
        }
        insideListener = false;
    }
}

void Queue(Entry entry) {
    // Slots takes the hub's mutex itself, so this must come before the lock below. Without a
    // listener nothing is stored.
    if (Slots(Route::FromQueue).empty()) return;
    Hub& hub = TheHub();
    const std::lock_guard lock(hub.mutex);
    if (hub.queued.size() == kMaxQueuedEntries) hub.queued.pop_front();
    hub.queued.push_back(std::move(entry));
}

LogSubscription Subscribe(LogListener listener, Route routes) {
    const std::lock_guard lock(TheHub().mutex);
    return LogSubscription(TheHub().slots.emplace_back(std::make_shared<Slot>(std::move(listener), routes)));
}

}  // namespace

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        slot = std::move(other.slot);
    }
    return *this;
}

void LogSubscription::Reset() {
    const auto ended = std::exchange(slot, nullptr);
    if (!ended) return;
    {
        // Waits until a call on another thread has returned. The block ends before the hub is
        // locked, so this function does not hold both locks itself.
        const std::lock_guard lock(ended->calling);
        ended->subscribed = false;
    }
    const std::lock_guard lock(TheHub().mutex);
    std::erase(TheHub().slots, ended);
}

void Log::Exception(const std::exception& error, std::string_view origin) {
    Write(LogType::Exception, error.what(), origin);
}

void Log::Write(LogType type, std::string_view message, std::string_view origin) {
    if (!isEnabled && type != LogType::Exception) return;
    Entry entry{std::string(message), std::string(origin), type};
    if (threadFilter && !insideFilter) {
        insideFilter = true;
        bool isKept = false;
        try {
            // The filter gets the entry's own message, so its changes reach the printout and the
            // listeners.
            isKept = threadFilter(type, entry.message);
        } catch (...) {
            // A filter that throws must not cost an entry.
            isKept = true;
        }
        insideFilter = false;
        if (!isKept) return;
    }
    Print(entry);
    if (insideListener) return;

    Deliver(entry, Route::FromAnyThread);
    if (OnMainThread()) {
        Deliver(entry, Route::FromMainThread);
    } else {
        Queue(std::move(entry));
    }
}

LogSubscription Log::Listen(LogListener listener) {
    // The routes do not overlap: an entry goes either straight to the main thread's listeners or
    // through the queue, so nothing is heard twice.
    return Subscribe(std::move(listener), Route::FromMainThread | Route::FromQueue);
}

LogSubscription Log::ListenToMainThread(LogListener listener) {
    return Subscribe(std::move(listener), Route::FromMainThread);
}

LogSubscription Log::ListenOnAnyThread(LogListener listener) {
    return Subscribe(std::move(listener), Route::FromAnyThread);
}

void Log::DeliverQueued() {
    // A nested delivery would clear insideListener while the outer listener is still running.
    if (insideListener) return;
    std::deque<Entry> entries;
    {
        const std::lock_guard lock(TheHub().mutex);
        // Taken out under the lock and delivered without it. Entries queued meanwhile wait for the
        // next call.
        entries.swap(TheHub().queued);
    }
    for (const Entry& entry : entries) Deliver(entry, Route::FromQueue);
}

void Log::SetEnabled(bool enabled) {
    isEnabled = enabled;
}

bool Log::IsEnabled() {
    return isEnabled;
}

void Log::SetPrinting(bool printing) {
    isPrinting = printing;
}

void SetThreadLogFilter(LogFilter filter) {
    threadFilter = std::move(filter);
}

}  // namespace duelgate
