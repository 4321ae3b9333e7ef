#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// The areas of the lobby that can wear a "new" badge.
NAMED_ENUM(EUserInfoType, SHOP_INFO, CARD_INFO, EMOTICON_INFO, QUEST_INFO, FRIEND_CHAT_INFO, FRIEND_COUNT_CHANGE,
           FRIEND_REQUESTED_INFO, ZIR_NOTICE_INFO, ATTEND_CHECK_INFO);

}  // namespace duelgate
