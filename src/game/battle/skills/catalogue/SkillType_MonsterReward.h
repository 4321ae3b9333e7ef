#pragma once

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/FieldType.h"
#include "game/battle/units/SyncPos.h"

namespace duelgate {

struct AttackInfo;
class PlayerInfo;

/// A boss's reward. The server sums the damage that each side deals to the boss, and every client shows the share; when
/// the boss dies completely, the side that dealt more gets the row's cost or card. On equal totals a cost is halved
/// between the sides and a card goes to both, north first.
class SkillType_MonsterReward final : public SkillComponent {
public:
    NAMED_MEMBER_ENUM(ERewardType, Cost, Card);

    /// How long the reward flies from the boss before it arrives.
    static constexpr float kRewardDelaySeconds = 2.5f;
    /// When the card's arrival shows on the taker's client, just before the server adds it.
    static constexpr float kCardArrivalSeconds = 2.45f;

    void RegistEvent() override;

    /// The damage and the death, on the unit's action events.
    void RegistActionEvent() override;
    void Initialize() override;
    void DataSetting(const DataTexts& data) override;
    Routine ActiveSkill(std::string targetName) override;

    /// The boss share of north: 0.5 while nobody has dealt damage.
    float NorthShare() const;

    void AddNextCard(const Ref<PlayerInfo>& pi) const;

    /// Client: shows the share of the totals as they stand on the damage-share bar.
    void ClientUpdateBossHpBar();

    Synced<int32_t> northFieldTotalDmg{this, &SkillType_MonsterReward::ClientChangeNorthFieldTotalDmg};
    Synced<int32_t> southFieldTotalDmg{this, &SkillType_MonsterReward::ClientChangeSouthFieldTotalDmg};

    CLIENT_CALL(RpcTakeGold, const SyncPosInt& compressedPos, FieldType takerFieldType, int32_t reward, bool isDraw);
    CLIENT_CALL(RpcTakeCard, const SyncPosInt& compressedPos, FieldType takerFieldType, const std::string& cardKey,
                int32_t cardCount, bool isDraw);

    ERewardType rewardType = ERewardType::Cost;
    int costAmount = 0;  ///< Tenths of a point.
    std::string cardKey;
    int cardCount = 0;
    int monsterLv = 1;

private:
    void OnAttacked(const AttackInfo& info);
    void OnDie(Ref<Unit> unit, bool isCompleteDie);
    Routine ActivatingSkill(Ref<Unit> unit, bool isCompleteDie);

    void ClientChangeNorthFieldTotalDmg(int32_t total);
    void ClientChangeSouthFieldTotalDmg(int32_t total);
    /// The reward flies from the boss's head.
    Vec3 RewardStart(const SyncPosInt& compressedPos) const;
    Routine ClientTakeCard(SyncPosInt compressedPos, FieldType takerFieldType, std::string key, int32_t count,
                           bool isDraw);
};

}  // namespace duelgate
