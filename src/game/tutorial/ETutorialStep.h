#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How far a player is through the tutorial. From `Completed` on, the two trophy guides add 1 and 10.
NAMED_ENUM(ETutorialStep, GUEST, Ingame1, Lobby1, Lobby2, Lobby3, Lobby4, Completed = 100, NormalTrophy = 1,
           NormalTrophy_Comp = 101, ChanceTrophy = 10, ChanceTrophy_Comp = 110, RealCompleted, Ingame2 = 9997,
           Ingame3_Lose, Ingame3_Win);

/// Bits of the sub-tutorial value; a set bit means that guide is done. `Shop01` is the shop's guide to today's
/// products.
enum class ESubTutorialStep : int { Shop01 = 1 };

/// The tutorial's rewards that the backend confirms.
NAMED_ENUM(ETutorialRewardType, TUTORIAL_1, TUTORIAL_2, TUTORIAL_FINISH);

}  // namespace duelgate
