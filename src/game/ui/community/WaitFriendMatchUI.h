#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// The overlay that covers the lobby while an accepted friend match is being placed.
// PENDING: its look and its own steps, with the community screens.
class WaitFriendMatchUI : public UIBase {};

}  // namespace duelgate
