#pragma once

#include <optional>
#include <vector>

#include "game/battle/skills/StraightRangeAttackData.h"
#include "game/fx/FxBase.h"

namespace duelgate {

/// The row of flames along a straight attack: one flame a world unit along the path's forward axis for each whole unit
/// of the attack's `range`, lit one by one at `SpreadTime`, burning for the attack's `duration` and put out from the
/// last to the first at the same pace; a second after the last it goes itself. Hand it the attack with `SetFx` before
/// `On`. It applies no rule.
class Fx_FlamePath final : public FxBase {
public:
    /// The pooled flame that stands on each unit of the path.
    static constexpr const char* flameKey = "KFX_0008";

    /// From the last flame put out until the path goes.
    static constexpr float kEndSeconds = 1;

    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::FLAME_PATH; }
    void SetFx(const StraightRangeAttackData& data) { refData = data; }
    void On(EndCallback onEnd) override;
    void Destroy() override;

    float SpreadTime = 0.1f;
    std::vector<Ref<Object>> psGobjs;
    std::optional<StraightRangeAttackData> refData;

protected:
    void OnDisable() override;

private:
    Routine Burn(StraightRangeAttackData data);
    void PutOut(const Ref<Object>& flame);
};

}  // namespace duelgate
