/*
 * Keeps what one side owns in a match: its money, income, unit limit, deck, profile and emoticons.
 * Static look-ups find the north, the south and the local user's object and keep them in a cache
 * shared by the whole process, on which most other methods rest. The server's part changes the
 * amounts and sends them by client calls; the client's part stores what arrives and redraws the
 * interface, mostly for the own side alone. Set-up comes first, since SendPlayerData sends the
 * deck type, profile and emoticons that SetInGamePlayerData stored. Money and income count in
 * tenths of a cost point.
 */
#include "game/match/PlayerInfo.h"

#include <algorithm>

#include "game/app/EventTrackingHelper.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/GameSetting.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/ai/AIPlayerDeck.h"
#include "game/ui/match/InGameUI_IncomeEffect.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/InGameUI_SurrenderFlag.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/replication/NetConnection.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

// Filled on demand by the look-ups and emptied by Release. An entry that is still empty is
// searched again at the next look-up, so asking before the sides exist does not fix a wrong
// answer.
struct SideCaches {
    Ref<PlayerInfo> myPlayerInfo;
    Ref<PlayerInfo> southPlayerInfo;
    Ref<PlayerInfo> northPlayerInfo;
};

SideCaches caches;

/// The unit limit rises on the even turns up to this one, while the base limit is at most the ceiling.
constexpr int kLastLimitRaiseTurn = 14;
// Compared with the base limit before the raise: a limit of 9 still becomes 10, and 10 stays.
constexpr int kLimitRaiseCeiling = 9;
constexpr float kSurrenderGameEndDelaySeconds = 1.5f;
constexpr float kSkipTutorialGameEndDelaySeconds = 0.1f;
constexpr std::string_view kNoNicknameText = "00028";
constexpr float kLockEffectDelaySeconds = 0.5f;

/// The battle map's side states, in scene order; the scene's own where there is no map.
std::vector<Ref<PlayerInfo>> SideStates() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (const IngameMapGroup* map = root ? root->ingameMapGroup.Get() : nullptr) return map->PlayerInfos();
    return Scenes::FindAllActive<PlayerInfo>();
}

// Gives the first match in the order of SideStates, or an empty reference when the side has no
// object yet.
Ref<PlayerInfo> FirstOfSide(FieldType side) {
    for (const Ref<PlayerInfo> each : SideStates()) {
        if (each && each->fieldType == side) return each;
    }
    return {};
}

/// The refund ratio of the rules: the number of turns over which an unkept character's cost comes back.
int RefundTurns() {
    const Ref<GameSetting> setting = GameSetting::GetGameSetting();
    // The ratio is cut to a whole number of turns. Without settings it is 0, which AddIncomeByTurn
    // takes as no refund at all.
    return setting ? static_cast<int>(setting->IncomeCostRatio) : 0;
}

// Spreads a character's cost over the coming turns, in tenths. A cost of 5 over 2 turns from turn
// 4 on adds 5 * 10 / 2 = 25 to turn 4 and 25 to turn 5. It adds to what the table holds, so the
// refunds of several characters pile up on the same turn.
void AddIncomeByTurn(std::map<int, int>& table, int startTurn, int characterCost) {
    const int turns = RefundTurns();
    // Must stay ahead of the division below, which a ratio of 0 would break.
    if (turns < 1) return;
    const int share = characterCost * 10 / turns;
    for (int index = 0; index < turns; ++index) table[startTurn + index] += share;
}

int IncomeOf(const std::map<int, int>& table, int turn) {
    // Uses find, not the index operator, so that asking for a turn does not create an entry. A
    // turn without one yields 0.
    const auto found = table.find(turn);
    return found == table.end() ? 0 : found->second;
}

/// The side's locked units: its characters that are not buildings and are locked in standby or battle, or lie dead
/// locked.
int LockedUnitCount(FieldType side) {
    return Character::GetAllocateCharacterCount(side);
}

}  // namespace

void PlayerInfo::Describe(Fields& fields) {
    fields.Optional("fieldType", fieldType);
    fields.Optional("field", field);
}

// Look-ups

