// Every header of the match's shared classes, and the records whose bytes the match protocol fixes.

#include <gmock/gmock.h>

#include "game/battle/skills/CrowdControl.h"
#include "game/battle/skills/Shield.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/SkillEvents.h"
#include "game/battle/skills/Spell.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/skills/StatusEffect.h"
#include "game/battle/skills/UnitSkillManager.h"
#include "game/battle/units/AiBase.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/ByteVector3.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/DamageZone.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/IntVector2.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/Projectile.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitFactory.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/battle/units/Wave.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_Target.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/IngameRecordData.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/replication/Wire.h"
#include "support/RawPeer.h"

namespace duelgate {

// Every argument list of the match's commands and client calls can be written and read.
template class RemoteCall<void()>;
// An explicit instantiation compiles every member of RemoteCall for the list, so an argument type
// that cannot be written or read stops the build here. A list stands here once however many calls
// share it, since a second instantiation of the same type is an error.
template class RemoteCall<void(EGameResult, EMatchType)>;
template class RemoteCall<void(EIngameDeckType, const GameSettingData&, const IngameUserInfoData&,
                               const std::vector<std::string>&)>;
template class RemoteCall<void(EPositionState, const std::string&, Vec3, Quat, int32_t)>;
template class RemoteCall<void(ESpellStonePosition)>;
template class RemoteCall<void(EWarpFxType, const SyncPosInt&, int32_t)>;
template class RemoteCall<void(FieldType)>;
template class RemoteCall<void(FieldType, DeathType, const SyncPosInt&)>;
template class RemoteCall<void(FieldType, const std::string&)>;
template class RemoteCall<void(FieldType, const std::string&, int32_t, Vec3)>;
template class RemoteCall<void(FieldType, int32_t)>;
template class RemoteCall<void(bool)>;
// SyncPos and SyncPosInt are separate types with bytes of their own, so a list with one does not
// cover the same list with the other.
template class RemoteCall<void(const SyncPos&, int32_t)>;
template class RemoteCall<void(const SyncPosInt&)>;
template class RemoteCall<void(const SyncPosInt&, float)>;
template class RemoteCall<void(const SyncPosInt&, int32_t)>;
template class RemoteCall<void(const std::string&)>;
template class RemoteCall<void(const std::string&, ESpellStonePosition)>;
template class RemoteCall<void(const std::string&, ESpellStonePosition, Vec3)>;
template class RemoteCall<void(const std::string&, ESpellStonePosition, int32_t)>;
template class RemoteCall<void(const std::string&, FieldType, int32_t, Vec3)>;
template class RemoteCall<void(const std::string&, Vec3)>;
template class RemoteCall<void(const std::string&, Vec3, float)>;
template class RemoteCall<void(const std::string&, const ByteVector3&, const ByteVector3&)>;
template class RemoteCall<void(const std::string&, const SyncPosInt&)>;
template class RemoteCall<void(const std::string&, const SyncPosInt&, float)>;
template class RemoteCall<void(const std::string&, uint32_t)>;
template class RemoteCall<void(const std::string&, uint32_t, const SyncPosInt&)>;
// A vector needs its element type to be writable and readable too, so this line also covers
// RewardData.
template class RemoteCall<void(const std::vector<CS_Reward::RewardData>&)>;
template class RemoteCall<void(const std::vector<HandCardData>&)>;
template class RemoteCall<void(float)>;
template class RemoteCall<void(float, float, bool)>;
template class RemoteCall<void(int32_t)>;
template class RemoteCall<void(int32_t, bool)>;
template class RemoteCall<void(int32_t, const HandCardData&)>;
template class RemoteCall<void(int32_t, const std::vector<int32_t>&)>;
template class RemoteCall<void(int32_t, int32_t)>;
template class RemoteCall<void(int32_t, int32_t, DamageType, bool)>;
template class RemoteCall<void(int32_t, int32_t, DamageType, const std::string&, bool)>;
template class RemoteCall<void(int32_t, int32_t, int32_t, int32_t)>;
template class RemoteCall<void(uint32_t)>;
template class RemoteCall<void(uint32_t, bool)>;
template class RemoteCall<void(uint32_t, const SyncPos&)>;

}  // namespace duelgate

