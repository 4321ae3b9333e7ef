#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/battle/units/FieldType.h"
#include "game/match/net/INetworkActiveable.h"
#include "game/match/net/IRegistable.h"
#include "platform/replication/Replicated.h"
#include "platform/routine/Event.h"

namespace duelgate {

class IObjectSpawner;
class SpellEffector;
class SpellInvoker;
struct SpellData;

/// What one cast of a spell did.
struct SpellUseDataRecorder {
    void Initialize(int castTurn) {
        turn = castTurn;
        giveDamage = 0;
    }

    int turn = 0;
    int giveDamage = 0;
};

/// A cast spell: pooled by the spawner, replicated to both clients. Its invoker waits, then its effectors act on the
/// units around the target point; the server applies the effects and clients show them.
class Spell : public Replicated, public IRegistable, public INetworkActiveable {
public:
    using OnSpellWarningEnd = Event<void()>;

    void Describe(Fields& fields) override;

    void Regist() override;
    CLIENT_CALL(RpcRegist) override;
    void SetNetworkActive(bool active) override { isActive = active; }
    bool GetNetworkActive() const override { return isActive; }

    /// Builds the invoker and the effectors; the effector list must be empty.
    void SetData(std::shared_ptr<const SpellData> definition);
    void JsonToData(const std::string& json);
    std::string DataToJson() const;
    void Invoke(Vec3 point);

    /// The largest effector radius in world units, at least 1.
    float mainRange() const;

    void ChangeInvokePos(Vec3 point) { invokePos = point; }
    void ChangeIsActive(bool active);
    void DestroySelf();

    int Level() const { return level; }
    void SetLevel(int spellLevel) { level = spellLevel; }
    const std::string& SpellKey() const { return spellKey; }
    SpellUseDataRecorder& UseDataRecorder() { return useDataRecorder; }
    const std::vector<std::shared_ptr<SpellEffector>>& Effectors() const { return effectors; }
    float DestroyDelay() const { return destroyDelay; }

    /// A timed value of a spell, divided by the match's fast-forward factor; 0 for a value that is not above 0.
    static float ScaledByFastForward(float seconds);

    Synced<Vec3> invokePos{this};
    Synced<bool> isActive{this, &Spell::ChangeIsActive};
    Synced<FieldType> ownerFieldType{this, FieldType::NONE};

    CLIENT_CALL(RpcInvokeToClient, FieldType fieldType, const std::string& key, int32_t lv, Vec3 pos);

    OnSpellWarningEnd onSpellWarningEnd;

protected:
    void OnDisable() override;

    void WaitForInvokeCallback();
    void ActiveModuleCallback();
    Routine DestroyAfter(float seconds);

private:
    /// The warning sign of the cast, sized to the largest area and timed to the invoker's wait.
    void ShowSign(Vec3 point) const;

    std::shared_ptr<const SpellData> spellData;
    SpellUseDataRecorder useDataRecorder;
    int level = 0;
    int cost = 0;
    std::string spellKey;
    std::shared_ptr<SpellInvoker> invoker;
    std::vector<std::shared_ptr<SpellEffector>> effectors;
    float destroyDelay = 0;
};

/// Takes a spell from the spawner for an owner side at a level.
class SpellFactory {
public:
    Ref<Object> Spawn(IObjectSpawner& spawner, FieldType owner, const std::string& key, int level, Vec3 position,
                      Quat rotation);
    static void SetData(const std::string& key, int level, Spell& spell);
};

}  // namespace duelgate