Ref<PlayerInfo> PlayerInfo::GetPlayerInfo(FieldType side) {
    // Both entries are filled whichever side is asked for. A side other than north or south gets
    // an empty reference.
    if (!caches.northPlayerInfo) caches.northPlayerInfo = FirstOfSide(FieldType::NORTH);
    if (!caches.southPlayerInfo) caches.southPlayerInfo = FirstOfSide(FieldType::SOUTH);
    if (side == FieldType::SOUTH) return caches.southPlayerInfo;
    if (side == FieldType::NORTH) return caches.northPlayerInfo;
    return {};
}

// The result tells that `side` is north or south, not that an object was found: `playerInfo` can
// be empty although true is returned. Unlike GetPlayerInfo it searches for the requested side
// only.
bool PlayerInfo::TryGetPlayerInfo(FieldType side, Ref<PlayerInfo>& playerInfo) {
    if (side == FieldType::SOUTH) {
        if (!caches.southPlayerInfo) caches.southPlayerInfo = FirstOfSide(FieldType::SOUTH);
        playerInfo = caches.southPlayerInfo;
        return true;
    }
    if (side == FieldType::NORTH) {
        if (!caches.northPlayerInfo) caches.northPlayerInfo = FirstOfSide(FieldType::NORTH);
        playerInfo = caches.northPlayerInfo;
        return true;
    }
    playerInfo = nullptr;
    return false;
}

// North first, then south. Either may be empty, so those who walk through the list test each
// entry.
std::vector<Ref<PlayerInfo>> PlayerInfo::GetPlayerInfos() {
    return {GetPlayerInfo(FieldType::NORTH), GetPlayerInfo(FieldType::SOUTH)};
}

Ref<PlayerInfo> PlayerInfo::GetPlayerInfoToId(const std::string& userId) {
    for (const Ref<PlayerInfo> each : GetPlayerInfos()) {
        if (each && each->id.Get() == userId) return each;
    }
    return {};
}

// Finds the side whose id is the local user's. The id may not have arrived when this is first
// called; without a match the cache stays empty and the next call searches again.
Ref<PlayerInfo> PlayerInfo::GetMyPlayerInfoAtClient() {
    if (!caches.myPlayerInfo) {
        const std::string& myId = UserInfo::Instance().Id;
        for (const Ref<PlayerInfo> each : SideStates()) {
            if (each && each->id.Get() == myId) caches.myPlayerInfo = each;
        }
    }
    return caches.myPlayerInfo;
}

FieldType PlayerInfo::GetMyFieldType() {
    const Ref<PlayerInfo> mine = GetMyPlayerInfoAtClient();
    // South is the answer while the own side is unknown, so until then IsMine holds for the south
    // object.
    return mine ? mine->fieldType.Get() : FieldType::SOUTH;
}

void PlayerInfo::Release() {
    // Drops all three references at once, so that the next look-up searches the current scene
    // instead of returning a side of the match before.
    caches = {};
}

bool PlayerInfo::IsCanLock(FieldType side) {
    const Ref<PlayerInfo> info = GetPlayerInfo(side);
    // Strictly below the limit, as the question is whether one more fits: with a limit of 5, 4
    // locked units allow another and 5 do not.
    return info && LockedUnitCount(side) < info->MaxAllocateUnitCount;
}

// Not clamped, unlike GetRemainAllocateUnitCount: with a limit of 4 and 5 locked units this gives
// -1 and the other 0. A missing side gives 0.
int PlayerInfo::GetRemainLockCount(FieldType side) {
    const Ref<PlayerInfo> info = GetPlayerInfo(side);
    return info ? info->MaxAllocateUnitCount - LockedUnitCount(side) : 0;
}

int PlayerInfo::GetRemainAllocateUnitCount() const {
    return std::max(0, MaxAllocateUnitCount - LockedUnitCount(fieldType));
}

bool PlayerInfo::IsBothConnected() {
    const Ref<PlayerInfo> north = GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = GetPlayerInfo(FieldType::SOUTH);
    return north && south && north->isConnected && south->isConnected;
}

