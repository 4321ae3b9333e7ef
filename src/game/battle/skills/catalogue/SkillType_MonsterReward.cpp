/*
 * Turns the damage dealt to a boss into a reward for the side that earned it. DataSetting reads
 * the reward from the row; on the server each hit then feeds one of two synced totals, whose
 * change handlers redraw the share bar on clients. OnDie stores north's share on the turn driver
 * and starts ActivatingSkill, which compares the totals, pays through PlayerInfo or the deck, and
 * sends the client calls that show the result. Payment and particles run on separate timers with
 * the same delay, so the reward lands on screen about when it is paid.
 */
#include "game/battle/skills/catalogue/SkillType_MonsterReward.h"

#include <algorithm>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Unit.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/replication/Replication.h"

namespace duelgate {

REGISTER_COMPONENT(SkillType_MonsterReward);

void SkillType_MonsterReward::RegistEvent() {
    if (!BeginRegistEvent()) return;
    RegistActionEvent();
}

void SkillType_MonsterReward::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    // AddOnce matters here: a second subscription of OnAttacked would count each hit twice.
    AddOnce(refUnit->unitActionEvents.OnAttacked, this, &SkillType_MonsterReward::OnAttacked);
    AddOnce(refUnit->unitActionEvents.OnUnitDie, this, &SkillType_MonsterReward::OnDie);
}

void SkillType_MonsterReward::Initialize() {
    northFieldTotalDmg = 0;
    southFieldTotalDmg = 0;
}

void SkillType_MonsterReward::DataSetting(const DataTexts& data) {
    const int type = SkillHelper::StringParseToInt(*this, data[7], 0);
    rewardType = static_cast<ERewardType>(type);
    switch (rewardType) {
        // The row gives whole points and costAmount holds tenths, so a row value of 3 becomes 30.
        case ERewardType::Cost: costAmount = SkillHelper::StringParseToInt(*this, data[0], 1) * 10; break;
        case ERewardType::Card:
            cardKey = data[0].value_or("");
            cardCount = SkillHelper::StringParseToInt(*this, data[1], 1);
            break;
        default: Log::Error("{0} : {1}, ERewardType({2}) is not implemented.", ClassName(), "DataSetting", type); break;
    }
}

Routine SkillType_MonsterReward::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

void SkillType_MonsterReward::OnAttacked(const AttackInfo& info) {
    if (!IsServer()) return;
    // A hit below 0 is no hit (weakness can outweigh the damage); it must not lower a side's share.
    const int dmg = std::max(0, info.dmg);
    if (info.ownerField == FieldType::NORTH) {
        northFieldTotalDmg += dmg;
    } else {
        southFieldTotalDmg += dmg;
    }
}

void SkillType_MonsterReward::OnDie(Ref<Unit> unit, bool isCompleteDie) {
    if (!IsServer()) return;
    // The share is stored for an incomplete death too, because isCompleteDie is tested only later,
    // in ActivatingSkill.
    if (const Ref<GameTurnBase> driver = GameTurnBase::Instance()) driver->fallenBossNorthShare = NorthShare();
    StartRoutine(ActivatingSkill(unit, isCompleteDie));
}

Routine SkillType_MonsterReward::ActivatingSkill(Ref<Unit> unit, bool isCompleteDie) {
    // AddNextCard gives the reward card this level; a missing unit or a level below 1 counts as 1.
    monsterLv = std::max<int>(1, unit ? unit->level.Get() : 1);
    // Taken before the first wait, since the card branch for a draw still sends this position
    // after waiting, when the boss may be gone.
    const SyncPosInt position(Position(), false);
    const int north = northFieldTotalDmg, south = southFieldTotalDmg;

    if (!isCompleteDie || (unit && unit->nowHp > 0)) {
        for (const Ref<PlayerInfo>& pi : PlayerInfo::GetPlayerInfos()) {
            // NONE is no player's side, so RpcTakeGold takes its early branch: the destroy effect
            // with false, and no particle.
            if (pi) CallRpcTakeGold(position, FieldType::NONE, 0, false);
        }
        co_return;
    }

    // Two totals of 0 also land here, so a boss that dies without counted damage pays out as a
    // draw.
    if (north == south) {
        if (rewardType == ERewardType::Cost) {
            // costAmount is a multiple of 10, so the halving loses nothing: 30 tenths give 15 to
            // each side, which is 1.5 points.
            const int half = costAmount / 2;
            for (const Ref<PlayerInfo>& pi : PlayerInfo::GetPlayerInfos()) {
                if (!pi) continue;
                pi->ServerRegistGiveCost(half, kRewardDelaySeconds);
                CallRpcTakeGold(position, pi->fieldType, half, true);
            }
            co_await NextFrame();
        } else if (rewardType == ERewardType::Card) {
            for (const Ref<PlayerInfo>& pi : PlayerInfo::GetPlayerInfos()) {
                if (!pi) continue;
                // Sent with isDraw false although this is a draw: each call names its own taker,
                // and ClientTakeCard would skip the card UI if the flag were true.
                CallRpcTakeCard(position, pi->fieldType, cardKey, cardCount, false);
                // The wait is inside the loop, so the first player's card is added after 2.5
                // seconds and the second player's after 5.
                co_await Seconds(kRewardDelaySeconds);
                AddNextCard(pi);
            }
        }
        co_return;
    }

    const FieldType winner = south > north ? FieldType::SOUTH : FieldType::NORTH;
    Ref<PlayerInfo> pi;
    // The side's state may be missing even where the look-up answers true.
    if (!PlayerInfo::TryGetPlayerInfo(winner, pi) || !pi) co_return;
    if (rewardType == ERewardType::Cost) {
        // Only an outright win raises this quest counter; the draw branch above leaves it alone.
        ++pi->userQuestData.WinBossRoundCount;
        // The cost is registered at once and carries its own delay, while the card branch below
        // has to wait here before it adds the card.
        pi->ServerRegistGiveCost(costAmount, kRewardDelaySeconds);
        CallRpcTakeGold(position, winner, costAmount, false);
        co_await NextFrame();
    } else if (rewardType == ERewardType::Card) {
        ++pi->userQuestData.WinBossRoundCount;
        CallRpcTakeCard(position, winner, cardKey, cardCount, false);
        co_await Seconds(kRewardDelaySeconds);
        AddNextCard(pi);
    }
}

