#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace duelgate::test {

/// Collects what any thread logs while it lives.
class LogCapture {
public:
    LogCapture();

    std::vector<std::string> Messages() const;

    /// The messages of errors, asserts and exceptions.
    std::vector<std::string> Problems() const;

    /// Whether the text is part of any message.
    bool Contains(std::string_view text) const;

    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<std::string> messages;
    std::vector<std::string> problems;
    LogSubscription subscription;
};

}  // namespace duelgate::test
