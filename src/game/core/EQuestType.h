/*
 * Defines the kinds of quest, daily and weekly, as a named enumeration.
 */
#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(EQuestType, DailyQuest, WeeklyQuest);

}  // namespace duelgate
