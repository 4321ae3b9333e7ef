#pragma once

#include "platform/object/Component.h"

namespace duelgate {

/// Does nothing. A scene holds one so that routines have a host that stays active.
class RoutineHostObject : public Component {};

}  // namespace duelgate
