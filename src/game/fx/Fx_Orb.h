#pragma once

#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/fx/FxBase.h"

namespace duelgate {

/// The orbs that circle a unit and show a skill's stack count: the first `NumberOfOrbs` of its orb particle systems
/// play, the rest stop. The ring is turned to the viewer's side. Its owner keeps it on the unit; it has no off look.
class Fx_Orb final : public FxBase {
public:
    /// An orb's particle system and its local position when the effect woke.
    struct OrbInfo {
        Ref<ParticleEmitter> ps;
        Vec3 pos{0};
    };

    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::ORB; }

    /// The viewer's side, to which the ring is turned.
    void SetFx(FieldType side) { fieldType = side; }
    void On(EndCallback onEnd) override;
    void Destroy() override;

    int NumberOfOrbs() const { return numberOfOrbs; }

    /// Clamped to 0 … the orbs there are.
    void NumberOfOrbs(int count);

    Vec3 centerOffset{0};
    std::vector<Ref<ParticleEmitter>> orbPslist;
    std::vector<OrbInfo> orbPosList;
    FieldType fieldType = FieldType::NONE;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedStep() override;

private:
    void UpdateOrbs();
    Routine DelayedOn();

    int numberOfOrbs = 0;
};

}  // namespace duelgate
