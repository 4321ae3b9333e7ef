#pragma once

#include "platform/object/Component.h"

namespace duelgate {

class Character;

/// The client's placement controller of a match. Its clearance rule is also the server's.
// PENDING: the placement itself (the ghost, the spell choice, the requests and the unit buttons), with the client's
// placement.
class AllocateHelper : public Component {
public:
    /// False while a living, active character of either side stands nearer to the point than 1.415 average tiles;
    /// one exactly that far does not block.
    static bool CheckAllocateable(Vec3 point);

    /// Adds the lock button over a placed character of the own side, shown or hidden.
    void AddOffenceUI(Ref<Character> character, bool show);
};

}  // namespace duelgate
