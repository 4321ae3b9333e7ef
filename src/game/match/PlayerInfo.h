#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/units/FieldType.h"
#include "game/battle/units/SyncPos.h"
#include "game/core/GameSetting.h"
#include "game/lobby/data/CS_Reward.h"
#include "game/lobby/data/UserQuestData.h"
#include "game/match/DeckBase.h"
#include "game/match/IngameUserInfoData.h"
#include "game/match/ai/NormalGameAIDataRecorder.h"
#include "platform/replication/Replicated.h"
#include "platform/routine/Event.h"

namespace duelgate {

class NetConnection;
class PlayerField;

/// The replicated state of one side: who plays it, its deck and hand, its cost and income in tenths of a point, the
/// refunds owed to it by turn, its unit limit, its flags and its surrender. Two per match scene, one for each side.
class PlayerInfo : public Replicated {
public:
    using OnAddedInt = Event<int(int value)>;
    using OnChangeCost = Event<void()>;
    using OnGameEnd = Event<void()>;

    /// A pending gift of cost.
    struct GiveCostInfo {
        int giveCost = 0;  ///< Tenths.
        float delay = 0;   ///< Seconds left.
    };

    static constexpr float kNeverSurrendered = std::numeric_limits<float>::max();

    void Describe(Fields& fields) override;

    // Look-ups, on server and clients

    /// NORTH or SOUTH, else none.
    static Ref<PlayerInfo> GetPlayerInfo(FieldType fieldType);
    static bool TryGetPlayerInfo(FieldType fieldType, Ref<PlayerInfo>& playerInfo);

    /// North first, then south.
    static std::vector<Ref<PlayerInfo>> GetPlayerInfos();
    static Ref<PlayerInfo> GetPlayerInfoToId(const std::string& id);

    /// The side whose id is the signed-in user's; SOUTH when none is.
    static FieldType GetMyFieldType();
    static Ref<PlayerInfo> GetMyPlayerInfoAtClient();

    /// Empties the caches, with the match root.
    static void Release();

    static bool IsCanLock(FieldType fieldType);
    static int GetRemainLockCount(FieldType fieldType);
    static bool IsBothConnected();
    static bool IsWaveEnd();
    static bool IsMonsterTurnEnd();
    static bool IsBothStandbyEnd();
    static void SetBothStandbyEnd(bool standbyEnd);

    bool CompareFieldType(FieldType type) const { return fieldType == type; }

    EIngameDeckType DeckType() const { return deckType; }
    std::shared_ptr<DeckBase> Deck() const { return deck; }
    Ref<PlayerField> Field() const { return field; }
    const std::vector<std::string>& EmoticonSlots() const { return emoticonSlots; }
    int OriginMaxAllocateUnitCount() const { return originMaxAllocateUnitCount; }
    int HaveCost() const { return haveCost; }

    /// Stores the held cost, then raises `onChangeCost`.
    void SetHaveCost(int cost);

    bool IsStandbyEnd() const { return isStandbyEnd; }
    void SetStandbyEnd(bool standbyEnd) { isStandbyEnd = standbyEnd; }
    bool IsIntroEnd() const { return isIntroEnd || !isConnected; }
    void SetIntroEnd(bool introEnd) { isIntroEnd = introEnd; }
    bool isClientReady() const;
    bool isNotHaveAnyCards() const;
    bool IsDataSet() const { return playerData != nullptr; }
    /// Whether the reward records have arrived; they may have arrived empty.
    bool IsRewardDatasSet() const { return rewardDatas.has_value(); }
    const std::vector<CS_Reward::RewardData>& RewardDatas() const {
        static const std::vector<CS_Reward::RewardData> none;
        return rewardDatas ? *rewardDatas : none;
    }
    bool IsSurrender() const { return isSurrender; }
    float SurrenderTime() const { return surrenderTime; }

    // Server

    /// Income and the unit limit's raise at a standby's start.
    void GiveTurnResources();
    void ServerChangeMaxAllocateUnitCount(int maxCount);
    void ServerAddMaxAllocateUnitCount(int add);
    void ServerRegistGiveCost(int cost, float delay);
    void AddServerIncomeByTurn(int startTurn, int characterCost);
    void SetServerIncomeByTurn(int turn, int amount);
    int GetServerIncomeByTurn(int turn) const;
    void SyncIncomeByTurn(int startTurn, int count);
    int GetRemainAllocateUnitCount() const;

    /// Ignored once the side has surrendered.
    void Surrender();
    void SkipTutorial();
    void StandbyEnd() { isStandbyEnd = true; }

