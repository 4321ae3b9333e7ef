#include "game/fx/Fx_Orb.h"

#include <algorithm>

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(Fx_Orb);

void Fx_Orb::Describe(Fields& fields) {
    Fx_Switch::Describe(fields);
    fields.Optional("orbs", orbs);
    fields.Optional("ownSide", ownSide);
    fields.Optional("otherSide", otherSide);
}

void Fx_Orb::SetField(FieldType viewerSide, FieldType ownerSide) {
    const bool isOwn = viewerSide == ownerSide;
    if (ownSide) ownSide->SetActive(isOwn);
    if (otherSide) otherSide->SetActive(!isOwn);
}

void Fx_Orb::SetOrbCount(int count) {
    orbCount = std::clamp(count, 0, static_cast<int>(orbs.size()));
    for (size_t i = 0; i < orbs.size(); ++i) {
        if (orbs[i]) orbs[i]->SetActive(static_cast<int>(i) < orbCount);
    }
}

}  // namespace duelgate
