#pragma once

#include <functional>
#include <string>

#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class ParticleEmitter;

NAMED_ENUM(EFxType, ONE_TIME, SWITCH, TARGET, NON_TARGET, ORB, STURN_GUN, FLAME_PATH, MIRROR_SHIELD_CAST,
           MIRROR_SHIELD_LOOP);

/// How an effect's particles are turned for the viewer's side.
NAMED_ENUM(EEffectReverseType, NONE, REVERSE_XY, REVERSE_Y, WORLDROT_REVERSE_Y);

NAMED_ENUM(ESfxPlayType, None, Looping_Until_Destroy);

/// A pooled world effect, addressed by its key. Take a copy by key, hand it data, then `On`; it returns itself to the
/// pool when it is over, or its owner calls `Destroy`.
// PENDING: bodies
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

    std::string fxKey;
    EEffectReverseType reverseType = EEffectReverseType::NONE;
    bool useScaleY = true;
    float startDelay = 0;
    Vec3 startOffset{0};
    float destroyDelay = 0;
    EndCallback onEndCallback;
};

/// Plays once, and ends by its time or when its particles stop.
// PENDING: bodies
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

protected:
    float duration = 0;  ///< 0: until the particles stop.
    Ref<ParticleEmitter> onPs;
    std::string onSfxKey;
    ESfxPlayType onSfxPlayType = ESfxPlayType::None;
    Ref<Object> followTarget;
};

/// Stays on until it is switched off.
// PENDING: bodies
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
    Ref<ParticleEmitter> onPs;
    std::string onSfxKey;
    Ref<ParticleEmitter> offPs;
    std::string offSfxKey;
};

}  // namespace duelgate
