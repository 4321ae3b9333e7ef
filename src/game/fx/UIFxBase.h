#pragma once

#include <functional>
#include <string>

#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class ParticleEmitter;

NAMED_ENUM(EUIFxBase, ONE_TIME, SWITCH, ONE_TIME_NOCARD, HERO_OF_TODAY_CARD, CARD_SWITCH, CASH_SWITCH, CAPSULE,
           CAPSULE_CARD, RANK_SWITCH, INGAME_CARD_SWITCH);

/// An effect that decorates a screen. It is spawned by key or lies in the screen's template, and its user switches it
/// on.
class UIFxBase : public Component {
public:
    void Describe(Fields& fields) override;

    virtual EUIFxBase FxType() const = 0;
    virtual void On(std::function<void()> onEnd = {}) = 0;
    virtual void Off() = 0;

    /// Ends the effect, and gives it back to the pool.
    virtual void Destroy() = 0;

    /// Back to the pool at once.
    void DestroySelf();

    /// Its key in the pool; the template's name unless it is set.
    std::string fxKey;

    /// For the effect's user, who does the waiting.
    float startDelay = 0;

    /// Added to the position each time that it is switched on.
    Vec3 startOffset{0};
    float destroyDelay = 0;
    std::function<void()> endCallback;

protected:
    void OnLoaded() override;

    /// What switching on means for every effect.
    void Begin(std::function<void()> onEnd, Ref<ParticleEmitter> particles, const std::string& sfxKey);
    static void Play(Ref<ParticleEmitter> particles, const std::string& sfxKey);
    void RunEndCallback() const;
};

/// Marks the glow around a legendary card, which its particles make by themselves.
class UIFx_LegendCard_Frame : public Component {};

}  // namespace duelgate