namespace duelgate::test {
namespace {

TEST(HeadersCompile, bit_sets_have_the_protocol_values) {
    // 4352 is 4096 + 256. The next two are 8192 + 256 and 8192 + 16, so both SignOfDeath values
    // carry the bit 8192.
    EXPECT_EQ(static_cast<int>(EPositionState::Mask_FreeLocked), 4352);
    EXPECT_EQ(static_cast<int>(EPositionState::Die_SignOfDeath), 8448);
    EXPECT_EQ(static_cast<int>(EPositionState::StandBy_SignOfDeath), 8208);
    EXPECT_EQ(static_cast<int>(DamageType::Melee | DamageType::ManaBurn | DamageType::Building), 49);
    // 238 is 128 + 64 + 32 + 8 + 4 + 2: six bits out of four names, so at least one name stands
    // for more than one bit.
    EXPECT_EQ(static_cast<int>(EUnitFindType::Enemy | EUnitFindType::WithoutBuildingDistinction |
                               EUnitFindType::IncludeInvisivleUnit | EUnitFindType::WithoutDamagedDestinction),
              238);
    // Both names have one value, so no comparison can tell them apart, and a switch cannot list
    // both.
    EXPECT_EQ(static_cast<int>(EGameManagerType::None), static_cast<int>(EGameManagerType::InGameManager_Tutorial));
    // None is -1 and not 0, so a zeroed position is not None.
    EXPECT_EQ(static_cast<int>(ESpellStonePosition::None), -1);
}

TEST(HeadersCompile, combined_id_splits_into_attacker_and_target) {
    // The target's id has to stay below the factor, or it would carry into the attacker's part.
    // The whole must also fit in 32 bits, or the product wraps and both ids are lost.
    const uint32_t combined = 12 * Unit::kCombinedIdFactor + 345;
    EXPECT_EQ(Unit::GetAttackerId(combined), 12u);
    EXPECT_EQ(Unit::GetTargetId(combined), 345u);
}

TEST(HeadersCompile, records_have_their_bytes) {
    EXPECT_EQ(Hex(WireWriter::Encode(SyncPosInt{})), "00");
    // Only x and z travel, as little-endian floats: 1 is 00 00 80 3F and -2 is 00 00 00 C0. The
    // height of 5 leaves no bytes.
    EXPECT_EQ(Hex(WireWriter::Encode(SyncPos(Vec3{1, 5, -2}))), "00 00 80 3F 00 00 00 C0");
    ByteVector3 bytes;
    bytes.x = 3;
    bytes.y = 255;
    // Each part is a packed number: 3 takes one byte, 255 takes two (F1, then 0F for 255 - 240 =
    // 15), and the untouched z is 00. The record's length therefore depends on its values.
    EXPECT_EQ(Hex(WireWriter::Encode(bytes)), "03 F1 0F 00");
    // A default card is not an empty string on the wire: it has the length 4 in two bytes, low
    // byte first, then the letters of "None", and six zero bytes for the rest.
    EXPECT_EQ(Hex(WireWriter::Encode(HandCardData())), "04 00 4E 6F 6E 65 00 00 00 00 00 00");
    // The wire order differs from the constructor's. After "u" and "n" comes the fifth argument,
    // 2, then the fourth, 300, as F1 3C (240 + 60), then "C1" with its length, and the last 0.
    // Reordering the written fields would break peers even though the constructor stayed the same.
    EXPECT_EQ(Hex(WireWriter::Encode(IngameUserInfoData("u", "n", "C1", 300, 2, 0))),
              "01 00 75 01 00 6E 02 F1 3C 02 00 43 31 00");
    EXPECT_EQ(Hex(WireWriter::Encode(ReconnectEndMessage{"u"})), "01 00 75");
}

// Folds over the types with the comma operator. EXPECT_NO_THROW is a statement and cannot stand in
// a fold by itself, so a lambda called on the spot wraps it. What is checked is that the reader
// accepts the writer's bytes; the value read is not compared.
template <class... T>
void ExpectRoundTrips() {
    ([] { EXPECT_NO_THROW(WireReader(WireWriter::Encode(T{})).ReadLast<T>()); }(), ...);
}

TEST(HeadersCompile, synchronised_types_round_trip) {
    // T{} makes an enum zero whether or not it names that value, so ESpellStonePosition goes
    // through as 0 and not as its None of -1.
    ExpectRoundTrips<bool, float, int32_t, std::string, Vec3, SyncPosInt, EPlayerType, EPositionState, EShieldType,
                     ESpellStonePosition, EStateType, EUnitState, EUnitStatusEffectState, FieldType>();
}

}  // namespace
}  // namespace duelgate::test