// Only connected sides are waited for, so a player who has dropped out does not hold up the
// standby. With north connected and south gone, north's flag decides alone; with neither
// connected, south's does.
bool PlayerInfo::IsBothStandbyEnd() {
    const Ref<PlayerInfo> north = GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = GetPlayerInfo(FieldType::SOUTH);
    const bool northConnected = north && north->isConnected;
    const bool southConnected = south && south->isConnected;
    if (northConnected && southConnected) return north->IsStandbyEnd() && south->IsStandbyEnd();
    if (northConnected) return north->IsStandbyEnd();
    return south && south->IsStandbyEnd();
}

void PlayerInfo::SetBothStandbyEnd(bool standbyEnd) {
    for (const Ref<PlayerInfo> each : GetPlayerInfos()) {
        if (each) each->SetStandbyEnd(standbyEnd);
    }
}

bool PlayerInfo::IsWaveEnd() {
    return !Unit::IsExistPositionStateUnit(EPositionState::Battle, false, false);
}

// The monster turn ends in one of two ways: no unit is left in battle and the server has no spawn
// of sub-characters waiting, or no unit of FieldType::NONE is on the field. While a spawn is
// pending, only the second can end it.
bool PlayerInfo::IsMonsterTurnEnd() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const bool spawnPending = root && root->IsServerSpawnWaitSubChars();
    if (IsWaveEnd() && !spawnPending) return true;
    return !Unit::IsExistFieldUnit(FieldType::NONE);
}

// State of the side

void PlayerInfo::SetHaveCost(int cost) {
    haveCost = cost;
    if (onChangeCost) onChangeCost.Raise();
}

// The connection is tested for presence before it is asked for its state. The deck is part of the
// condition because a side whose deck could not be created has nothing to play with.
bool PlayerInfo::isClientReady() const {
    return playerNetConn && playerNetConn->IsReady() && isClientCreatedPlayer && deck;
}

bool PlayerInfo::isNotHaveAnyCards() const {
    // A side without a deck object counts as having an empty hand, so the card count alone decides
    // then.
    return deckCardCount < 1 && (!deck || deck->HandCardsCount() < 1);
}

// Server

void PlayerInfo::GiveTurnResources() {
    const Ref<GameSetting> setting = GameSetting::GetGameSetting();
    // An income of 0 is taken as not set yet and filled from the settings, times ten to get
    // tenths. An income that is already set is left alone.
    if (income == 0 && setting) income = setting->IncreaseCost * 10;
    const int nowTurn = GameTurnBase::NowTurn();
    SetHaveCost(income + haveCost + GetServerIncomeByTurn(nowTurn));
    // The raise turns are 2, 4 and so on up to 14. From a base of 4, turns 2 to 12 bring it to 10,
    // and turn 14 adds nothing since 10 is above the ceiling.
    const bool isRaiseTurn = nowTurn >= 2 && nowTurn <= kLastLimitRaiseTurn && nowTurn % 2 == 0;
    if (originMaxAllocateUnitCount <= kLimitRaiseCeiling && isRaiseTurn) ServerAddMaxAllocateUnitCount(1);
}

// Keeps the base limit apart from the one in force, which listeners derive from the base. Starting
// from the limit in force would count their bonus again at each raise: with a base of 5 and a
// bonus of 1, adding 1 must give 7, not 8.
void PlayerInfo::ServerChangeMaxAllocateUnitCount(int maxCount) {
    originMaxAllocateUnitCount = maxCount;
    MaxAllocateUnitCount = onAddedMaxAllocate ? onAddedMaxAllocate.Raise(maxCount) : maxCount;
}

void PlayerInfo::ServerAddMaxAllocateUnitCount(int add) {
    ServerChangeMaxAllocateUnitCount(originMaxAllocateUnitCount + add);
}

// Queues a payment in tenths of a cost point. One routine serves the whole queue; a second one
// running beside it would count every delay down twice per frame.
void PlayerInfo::ServerRegistGiveCost(int cost, float delay) {
    waitGiveCosts.push_back({cost, delay});
    if (!serverGiveCostCheckingEtor.IsRunning()) serverGiveCostCheckingEtor = StartRoutine(ServerGiveCostChecking());
}

