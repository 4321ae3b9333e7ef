#pragma once

#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/fx/FxBase.h"

namespace duelgate {

/// Orbs that circle a unit, as many shown as its count says; the rest stay hidden.
class Fx_Orb final : public Fx_Switch {
public:
    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::ORB; }

    /// The side of the viewer: the orbs take the colour of the own or the other side.
    void SetField(FieldType viewerSide, FieldType ownerSide);

    /// Shows the first `count` orbs, clamped to the orbs there are.
    void SetOrbCount(int count);
    int OrbCount() const { return orbCount; }

private:
    std::vector<Ref<Object>> orbs;
    Ref<Object> ownSide;
    Ref<Object> otherSide;
    int orbCount = 0;
};

}  // namespace duelgate
