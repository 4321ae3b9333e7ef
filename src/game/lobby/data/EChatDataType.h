#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// What an entry of a conversation is.
NAMED_ENUM(EChatDataType, MyChattingMsg = 1, OtherChattingMsg, MatchResult, MatchRequesting, MyEmoticonMsg,
           OtherEmoticonMsg, TimeLine, None);

}  // namespace duelgate
