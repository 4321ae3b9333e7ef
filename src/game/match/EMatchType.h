/*
 * Numbers the match kinds; unnumbered names count up, so PERSONAL_AI is 6.
 */
#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

NAMED_ENUM(EMatchType, NONE, PERSONAL, FRIENDSHIP = 3, TUTORIAL, ADVENTURE, PERSONAL_AI, PERSONAL_MOTIONTEST = 1001,
           PERSONAL_AITEST, PERSONAL_CREATA_AIDATA);

}  // namespace duelgate