    /// Sets up a human side, or with the recorded play of the computer opponent.
    void SetInGamePlayerData(EIngameDeckType type, IngameUserInfoData profile, const std::vector<DeckData>& deckDatas,
                             const std::vector<std::string>& slots);
    void SetInGamePlayerData(EIngameDeckType type, IngameUserInfoData profile,
                             const NormalGameAIDataRecorder::PlayerData& aiData);
    void SyncSetRewardDatas(const std::vector<CS_Reward::RewardData>& rewards);
    bool ContainEmoticon(const std::string& emoticonId) const;

    /// Tells every client the side's deck kind, the match rules, the profile and the emoticons (`RpcSetPlayerData`).
    void SendPlayerData();

    /// Whether this is the side of the signed-in user.
    bool IsMine() const;

    // Client

    void AddClientIncomeByTurn(int startTurn, int characterCost);
    void SetClientIncomeByTurn(int turn, int amount);
    int GetClientIncomeByTurn(int turn) const;
    void CopyServerToClientIncomeByTurn(int startTurn, int count);
    void UpdateAllocateUnitCount();
    void ClientPlayerReady() { isClientCreatedPlayer = true; }
    void SetEmoticonSlots(const std::vector<std::string>& slots);

    // Synchronised, in this order.

    Synced<int32_t> deckCardCount{this, &PlayerInfo::ChangHookCardCount};
    Synced<std::string> id{this};
    Synced<FieldType> fieldType{this, FieldType::NONE};
    Synced<int32_t> originMaxAllocateUnitCount{this, &PlayerInfo::ClientChangeOriginMaxAllocateUnitCount};
    Synced<int32_t> MaxAllocateUnitCount{this, &PlayerInfo::ClientChangeMaxAllocateUnitCount};
    Synced<bool> isIntroEnd{this};
    Synced<int32_t> haveCost{this, &PlayerInfo::ChangeHaveCost};
    Synced<int32_t> income{this, &PlayerInfo::ChangeIncome};

    CLIENT_CALL(RpcSetRewardDatas, const std::vector<CS_Reward::RewardData>& datas);
    CLIENT_CALL(RpcSetPlayerData, EIngameDeckType type, const GameSettingData& gameSettingData,
                const IngameUserInfoData& profile, const std::vector<std::string>& playerEmoticonSlots);
    CLIENT_CALL(RpcSyncIncomeByTurn, int32_t startTurn, const std::vector<int32_t>& incomeByTurn);
    CLIENT_CALL(RpcUpdateHaveCostUi);
    CLIENT_CALL(RpcShowIncomeUI, const SyncPosInt& compressedWorldPos, int32_t amount);
    CLIENT_CALL(RpcShowEmoticon, const std::string& emoticonId);
    CLIENT_CALL(RpcSurrenderFlag);

    Ref<NetConnection> playerNetConn;  ///< On the server; none for the computer opponent.
    std::shared_ptr<IngameUserInfoData> playerData;
    UserQuestData userQuestData;
    float avgCardLv = 1;
    OnAddedInt onAddedMaxAllocate;
    OnChangeCost onChangeCost;
    OnGameEnd onGameEnd;
    bool isConnected = false;
    bool isClientCreatedPlayer = false;

protected:
    void ChangHookCardCount(int32_t count);
    void ClientChangeOriginMaxAllocateUnitCount(int32_t count);
    void ClientChangeMaxAllocateUnitCount(int32_t count);
    void ChangeHaveCost(int32_t cost);
    void ChangeIncome(int32_t amount);

private:
    Routine ServerGiveCostChecking();
    Routine LateGameEnd(float delay);
    void SetUpSide(EIngameDeckType type, IngameUserInfoData profile);
    void InitDeckFromList(const std::vector<DeckData>& deckDatas, bool isNormalRoot);

    EIngameDeckType deckType = EIngameDeckType::Player;
    std::shared_ptr<DeckBase> deck;
    Ref<PlayerField> field;
    std::optional<std::vector<CS_Reward::RewardData>> rewardDatas;
    std::vector<GiveCostInfo> waitGiveCosts;
    RoutineHandle serverGiveCostCheckingEtor;
    bool isStandbyEnd = false;
    int preHaveCost = 0;
    std::map<int, int> serverIncomeByTurn;
    std::map<int, int> clientIncomeByTurn;
    std::vector<std::string> emoticonSlots;
    bool isSurrender = false;
    float surrenderTime = kNeverSurrendered;
};

}  // namespace duelgate
