#pragma once

#include <filesystem>
#include <string_view>

namespace duelgate {

/// The phone's two services that count what players do: the analytics service takes named events, the attribution
/// service named events and revenue. On the desktop both write lines into a file of the open `Profile`, and nothing
/// leaves the machine. Without a profile, or if the file cannot be saved, an event is dropped with a log line.
class Analytics {
public:
    static constexpr std::string_view kFileName = "analytics.log";

    /// A revenue event, in the order the attribution service takes its values.
    struct Revenue {
        std::string_view currency;
        double amount = 0;
        std::string_view transactionId;
        std::string_view productCode;
        std::string_view category;
        int quantity = 1;
        double unitPrice = 0;
    };

    static void LogEvent(std::string_view name);
    static void LogAttributionEvent(std::string_view name);
    static void LogAttributionRevenue(const Revenue& revenue);

    /// Where the events of the open profile go.
    static std::filesystem::path File();
};

}  // namespace duelgate
