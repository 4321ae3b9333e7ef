#pragma once

#include <string>

#include "game/match/EMatchType.h"
#include "platform/text/Json.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// An answer to a friend-match invitation. 3 and 4 are not answers.
NAMED_ENUM(EAcceptStatusType, ACCEPTED = 1, DENIED = 2, TIMED_OUT = 5, ABANDONED = 6);

/// Why an invitation that was waiting for an answer ended.
NAMED_ENUM(EMatchCancelledType, CANCELLED, DISCONNECTED);

/// A change of friendship that the channel tells the other player of. Withdrawing a request is a refusal too.
NAMED_ENUM(EFriendshipStatusType, ADD = 1, ACCEPT = 2, REFUSE = 3);

/// The backend's answer to an invitation: 0 is placed, any other status refuses it.
struct RequestFriendMatchResponse {
    EMatchType status{};
    std::string sendDate;
    std::string guid;

    void Map(JsonFields& fields) {
        fields("status", status);
        fields("sendDate", sendDate);
        fields("guid", guid);
    }
};

struct PushCancelledFriendMatchResponse {
    EMatchCancelledType cancelledType{};
    std::string guid;

    void Map(JsonFields& fields) {
        fields("cancelledType", cancelledType);
        fields("guid", guid);
    }
};

}  // namespace duelgate