Routine PlayerInfo::ServerGiveCostChecking() {
    if (waitGiveCosts.empty()) co_return;
    // Even a payment without delay therefore arrives in the next frame at the earliest, not within
    // the call that registered it.
    co_await NextFrame();
    while (true) {
        std::vector<size_t> due;
        for (size_t index = 0; index < waitGiveCosts.size(); ++index) {
            GiveCostInfo& gift = waitGiveCosts[index];
            // A delay that runs out in this pass is paid in the next one: 0.05 with frames of 0.03
            // goes to 0.02, then to -0.01, and is due in the third pass.
            if (gift.delay > 0) {
                gift.delay -= Clock::Delta();
            } else {
                gift.delay = 0;
                due.push_back(index);
            }
        }
        // Goes from the back, so that an erase does not shift the indices still to come: with 0
        // and 2 due, 2 is removed first and 0 stays valid.
        for (auto index = due.rbegin(); index != due.rend(); ++index) {
            SetHaveCost(haveCost + waitGiveCosts[*index].giveCost);
            waitGiveCosts.erase(waitGiveCosts.begin() + static_cast<std::ptrdiff_t>(*index));
        }
        // The routine ends with an empty queue; the next ServerRegistGiveCost starts a new one.
        if (waitGiveCosts.empty()) co_return;
        co_await NextFrame();
    }
}

void PlayerInfo::AddServerIncomeByTurn(int startTurn, int characterCost) {
    AddIncomeByTurn(serverIncomeByTurn, startTurn, characterCost);
}

// Overwrites the turn's amount, refunds included, where AddServerIncomeByTurn adds to it.
void PlayerInfo::SetServerIncomeByTurn(int turn, int amount) {
    serverIncomeByTurn[turn] = amount;
}

int PlayerInfo::GetServerIncomeByTurn(int turn) const {
    return IncomeOf(serverIncomeByTurn, turn);
}

// Sends `count` consecutive turns from `startTurn` on. Turns without an entry go out as 0, so the
// receiver's older values for them are cleared too.
void PlayerInfo::SyncIncomeByTurn(int startTurn, int count) {
    if (!IsServer()) return;
    std::vector<int32_t> amounts;
    for (int index = 0; index < count; ++index) amounts.push_back(GetServerIncomeByTurn(startTurn + index));
    CallRpcSyncIncomeByTurn(startTurn, amounts);
}

void PlayerInfo::RpcSyncIncomeByTurn(int32_t startTurn, const std::vector<int32_t>& incomeByTurn) {
    for (size_t index = 0; index < incomeByTurn.size(); ++index) {
        // Assigns instead of adding, so receiving the same range twice does no harm. The client's
        // own table is untouched until CopyServerToClientIncomeByTurn runs.
        serverIncomeByTurn[startTurn + static_cast<int>(index)] = incomeByTurn[index];
    }
}

void PlayerInfo::Surrender() {
    // A second surrender would move the side's time past the other's, and so turn its loss into a win.
    if (isSurrender) return;
    surrenderTime = static_cast<float>(Clock::Now());
    isSurrender = true;
    Log::Info("#### Surrender({0})", surrenderTime);
    CallRpcSurrenderFlag();
    // The flag is sent at once and the end of the game raised only after the delay.
    StartRoutine(LateGameEnd(kSurrenderGameEndDelaySeconds));
}

Routine PlayerInfo::LateGameEnd(float delay) {
    co_await Seconds(delay);
    // Tested after the wait, so a listener that registers during the delay is still called.
    if (onGameEnd) onGameEnd.Raise();
}

// Works in the tutorial only. The north nexus is set to full and the south one to zero before the
// end is scheduled, so listeners to the game's end find that state. Without a map the end is
// raised all the same.
void PlayerInfo::SkipTutorial() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root || root->ManagerType() != EGameManagerType::InGameManager_Tutorial) return;
    if (const Ref<IngameMapGroup> map = root->ingameMapGroup) {
        if (const Ref<Nexus> north = map->GetPortal(FieldType::NORTH)) north->SetNexusHp(north->MaxHp(), false);
        if (const Ref<Nexus> south = map->GetPortal(FieldType::SOUTH)) south->SetNexusHp(0, false);
    }
    EventTrackingHelper::RecordIngameTutorialSkip();
    StartRoutine(LateGameEnd(kSkipTutorialGameEndDelaySeconds));
}

// Client

