#pragma once

#include <string>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/battle/units/AiBase.h"
#include "game/battle/units/FieldType.h"
#include "platform/replication/Replicated.h"

namespace duelgate {

class Animator;
class Character;

/// One of a side's two spell stones, an object of the match scene. It holds a spell placed in standby until it is cast
/// in a battle; its key is "None" while it is free.
// PENDING: bodies
class SpellStone : public Replicated {
public:
    static constexpr std::string_view kFree = "None";

    void Describe(Fields& fields) override;

    /// The stone of the side's field; none for `None`, and a logged none for any other value.
    static Ref<SpellStone> GetSpellStone(FieldType ownerField, ESpellStonePosition pos);
    static bool TryGetAllocatableSpellStone(FieldType ownerField, Ref<SpellStone>& stone);

    /// Server. Tells the clients and the match root.
    void SetSpell(const std::string& key, int spellLevel, float area);

    /// Server: frees the stone and answers the key it held.
    std::string Use();

    bool isAllocatable() const { return spellKey.Get() == kFree; }
    Ref<Object> ProjectileSpawnTf() const { return projectileSpawnTf; }

    Synced<FieldType> ownerField{this, FieldType::NONE};
    Synced<std::string> spellKey{this, std::string(kFree)};
    Synced<int32_t> level{this};
    Synced<ESpellStonePosition> position{this, ESpellStonePosition::None};
    Synced<float> spellArea{this};

    CLIENT_CALL(RpcSetSpellButton, const std::string& key, ESpellStonePosition stonePosition);
    CLIENT_CALL(RpcUse);

private:
    Ref<Animator> spellStoneAnimator;
    Ref<Object> projectileSpawnTf;
};

/// The per-unit AI of a spell stone's tower.
// PENDING: bodies
class SpellStoneAI final : public AiBase {
public:
    explicit SpellStoneAI(Ref<Character> reference);
    EAiType AIType() const override { return EAiType::SpellStone; }

protected:
    void IntiState() override;

private:
    Ref<Character> reference;
};

}  // namespace duelgate
