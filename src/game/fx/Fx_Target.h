#pragma once

#include <functional>

#include "game/fx/FxBase.h"

namespace duelgate {

class Unit;

/// Travels to a unit. On the server its arrival applies the skill, during a battle turn only.
// PENDING: bodies
class Fx_Target final : public FxBase {
public:
    using OnSkillArrived = std::function<void(Ref<Unit> target)>;

    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::TARGET; }
    void SetFx(Ref<Unit> target, OnSkillArrived onSkillArrived);
    void On(EndCallback onEnd) override;
    void Destroy() override;

private:
    Ref<Unit> target;
    Vec3 destination{0};
    OnSkillArrived onSkillArrived;
};

/// Travels to a point. On the server its arrival applies the skill, during a battle turn only.
// PENDING: bodies
class Fx_NonTarget final : public FxBase {
public:
    using OnSkillArrivedPos = std::function<void(Vec3 targetPos)>;

    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::NON_TARGET; }
    void SetFx(Vec3 destination, OnSkillArrivedPos onSkillArrived);
    void On(EndCallback onEnd) override;
    void Destroy() override;

private:
    Vec3 destination{0};
    OnSkillArrivedPos onSkillArrived;
};

}  // namespace duelgate