void PlayerInfo::AddClientIncomeByTurn(int startTurn, int characterCost) {
    AddIncomeByTurn(clientIncomeByTurn, startTurn, characterCost);
}

void PlayerInfo::SetClientIncomeByTurn(int turn, int amount) {
    clientIncomeByTurn[turn] = amount;
}

int PlayerInfo::GetClientIncomeByTurn(int turn) const {
    return IncomeOf(clientIncomeByTurn, turn);
}

// Replaces the client's amounts in the range by the server's last known ones. A turn that the
// server's table lacks becomes 0, which removes what the client had added for it by itself.
void PlayerInfo::CopyServerToClientIncomeByTurn(int startTurn, int count) {
    for (int turn = startTurn; turn < startTurn + count; ++turn) clientIncomeByTurn[turn] = GetServerIncomeByTurn(turn);
}

bool PlayerInfo::IsMine() const {
    return GetMyFieldType() == fieldType;
}

void PlayerInfo::UpdateAllocateUnitCount() {
    if (!IsMine()) return;
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    // The count is skipped while the interface is hidden; RpcUpdateHaveCostUi draws it again from
    // the stored values.
    if (ui && ui->IsActiveInHierarchy()) {
        ui->UpdateUnitCountText(Character::GetAllocateCharacterCount(fieldType), MaxAllocateUnitCount);
    }
}

void PlayerInfo::ChangHookCardCount(int32_t count) {
    deckCardCount = count;
    if (!IsMine()) return;
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>(); ui && ui->ResourceInfoUI()) {
        ui->ResourceInfoUI()->UpdateRemainCardCount(count);
    }
}

void PlayerInfo::ClientChangeOriginMaxAllocateUnitCount(int32_t count) {
    originMaxAllocateUnitCount = count;
    UpdateAllocateUnitCount();
}

void PlayerInfo::ClientChangeMaxAllocateUnitCount(int32_t count) {
    // Must come before the new limit is stored, as the effect shows the difference: from 5 to 6
    // gives 1, and a lowered limit gives a negative number. No effect appears on the first turn or
    // for an unchanged limit.
    if (IsMine() && GameTurnBase::NowTurn() > 1 && count != MaxAllocateUnitCount) {
        if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
            ui->ShowLockUIEffect(count - MaxAllocateUnitCount, kLockEffectDelaySeconds);
        }
    }
    MaxAllocateUnitCount = count;
    UpdateAllocateUnitCount();
}

void PlayerInfo::ChangeHaveCost(int32_t cost) {
    // The old amount has to be saved before it is overwritten: the cost text gets both, here and
    // later in RpcUpdateHaveCostUi.
    preHaveCost = haveCost;
    haveCost = cost;
    if (!IsMine()) return;
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) ui->UpdateCostText(cost, preHaveCost, true);
}

void PlayerInfo::ChangeIncome(int32_t amount) {
    income = amount;
    if (!IsMine()) return;
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) ui->UpdateIncomeText(amount);
}

// Redraws cost, unit count and income from the values already held, and changes none of them.
void PlayerInfo::RpcUpdateHaveCostUi() {
    if (!IsMine()) return;
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (!ui) return;
    ui->UpdateCostText(haveCost, preHaveCost, false);
    UpdateAllocateUnitCount();
    ui->UpdateIncomeText(income);
}

void PlayerInfo::RpcShowIncomeUI(const SyncPosInt& compressedWorldPos, int32_t amount) {
    if (!IsMine()) return;
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (!ui) return;
    Ref<InGameUI_IncomeEffect> text;
    if (!SpawnMaster::TrySpawnUI("IngameIncomeEffect", Vec3(0), text)) return;
    text->GetObject()->SetParent(ui->CostEffectLayer);
    text->GetObject()->SetLocalScale(1);
    // Turns tenths back into cost points for display: an amount of 25 shows as 2.5.
    text->SetData(compressedWorldPos.ToVector(), amount * 0.1f);
    text->Open();
}

void PlayerInfo::RpcSurrenderFlag() {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    // Runs for either side's surrender; IsMine tells the flag which of the two gave up.
    if (ui && ui->TopUI() && ui->TopUI()->SurrenderFlag()) ui->TopUI()->SurrenderFlag()->OpenSurrenderFlag(IsMine());
}

