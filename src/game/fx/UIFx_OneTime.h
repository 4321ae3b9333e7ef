#pragma once

#include "game/fx/UIFxBase.h"

namespace duelgate {

class Label;

/// Plays once and goes back to the pool by itself, unless it is deactivated first.
class UIFx_OneTime : public UIFxBase {
public:
    void Describe(Fields& fields) override;

    EUIFxBase FxType() const override { return EUIFxBase::ONE_TIME; }
    void On(std::function<void()> onEnd = {}) override;
    void Off() override;
    void Destroy() override;

    /// 0 lasts as long as the particles are emitted.
    float duration = 0;

protected:
    void OnDisable() override { checkDestroyEnumerator.Stop(); }

private:
    Routine DestroyWhenOver();

    Ref<ParticleEmitter> onPs;
    RoutineHandle checkDestroyEnumerator;
    std::string onSfxKey;
};

/// The notice that a deck has run out.
class UIFx_OneTime_Nocard : public UIFx_OneTime {
public:
    void Describe(Fields& fields) override;

    EUIFxBase FxType() const override { return EUIFxBase::ONE_TIME_NOCARD; }
    void Destroy() override;
    void SetLabel(std::string label);

private:
    Ref<Label> nocardLabel;
};

}  // namespace duelgate
