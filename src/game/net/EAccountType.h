#pragma once

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// How a player signs in.
NAMED_ENUM(EAccountType, Treskelmo, Guest, GooglePlay, Facebook);

}  // namespace duelgate
