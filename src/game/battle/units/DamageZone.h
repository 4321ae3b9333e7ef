#pragma once

#include <functional>
#include <string>

#include "platform/object/Component.h"

namespace duelgate {

class ParticleEmitter;
class Unit;

/// A strip that a skill lays in front of its target: on the server it relays a row of effects, then hits every enemy
/// in the strip right away and once per cycle until its duration ends. Pooled as "DamageZone".
// PENDING: bodies
class DamageZone : public Component {
public:
    static constexpr const char* kPoolKey = "DamageZone";

    void Set(Ref<Unit> attackerUnit, const std::string& effectKey, int damagePerHit, float stripWidth, float stripRange,
             float durationSeconds, float cycleSeconds);
    void DestroySelf();

protected:
    Routine DamageProcess();

private:
    Ref<Unit> attacker;
    std::string fxKey;
    float width = 0;
    float range = 0;
    float duration = 0;
    float cycle = 0;
    int damage = 0;
};

/// An effect that creeps toward a unit and calls back when it reaches it.
// PENDING: bodies
class FollowingEffect : public Component {
public:
    using OnSkillArrived = std::function<void(Ref<Unit> target)>;

    void Describe(Fields& fields) override;
    void SetTargets(Ref<Unit> target, OnSkillArrived onArrived);
    void PlayEffect();
    virtual void Destory();

protected:
    void OnFrame() override;

private:
    std::string key;
    Ref<ParticleEmitter> particle;
    float followSpeed = 0.1f;
    bool isDataSet = false;
    Ref<Unit> targetUnit;
    OnSkillArrived onSkillArrived;
};

/// A pooled marker with a lifetime counter. Nothing spawns one yet.
// PENDING: bodies
class DeadBody : public Component {
public:
    static constexpr const char* kPoolKey = "DeadBody";

    void Set(bool mine);
    void Tick();
    void Destory();
    bool isActive() const { return IsActive(); }
    bool isMine() const { return mine; }
    void SetMine(bool value) { mine = value; }
    bool isUsed() const { return used; }
    void SetUsed(bool value) { used = value; }

protected:
    void OnFrame() override;

private:
    float time = 0;
    bool mine = false;
    bool used = false;
    bool isSet = false;
};

}  // namespace duelgate