// Profile and set-up

void PlayerInfo::SetInGamePlayerData(EIngameDeckType type, IngameUserInfoData profile,
                                     const std::vector<DeckData>& deckDatas, const std::vector<std::string>& slots) {
    // Has to come first: it creates the profile that the lines below dereference and the deck that
    // InitDeckFromList fills.
    SetUpSide(type, std::move(profile));
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const bool isNormalRoot = root && root->IncludedManagerType(EGameManagerType::InGameManager);
    if (isNormalRoot) {
        // Recorded before InitDeckFromList, which adds the deck's cards only to a record that it
        // finds for this side.
        root->ingameRecordData.RecordPlayerId(fieldType, playerData->ID, playerData->Nickname,
                                              playerData->currentSeasonRankScore, playerData->mainCardNo);
        if (NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData()) {
            recorder->SetPlayerData(fieldType, *playerData, deckDatas);
        }
    }
    InitDeckFromList(deckDatas, isNormalRoot);
    // Appends to the slots already there, whereas SetEmoticonSlots replaces them.
    emoticonSlots.insert(emoticonSlots.end(), slots.begin(), slots.end());
}

void PlayerInfo::SetInGamePlayerData(EIngameDeckType type, IngameUserInfoData profile,
                                     const NormalGameAIDataRecorder::PlayerData& aiData) {
    // The same set-up from recorded data, which brings a hand as well as a deck. The order matters
    // here too: profile and deck first, then the deck's list, then the hand cards.
    SetUpSide(type, std::move(profile));
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const bool isNormalRoot = root && root->IncludedManagerType(EGameManagerType::InGameManager);
    if (root) {
        root->ingameRecordData.RecordPlayerId(fieldType, playerData->ID, playerData->Nickname,
                                              playerData->currentSeasonRankScore, playerData->mainCardNo);
    }
    if (NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData()) {
        recorder->SetPlayerData(fieldType, *playerData, aiData.datas);
    }
    InitDeckFromList(aiData.datas, isNormalRoot);
    // CreateDeck may have failed, which SetUpSide only logs; there is then nothing to put the hand
    // cards in.
    if (!deck) return;
    for (const NormalGameAIDataRecorder::AIHandCardData& entry : aiData.handCardDatas) {
        int level = 1;
        // The level is looked up by card key in the deck just filled. A card that the deck does
        // not know is played at level 1, whatever the failed look-up left in `level`.
        if (!deck->TryGetCardLevelByCardKey(entry.cardKey, level)) level = 1;
        deck->AddNextCard(DeckInCardData(entry.cardKey, level), false);
    }
    // Only a computer's deck takes the recorded data, and it gets a copy of its own, so it does
    // not depend on how long the caller's lives.
    if (const auto computer = std::dynamic_pointer_cast<AIPlayerDeck>(deck)) {
        computer->SetPlayerData(std::make_shared<NormalGameAIDataRecorder::PlayerData>(aiData));
    }
}

void PlayerInfo::SetUpSide(EIngameDeckType type, IngameUserInfoData profile) {
    // Logged before the profile is moved into `playerData` below, after which its strings could no
    // longer be relied on.
    Log::Info("PlayerInfo : SetInGamePlayerData, DeckType({0}), ID({1}), Nickname({2}) Field({3})", NameOf(type),
              profile.ID, profile.Nickname, NameOf(fieldType.Get()));
    deckType = type;
    // A failure does not stop the set-up: the profile is still stored, and later code tests `deck`
    // before using it.
    if (!DeckBase::CreateDeck(type, fieldType, deck)) {
        Log::Error("{0} : {1}, Can't create deck({2}, {3})", "PlayerInfo", "SetInGamePlayerData", NameOf(type),
                   NameOf(fieldType.Get()));
    }
    playerData = std::make_shared<IngameUserInfoData>(std::move(profile));
}

