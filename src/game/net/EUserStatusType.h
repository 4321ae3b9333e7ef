#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Where a player is. The backend refuses invitations to one who is engaged.
NAMED_ENUM(EUserStatusType, DISCONNECTED = -1, LOBBY, MATCHING, PERSONAL, FRIENDSHIP, CHALLENGE, TUTORIAL);

}  // namespace duelgate
