#pragma once

#include <optional>
#include <string_view>

#include "platform/time/DateTime.h"

namespace duelgate {

/// Work on dates that are kept as texts. Where two are compared, a text that is no date counts as the earliest one.
struct DateHelper {
    static std::optional<DateTime> TryParseToDateTime(std::string_view format, std::string_view text) {
        return DateTime::TryParseExact(text, format);
    }

    /// -1, 0 or 1, as `a` is before, at or after `b`.
    static int DateCompare(std::string_view format, std::string_view a, std::string_view b) {
        const int64_t ticks = GetRemainDate(format, a, b).Ticks();
        return (ticks > 0) - (ticks < 0);
    }

    /// From `b` to `a`.
    static TimeSpan GetRemainDate(std::string_view format, std::string_view a, std::string_view b) {
        return TryParseToDateTime(format, a).value_or(DateTime::Min()) -
               TryParseToDateTime(format, b).value_or(DateTime::Min());
    }
};

}  // namespace duelgate
