#pragma once

#include <array>
#include <optional>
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
///
/// Only the side's own client learns the spell before it is cast, as it learns its hand: for the other the key of a
/// filled stone is "Filled", and the level and area are 0.
class SpellStone : public Replicated {
public:
    static constexpr std::string_view kFree = "None";
    static constexpr std::string_view kFilled = "Filled";

    void Describe(Fields& fields) override;

    /// The stone of the side's field; none for `None`, and a logged none for any other value.
    static Ref<SpellStone> GetSpellStone(FieldType ownerField, ESpellStonePosition pos);
    static bool TryGetSpellStone(FieldType ownerField, ESpellStonePosition pos, Ref<SpellStone>& stone);

    /// Left and right; none when the side has no field.
    static std::optional<std::array<Ref<SpellStone>, 2>> GetSpellStones(FieldType ownerField);

    /// The left stone when it is free, else the right one.
    static bool TryGetAllocatableSpellStone(FieldType ownerField, Ref<SpellStone>& stone);
    static bool IsAllocatedSpell(FieldType ownerField);

    /// The local player's stone at the position.
    static Ref<SpellStone> GetMySpellStoneAtClient(ESpellStonePosition pos);

    /// Whether the object is the local player's left or right stone.
    static bool IsMySpellStone(const Ref<Object>& object);

    /// The form in which the computer opponent's records keep a spell's place: Left (-1, 0), Right (1, 0).
    static Vec2 GetGridPosFromAllocatePos(ESpellStonePosition pos);
    static ESpellStonePosition GetAllocatePosFromGridPos(Vec2 gridPos);

    /// Server. Tells the clients and the match root.
    void SetSpell(const std::string& key, int spellLevel, float area);

    /// Server: `RpcSetSpellButton` with the spell to the side's own client, and with what the others may know.
    void SendSpellButton();

    /// The side's own connection; none while the side has none, as the computer's.
    Ref<NetConnection> PrivateAudience() const override;

    /// Server: frees the stone and answers the key it held.
    std::string Use();

    bool isAllocatable() const { return spellKey.Get() == kFree; }
    Ref<Object> ProjectileSpawnTf() const { return projectileSpawnTf; }

    Synced<FieldType> ownerField{this, FieldType::NONE};
    Synced<std::string> spellKey{this, std::string(kFree), PublicForm<std::string>{&PublicKey}};
    Synced<int32_t> level{this, 0, PublicForm<int32_t>::Default()};
    Synced<ESpellStonePosition> position{this, ESpellStonePosition::None};
    Synced<float> spellArea{this, 0, PublicForm<float>::Default()};

    CLIENT_CALL(RpcSetSpellButton, const std::string& key, ESpellStonePosition stonePosition);
    CLIENT_CALL(RpcUse);

    /// A side's pair of stones, by position.
    struct SpellStoneSet {
        Ref<SpellStone> GetSpellStone(ESpellStonePosition pos) const;
        bool TryGetSpellStone(ESpellStonePosition pos, Ref<SpellStone>& stone) const;
        void SetSpellStone(ESpellStonePosition pos, Ref<SpellStone> stone);

        Ref<SpellStone> lSpellStone;
        Ref<SpellStone> rSpellStone;
    };

    /// What `RpcSetSpellButton` does on a client whose player has the side `mySide`.
    void ClientSetSpellButton(const std::string& key, ESpellStonePosition stonePosition, FieldType mySide);

private:
    /// What the other side may know of a key: whether the stone is free.
    static std::string PublicKey(const std::string& key);

    void SetLook(bool isOn);

    Ref<Animator> spellStoneAnimator;
    Ref<Object> projectileSpawnTf;
};

/// The per-unit AI of a spell stone's tower.
class SpellStoneAI final : public AiBase {
public:
    explicit SpellStoneAI(Ref<Character> reference);
    EAiType AIType() const override { return EAiType::SpellStone; }

    /// The stone the tower stands on; the first standby sets it.
    Ref<SpellStone> spellStone;

protected:
    void IntiState() override;

private:
    Ref<Character> reference;
};

}  // namespace duelgate