void PlayerInfo::InitDeckFromList(const std::vector<DeckData>& deckDatas, bool isNormalRoot) {
    int totalCount = 0;
    int levelSum = 0;
    int costSum = 0;
    for (const DeckData& entry : deckDatas) {
        totalCount += entry.cardCount;
        // Each entry weighs as much as its number of copies: 3 cards of level 2 and 1 of level 4
        // give 10 / 4, an average level of 2.5.
        levelSum += entry.cardCount * entry.level;
        costSum += entry.cardCount * StorageMaster::GetCardCost(entry.cardKey);
        if (isNormalRoot) {
            if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
                const auto record = root->ingameRecordData.playerDatas.find(fieldType);
                if (record != root->ingameRecordData.playerDatas.end()) record->second.deckDatas.push_back(entry);
            }
        }
    }
    // An empty list, or one with no copies, would divide by zero; both averages are 0 then.
    if (totalCount > 0) {
        avgCardLv = static_cast<float>(levelSum) / static_cast<float>(totalCount);
        userQuestData.AvgDeckCost = static_cast<float>(costSum / totalCount);
    } else {
        avgCardLv = 0;
        userQuestData.AvgDeckCost = 0;
    }
    if (deck) deck->InitDeck(deckDatas);
}

void PlayerInfo::SyncSetRewardDatas(const std::vector<CS_Reward::RewardData>& rewards) {
    rewardDatas = rewards;
    CallRpcSetRewardDatas(*rewardDatas);
}

void PlayerInfo::RpcSetRewardDatas(const std::vector<CS_Reward::RewardData>& datas) {
    // The server holds the list already, stored by SyncSetRewardDatas before the call went out.
    if (IsServer()) return;
    rewardDatas = datas;
}

void PlayerInfo::SendPlayerData() {
    const Ref<GameSetting> setting = GameSetting::GetGameSetting();
    // Missing settings or a missing profile go out as default objects, so the call is made in any
    // case.
    const GameSettingData settingData = setting && setting->data ? *setting->data : GameSettingData();
    CallRpcSetPlayerData(deckType, settingData, playerData ? *playerData : IngameUserInfoData(), emoticonSlots);
}

void PlayerInfo::RpcSetPlayerData(EIngameDeckType type, const GameSettingData& gameSettingData,
                                  const IngameUserInfoData& profile,
                                  const std::vector<std::string>& playerEmoticonSlots) {
    // The server's deck and profile come from SetInGamePlayerData and must not be replaced by
    // fresh ones here. On a client the deck is created from its type alone, since the call carries
    // no card list.
    if (!IsServer()) {
        Log::Info("Player : RpcSetPlayerData, DeckType({0}), ID({1}), Nickname({2})", NameOf(type), profile.ID,
                  profile.Nickname);
        deckType = type;
        playerData = std::make_shared<IngameUserInfoData>(profile);
        if (!DeckBase::CreateDeck(type, fieldType, deck)) {
            Log::Error("{0} : {1}, Can't create deck({2}, {3})", "PlayerInfo", "RpcSetPlayerData", NameOf(type),
                       NameOf(fieldType.Get()));
        }
        SetEmoticonSlots(playerEmoticonSlots);
        // Rules that the game could not hold are refused, so that no server can have the client loop without end.
        if (const std::string fault = gameSettingData.Fault(); !fault.empty()) {
            Log::Error("{0} : {1}, the match rules are refused: {2}.", "PlayerInfo", "RpcSetPlayerData", fault);
        } else if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
            root->IngameSetting().Initialize(std::make_shared<GameSettingData>(gameSettingData));
        }
    }
    // Outside the server test, so it applies there too. The substitute is written into the profile
    // itself, and later readers of the nickname see it as well.
    if (playerData && playerData->Nickname.empty()) playerData->Nickname = UIText(kNoNicknameText);
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>(); ui && playerData) {
        ui->SetPlayerNickName(IsMine(), playerData->Nickname);
    }
}

void PlayerInfo::SetEmoticonSlots(const std::vector<std::string>& slots) {
    emoticonSlots = slots;
}

bool PlayerInfo::ContainEmoticon(const std::string& emoticonId) const {
    return std::ranges::find(emoticonSlots, emoticonId) != emoticonSlots.end();
}

void PlayerInfo::RpcShowEmoticon(const std::string& emoticonId) {
    // Shown for both sides; IsMine tells the interface whose emoticon it is.
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) ui->ShowEmoticonUI(emoticonId, IsMine());
}

REGISTER_COMPONENT(PlayerInfo);

}  // namespace duelgate
