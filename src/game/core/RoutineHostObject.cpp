/*
 * Registers the empty component that serves routines as their host.
 */
#include "game/core/RoutineHostObject.h"

namespace duelgate {

REGISTER_COMPONENT(RoutineHostObject);

}  // namespace duelgate
