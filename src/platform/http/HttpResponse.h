#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(HttpOutcome, Succeeded, BadAddress, NoConnection, Untrusted, TimedOut, Interrupted, ErrorStatus, TooLarge,
           CannotSave, Cancelled);

/// The header fields of an answer. The case of their names does not matter.
class HttpHeaders {
public:
    void Set(std::string_view name, std::string value);
    std::optional<std::string> Find(std::string_view name) const;

private:
    std::map<std::string, std::string> fields;
};

/// How a request ended.
struct HttpResponse {
    /// The whole answer came, with a status of 200 to 299.
    bool Succeeded() const { return outcome == HttpOutcome::Succeeded; }

    HttpOutcome outcome = HttpOutcome::Interrupted;
    /// What went wrong, for the log; empty on success.
    std::string error;
    /// False if it failed before the request went out, so that the server cannot have acted on it.
    bool wasSent = false;
    /// 0 if no answer came.
    int status = 0;
    HttpHeaders headers;
    /// Empty unless it succeeded.
    std::string body;
};

struct HttpProgress {
    int64_t receivedBytes = 0;
    /// 0 until the server has announced it, which it need not.
    int64_t totalBytes = 0;
};

}  // namespace duelgate
