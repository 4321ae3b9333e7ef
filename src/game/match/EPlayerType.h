#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Whether a connection plays a side. Only a `Player` may command one.
NAMED_ENUM(EPlayerType, Observer, Player);

}  // namespace duelgate