void SkillType_MonsterReward::AddNextCard(const Ref<PlayerInfo>& pi) const {
    if (!IsServer() || !pi || !pi->Deck()) return;
    const auto result = pi->Deck()->AddNextCard(DeckInCardData(cardKey, monsterLv), false);
    // The synced count follows the deck only when the card really went into it; any other result
    // leaves the count as it was.
    if (result == DeckBase::AddNextCardResult::AddDeck) pi->deckCardCount = pi->deckCardCount + 1;
}

float SkillType_MonsterReward::NorthShare() const {
    const int north = northFieldTotalDmg, south = southFieldTotalDmg;
    // The early returns keep the division away from a zero sum. With 300 from north and 100 from
    // south the result is 0.75.
    if (north <= 0 && south <= 0) return 0.5f;
    if (north <= 0) return 0;
    if (south <= 0) return 1;
    return static_cast<float>(north) / static_cast<float>(north + south);
}

void SkillType_MonsterReward::ClientChangeNorthFieldTotalDmg(int32_t total) {
    // The total has to be stored before the redraw, because NorthShare reads the fields and not
    // the argument.
    northFieldTotalDmg = total;
    ClientUpdateBossHpBar();
}

void SkillType_MonsterReward::ClientChangeSouthFieldTotalDmg(int32_t total) {
    southFieldTotalDmg = total;
    ClientUpdateBossHpBar();
}

void SkillType_MonsterReward::ClientUpdateBossHpBar() {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (ui && ui->BossHpBar()) ui->BossHpBar()->SetPerc(NorthShare());
}

Vec3 SkillType_MonsterReward::RewardStart(const SyncPosInt& compressedPos) const {
    // Without a bound unit the height counts as 0 and the reward starts at the boss's position
    // itself.
    return compressedPos.ToVector() + Vec3(0, refUnit ? refUnit->unitHeight : 0, 0);
}

void SkillType_MonsterReward::RpcTakeGold(const SyncPosInt& compressedPos, FieldType takerFieldType, int32_t reward,
                                          bool isDraw) {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (!ui) return;
    if (!isDraw && takerFieldType != PlayerInfo::GetMyFieldType()) {
        ui->ShowDestroyBossFx(false);
        return;
    }
    ui->ShowDestroyBossFx(true);
    ui->ShowTakeCostParticle(reward, RewardStart(compressedPos), kRewardDelaySeconds);
}

void SkillType_MonsterReward::RpcTakeCard(const SyncPosInt& compressedPos, FieldType takerFieldType,
                                          const std::string& key, int32_t count, bool isDraw) {
    if (!Replication::IsClientActive()) return;
    StartRoutine(ClientTakeCard(compressedPos, takerFieldType, key, count, isDraw));
}

// The parameters are taken by value because the routine outlives the client call that starts it;
// references would dangle after the wait.
Routine SkillType_MonsterReward::ClientTakeCard(SyncPosInt compressedPos, FieldType takerFieldType, std::string key,
                                                int32_t count, bool isDraw) {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (!ui) co_return;
    const bool isTaker = takerFieldType == PlayerInfo::GetMyFieldType();
    if (!isDraw && !isTaker) {
        ui->ShowDestroyBossFx(false);
        co_return;
    }
    ui->ShowDestroyBossFx(true);
    ui->ShowTakeCardParticle(std::move(key), count, RewardStart(compressedPos), kRewardDelaySeconds);
    if (isDraw) co_return;
    co_await Seconds(kCardArrivalSeconds);
    // The manager is looked up again because the match UI may have closed during the wait.
    if (const auto current = UIManagerBase::GetManager<UIManager_InGame>()) current->ShowTakeCardUI();
}

}  // namespace duelgate
