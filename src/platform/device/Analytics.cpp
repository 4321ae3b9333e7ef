#include "platform/device/Analytics.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// One line: the UTC time, the service, then the event's values, separated by tabs.
void Append(std::string_view service, std::string_view values) {
    if (!Profile::IsOpen()) {
        Log::Warning("Analytics : no profile, {0} event dropped: {1}", service, values);
        return;
    }
    const std::filesystem::path file = Analytics::File();
    // Every line ends with its newline: a file cut short is set aside, and its last good copy is added to.
    const KeptFile kept = ReadKeptFile(file, [](std::string_view bytes) {
        if (!bytes.empty() && !bytes.ends_with('\n')) throw std::runtime_error("its last line is cut short");
    });
    if (!kept.bytes && std::filesystem::exists(file)) {
        Log::Warning("Analytics : {0} cannot be read, {1} event dropped: {2}", file.filename().string(), service,
                     values);
        return;
    }
    std::string lines = kept.bytes.value_or("");
    lines += Format("{0}\t{1}\t{2}\n", Clock::UtcNow().ToText(), service, values);
    if (!SaveKeptFile(file, lines)) Log::Warning("Analytics : {0} event dropped: {1}", service, values);
}

}  // namespace

void Analytics::LogEvent(std::string_view name) {
    Append("analytics", name);
}

void Analytics::LogAttributionEvent(std::string_view name) {
    Append("attribution", name);
}

void Analytics::LogAttributionRevenue(const Revenue& revenue) {
    Append("attribution",
           Format("revenue\t{0}\t{1}\t{2}\t{3}\t{4}\t{5}\t{6}", revenue.currency, revenue.amount, revenue.transactionId,
                  revenue.productCode, revenue.category, revenue.quantity, revenue.unitPrice));
}

std::filesystem::path Analytics::File() {
    return Profile::DataFolder() / kFileName;
}

}  // namespace duelgate
