#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How far the trophy in the slot is with its cool time.
NAMED_ENUM(ETrophyStatus, SLOT_NOT_CHOOSED = 1, SLOT_IN_COOLTIME, SLOT_COOLTIME_DONE);

}  // namespace duelgate
