#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// What a reward of the backend consists of.
NAMED_ENUM(ERewardType, NONE = -1, GAMEMONEY, CASH, LEAGUE_RATING, RANK_RATING, LEAGUE_SCORE, RANK_SCORE,
           CHARACTER_CARD, SPELL_CARD, LOBBY_BACKGROUND, MAP, CARD, PIECE, GET_CARD, GET_PIECE, BOX = 15, EMOTICON,
           FIXED_PIECE = 18, FIXED_CARD, GOLD_BOOSTER = 100, TROPHY_SCORE, SHOP_CASH = 1000, LIMITED_PACKAGE,
           REWARD_BUNDLE, REWARD_BOX);

}  // namespace duelgate
