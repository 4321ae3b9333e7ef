#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

/// The overlay that covers the lobby while an accepted friend match is being placed. The lobby opens and closes it.
class WaitFriendMatchUI : public UIBase {};

}  // namespace duelgate
