#pragma once

#include "game/core/BaseComponentSingleton.h"

namespace duelgate {

/// The root of the running match, whichever kind it is: the tutorial's, a developer's test match or a real one. There
/// is one at a time; waking makes it the instance.
// PENDING: all but what the application restart calls.
class GameManagerBase : public BaseComponentSingleton<GameManagerBase> {
public:
    /// Tears the current match down: the music, the player states and units, the spawner, the object pool and the
    /// root itself.
    // PENDING: the tear-down.
    static void Release() {}
};

}  // namespace duelgate
