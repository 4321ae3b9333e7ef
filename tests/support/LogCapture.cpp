/*
 * Keeps a copy of each log message in one list, and of those that are neither plain logs nor
 * warnings in a second, under one mutex that the listener and the readers share.
 */
#include "support/LogCapture.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace duelgate::test {

// `subscription` is declared last, so the mutex and both lists exist before the listener can first
// be called.
LogCapture::LogCapture()
    : subscription(Log::ListenOnAnyThread([this](const std::string& message, const std::string&, LogType type) {
          const std::lock_guard lock(mutex);
          messages.push_back(message);
          if (type != LogType::Log && type != LogType::Warning) problems.push_back(message);
      })) {}

std::vector<std::string> LogCapture::Messages() const {
    const std::lock_guard lock(mutex);
    return messages;
}

std::vector<std::string> LogCapture::Problems() const {
    const std::lock_guard lock(mutex);
    return problems;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::ranges::any_of(Messages(), [text](const auto& message) { return Text::Contains(message, text); });
}

void LogCapture::Clear() {
    const std::lock_guard lock(mutex);
    messages.clear();
    problems.clear();
}

}  // namespace duelgate::test
