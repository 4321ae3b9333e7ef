#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/fx/SoundManager.h"
#include "platform/object/Component.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Animator;

class SequentialActionQueue;

NAMED_ENUM(EFxType, ONE_TIME, SWITCH, TARGET, NON_TARGET, ORB, STURN_GUN, FLAME_PATH, MIRROR_SHIELD_CAST,
           MIRROR_SHIELD_LOOP);

/// How an effect's particles are turned for the viewer's side.
NAMED_ENUM(EEffectReverseType, NONE, REVERSE_XY, REVERSE_Y, WORLDROT_REVERSE_Y);

/// A pooled world effect, addressed by its key. Take a copy by key, hand it data, then `On`; it returns itself to the
/// pool when it is over, or its owner calls `Destroy`.
class FxBase : public Component {
public:
    using EndCallback = std::function<void()>;

    void Describe(Fields& fields) override;

    // The virtual operations, in order.

    virtual EFxType fxType() const = 0;
    virtual void On(EndCallback onEnd) = 0;

    /// Only switch effects and the mirror shield's loop have an off look; the others log an error.
    virtual void Off();
    virtual void Destroy() = 0;
    virtual void Release() {}

    /// `Release`, then back to the pool under `fxKey`.
    void DestroySelf();

    const std::string& FxKey() const { return fxKey; }
    bool UseScaleY() const { return useScaleY; }
    const EndCallback& endCallback() const { return onEndCallback; }
    void SetEndCallback(EndCallback callback) { onEndCallback = std::move(callback); }

protected:
    void OnEnable() override;

    /// Turns the class's particles for the viewer's side, when the template asks for it.
    virtual void ReverseForViewer() {}

    /// Back to the pool once `destroyDelay` of frame time has passed, at once without one.
    void DestroyAfterDelay();
    Routine DelayedDestroy();
    void LogUnusedOperation(std::string_view operation) const;

    std::string fxKey;
    EEffectReverseType reverseType = EEffectReverseType::NONE;
    bool useScaleY = true;
    float startDelay = 0;
    Vec3 startOffset{0};
    float destroyDelay = 0;
    EndCallback onEndCallback;
};

/// Plays once, and ends by its time or when its particles stop.
class Fx_OneTime : public FxBase {
public:
    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::ONE_TIME; }
    void On(EndCallback onEnd) override;

    /// Calls back once `callbackInvokeTime` seconds have passed.
    void On(EndCallback timeCallback, float callbackInvokeTime);
    void Destroy() override;
    void Release() override;
    void SetFollowTarget(Ref<Object> target) { followTarget = target; }

    /// 0: until the particles stop.
    void SetDuration(float seconds) { duration = seconds; }

protected:
    void ReverseForViewer() override;
    void OnDisable() override;
    Routine TimedEnd();
    Routine EndWhenStopped();
    void Follow();

    float duration = 0;  ///< 0: until the particles stop.
    Ref<ParticleEmitter> onPs;
    std::string onSfxKey;
    ESfxPlayType onSfxPlayType = ESfxPlayType::None;
    Ref<Object> followTarget;

private:
    std::shared_ptr<SequentialActionQueue> timeCallbackQueue;
};

/// A one-shot whose cast particles last its duration and whose shot particles appear when it ends.
class Fx_OneTime_ReturnCast final : public Fx_OneTime {
public:
    void Describe(Fields& fields) override;
    void On(EndCallback onEnd) override;
    using Fx_OneTime::On;

private:
    std::vector<Ref<ParticleEmitter>> castPs;
    std::vector<Ref<ParticleEmitter>> shotPs;
};

/// Stays on until it is switched off.
class Fx_Switch : public FxBase {
public:
    void Describe(Fields& fields) override;
    EFxType fxType() const override { return EFxType::SWITCH; }
    void On(EndCallback onEnd) override;
    void Off() override;
    void Destroy() override;
    bool isPlayingOn() const;
    bool isPlayingOff() const;

protected:
    void ReverseForViewer() override;

    Ref<ParticleEmitter> onPs;
    ParticleStop onPsStopType = ParticleStop::LetFinish;
    std::string onSfxKey;
    Ref<ParticleEmitter> offPs;
    ParticleStop offPsStopType = ParticleStop::LetFinish;
    std::string offSfxKey;
};

/// A switch that also shakes its model when it is switched on.
class Fx_BismuthShield final : public Fx_Switch {
public:
    void Describe(Fields& fields) override;
    void On(EndCallback onEnd) override;

private:
    Ref<Animator> animator;
};

}  // namespace duelgate
