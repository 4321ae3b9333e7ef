#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How a client enters a match scene.
NAMED_ENUM(EInGameStart, NewGame, Reconnect, NewStartApp, Reconnect_NewStartApp, InGameSceneStay,
           Reconnect_InGameSceneStay, Observe, Tutorial, Adventure);

}  // namespace duelgate
