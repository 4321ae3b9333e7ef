/*
 * Registers the overlay component, which takes its whole behaviour from UIBase.
 */
#include "game/ui/community/WaitFriendMatchUI.h"

namespace duelgate {

REGISTER_COMPONENT(WaitFriendMatchUI);

}  // namespace duelgate
