#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How far the trophy in the slot is with its cool time.
NAMED_ENUM(ETrophyStatus, SLOT_NOT_CHOOSED = 1, SLOT_IN_COOLTIME, SLOT_COOLTIME_DONE);

/// How the trophy in the slot may be opened.
NAMED_ENUM(ESlotTrophyType, OPEN_ONLY, OPEN_OR_COOLTIME, COOLTIME_ONLY);

/// How a trophy that has just been won may be opened.
NAMED_ENUM(ENewTrophyType, OPEN_IMMEDIATE, OPEN_CHOOSABLE);

}  // namespace duelgate
