#pragma once

#include <optional>
#include <string>

#include "devserver/Database.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {

/// The answers to the requests that came with an id of the client's, kept for each account for a while: a request
/// sent again after its answer was lost gets the answer that the first one had, and changes nothing. Its rows are
/// written in the transaction of the request that they answer, so that a change and its answer are kept together.
class RequestAnswers {
public:
    struct Limits {
        /// How long an answer stays to be asked for again.
        int keptSeconds = 86400;
        /// The newest answers kept for an account; older ones go first.
        int perAccount = 200;
    };

    RequestAnswers(Database& database, Limits limits);

    /// The first answer to the account's request of that id, if it is still kept.
    std::optional<std::string> Find(const std::string& accountId, const std::string& requestId, DateTime now);
    void Keep(const std::string& accountId, const std::string& requestId, const std::string& answer, DateTime now);

private:
    Database& database;
    Limits limits;
};

}  // namespace duelgate::devserver
