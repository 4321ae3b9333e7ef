#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Where the backend's record of the player's agreement to the terms stands.
NAMED_ENUM(ETermsAndConditionApplyState, NONE, APPLIED, NOT_APPLIED, SERVER_ERROR, NO_ACCOUNT, BANNED_ACCOUNT);

}  // namespace duelgate
