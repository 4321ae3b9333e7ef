#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/text/Format.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(LogType, Error, Assert, Warning, Log, Exception);

/// The program's log. Any thread may write to it.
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

private:
    static std::string Fill(std::string_view text, const auto&... values) {
        return sizeof...(values) == 0 ? std::string(text) : Format(text, values...);
    }
};

}  // namespace duelgate
