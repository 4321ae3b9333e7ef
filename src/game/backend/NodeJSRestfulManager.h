#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/backend/BackendCommand.h"
#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "game/net/PacketQueue.h"
#include "game/tutorial/ETutorialStep.h"
#include "platform/collections/OrderedMap.h"
#include "platform/http/HttpCall.h"
#include "platform/object/Component.h"
#include "platform/text/Json.h"

namespace duelgate {

class GameRecordData;
class IngameRecordData;
class NetworkManager;
struct MatchingInfo;
struct CardCostDicItem;
struct CurrentUserRankingDataResponse;
struct PlayerRecordDatasResponseItem;
struct ProcessedPlayerRecordData;
struct UserQuestData;

/// What an opening of a trophy asks for.
NAMED_ENUM(EOpenTrophyRequestType, OPEN_NEW_TROPHY, OPEN_SLOT_TROPHY_IMMEDIATE, OPEN_SLOT_TROPHY_IN_COOLTIME,
           OPEN_SLOT_TROPHY_COMP_COOLTIME);

/// The client of the backend's commands, which `NetworkManager::CommonRequester` makes, and which lives for the whole
/// run. Each command has a method, which sends it as `BackendCommand.h` shows; its reply comes back to the main thread
/// in a later fixed step. Not even a restart drops a reply that is on its way.
///
/// A request goes out enciphered, as {"packet": ...}, with the session token last. A failed exchange, an empty reply
/// and a refused token give the handler "ERR_NO_RESPONSE" or "ERR_INVALID_TOKEN", uncounted, and open the restart
/// pop-up: the count of a counted request stays raised until the restart. A purchase or an opening whose answer was
/// lost on the way goes again with its request id first, a few times, as `SecurePostRequest` says.
class NodeJSRestfulManager : public Component {
public:
    using Action = std::function<void()>;

    /// What the exchange of one request may take.
    static constexpr std::chrono::milliseconds kTimeout{10'000};

    NodeJSRestfulManager();
    ~NodeJSRestfulManager() override;

    /// How often a request of a command that `resendsOnLoss` goes again when its answer was lost, and the pause
    /// before the first time, which doubles each time: long enough for a backend to start again.
    static constexpr int kLostAnswerResends = 4;
    static constexpr std::chrono::milliseconds kFirstResendPause{1'000};

    /// Sends the request, with the session token set in it, and gives the handler its reply. A request whose answer
    /// is lost on the way, as a connection that was refused or broke off, goes again as it was up to `resends` times.
    void SecurePostRequest(const std::string& command, Json& request, TextCallback handler, bool isCount,
                           int resends = 0);

    /// Tells the backend of a failure of the program. Nothing comes back, and nothing of it is logged.
    void ReportException(const std::string& condition, const std::string& stackTrace);

    /// The base address of the commands, ending in "/".
    std::string IPAddr() const;

    static Ref<NetworkManager> networkManager();

    /// The requests whose replies have not come back yet. Those that came wait for the next fixed step.
    int PendingReplies() const { return static_cast<int>(exchanges.size()); }

    // The account, the terms, the device and the clock. "ID" is the signed-in player's, or the stored one's.

    void RequestGetValidUser(const std::string& ID);
    void RequestGetTermsAndConditionsState(const std::string& ID);
    void RequestSetTermsAndConditionsState(const std::string& ID);
    void UpdateDeviceToken(const std::string& ID, const std::string& DeviceToken);
    void RequestCurTime_UTC(const std::string& ID, bool isCount);
    void RequestGenerateCode(const std::string& ID, bool isCount);
    void RequestGetUserRanking(const std::string& ID, bool isCount);
    void RequestInitDirecting(const std::string& ID, bool isCount);
    void RequestInitUserQuest(const std::string& ID, bool isCount);
    void RequestGetUserID(const std::string& Nickname, bool isCount);
    void RequestSetUserAddTime(const std::string& ID, int AddSecond, bool isCount);

    // The player's state in bulk, and one player's record.

    void RequestLobbyPackedData(const std::string& ID);
    void RequestMainLobbyPackedData(const std::string& ID, int DeckIndex);
    void RequestUserInfoData(const std::string& ID, bool isCount);

    // The profile, the money and the options.

    void RequestIsExistNickname(const std::string& ID, const std::string& Nickname);
    void RequestSetUserNickname(const std::string& ID, const std::string& Nickname);
    void RequestSetUserMainCard(const std::string& ID, const std::string& CardNo);
    void RequestGetUserMainCard(const std::string& ID);
    void RequestSetWriteReviewFlag(const std::string& ID, bool isCount);
    /// The callback runs after the new balance is set.
    void RequestUserCash(const std::string& ID, bool useUfx, bool isCount, Action callback = {});
    /// Counted whatever `isCount` says.
    void RequestUserMagicInk(const std::string& ID, bool useUfx, bool isCount, Action callback = {});
    void RequestGetSearchableOption(const std::string& ID, bool flag);
    void RequestSetSearchableOption(const std::string& ID, bool Flag);
    void RequestGetPushOption(const std::string& ID, bool flag);
    void RequestSetPushOption(const std::string& ID, int PushType, bool Value, bool isCount);
    void RequestSetLanguageType(const std::string& ID, int LanguageType, bool isCount);
    // The caller's handler, which may be empty, gets the reply as it is.
    void RequestGetTutorialFlag(const std::string& ID, TextCallback callback, bool IsSub, bool isCount);
    void RequestSetTutorialFlag(const std::string& ID, int Flag, TextCallback callback, bool IsSub, bool isCount);

    // The game's data tables. A form with a callback gives it the reply as it is; the others fill `StorageMaster`.

    void Ingame_GetAllCharacterDataArray(bool isCount);
    void Ingame_GetAllCharacterDataArray(TextCallback callback, bool isCount);
    void Ingame_GetAllSkillDataArray(bool isCount);
    void Ingame_GetAllSkillDataArray(TextCallback callback, bool isCount);
    void Ingame_GetAllSpellDataArray2(bool isCount);
    void Ingame_GetAllSpellDataArray2(TextCallback callback, bool isCount);
    void Ingame_GetAllCardDataArray(bool isCount);
    void Ingame_GetAllCardDataArray(TextCallback callback, bool isCount);
    void Ingame_GetAllMonsterDataArray(bool isCount);
    void Ingame_GetAllMonsterDataArray(TextCallback callback, bool isCount);
    void Ingame_GetMonsterWaveDataArray(const std::string& settingName, bool isCount);
    void Ingame_GetMonsterWaveDataArray(const std::string& settingName, TextCallback callback, bool isCount);
    void Ingame_GetGameSettingData(const std::string& settingName, bool isCount);
    void Ingame_GetGameSettingData(const std::string& settingName, TextCallback callback, bool isCount);
    void Ingame_GetAllMultiplayGameData(const std::string& settingName, TextCallback callback, bool isCount);
    void Ingame_SetSpellData(const std::string& SpellKey, int Level, const std::string& JSONData, bool isCount);
    /// Withdrawn: it only logs.
    void Ingame_SetAIData(const std::string& AIKey, const std::string& Data, int MapSkinIndex,
                          const std::string& GameSettingName, const std::string& Description, bool isCount);

    // The cards, the lobby deck and the upgrades; the emoticons and their slots; the main cards of players.

    void RequestAllCardCollectionDataArray();
    void RequestCardInventoryArray(const std::string& ID, bool isCount);
    /// For the signed-in player, registers "DeckIndex" so that the reply replaces the lobby deck.
    void RequestUserDeck(const std::string& ID, int DeckIndex);
    void InsertCardToDeck(const std::string& ID, int DeckIndex, const std::string& CardNo, int Count);
    void RemoveCardToDeck(const std::string& ID, int DeckIndex, const std::string& CardNo, int Count);
    void RemoveAllCardDeck(const std::string& ID, int DeckIndex, bool isCount);
    void UpdateSelectedDeckIndex(const std::string& ID, int DeckIndex, bool isCount);
    void RequestCardUpgrade_New(const std::string& ID, const std::string& CardNo);
    void RequestUnavailableCardList(bool isCount);
    void RequestEmoticonInventoryArray_New(const std::string& ID);
    void RequestEmoticonSlotList(const std::string& ID);
    void RequestSetEmoticonSlot_New(const std::string& ID, int Index, const std::string& EmoticonID);
    /// "IDList" goes as a JSON text.
    void RequestUserMainCardList(const std::vector<std::string>& IDList, bool isCount);

    // The ranking, one player's records and the signed-in player's match history (RankCommands.cpp). The screens
    // that wait for them register as "RankPopUpUI_Total" and "UserInfoPopUpUI_InfoPage", the history's store as
    // "UserMatchRecordDataManager_New".

    void RequestCurrentUserRankingData();
    /// The season's reward; the screen that waits registers as "SeasonEndPopupUI".
    void ConfirmSeasonReward(const std::string& ID, const std::string& guid, bool isCount);
    void RequestLastPlayerRecordDatas(const std::string& ID);
    void RequestSeasonPlayerRecordDatas(const std::string& ID);
    void RequestTotalPlayerRecordDatas(const std::string& ID);
    void RequestAllMyMatchRecordDatas(const std::string& ID);
    void RequestStackedMyMatchRecordDatas(const std::string& ID, const std::string& lastRecordDate);

    /// Places both lists in their given order, and gives each current row its rise against the previous list.
    static void RankUserRankingDatas(CurrentUserRankingDataResponse& lists);
    /// The three cards of most cost spent, most placements and most locks over the recent matches.
    static ProcessedPlayerRecordData ProcessPlayerRecordData(const std::vector<PlayerRecordDatasResponseItem>& list,
                                                             const std::vector<CardCostDicItem>& cardCollectionData);

    // Trophies.

    void RequestUserTrophyData(const std::string& ID, bool isCount);
    void RequestStartTrophyCoolTime(const std::string& ID, const std::string& guid, bool isCount);
    void RequestOpenTrophy(const std::string& ID, const std::string& guid, EOpenTrophyRequestType requestType,
                           bool tutorialOpen, bool isCount, int price);
    void RequestUserChanceTrophyLosting(const std::string& ID, bool isCount);

    // Friends and their chat (FriendCommands.cpp). The screens that wait for a result register under their names.

    void RequestAddFriendReq(const std::string& ID, const std::string& FriendID);
    void RequestCancelFriendReq(const std::string& ID, const std::string& FriendID);
    void RequestAcceptFriendReq(const std::string& ID, const std::string& FriendID);
    void RequestDenyFriendReq(const std::string& ID, const std::string& FriendID);
    void RequestRemoveFriend(const std::string& ID, const std::string& FriendID);
    void RequestSetFriendBookmark(const std::string& ID, const std::string& FriendID);
    void RequestUnsetFriendBookmark(const std::string& ID, const std::string& FriendID);
    /// Sends nothing.
    void RequestAddFriend(const std::string& ID, const std::string& FriendID, bool isCount);
    void RequestFriendsList(const std::string& ID, bool isCount);
    void RequestSearchFriends(const std::string& ID, const std::string& FriendNickname);
    /// The reply's link goes to the share sheet.
    void RequestGenerateFriendInviteCode(const std::string& ID);
    void RequestAcceptFriendInviteCode(const std::string& ID, const std::string& InviteCode, bool isCount);
    /// The dates are those of the newest entry kept of each conversation, by the friend's id.
    void RequestMyFriendChatData(const std::string& ID, const OrderedMap<std::string, std::string>& lastReadDates,
                                 bool isCount);
    void RequestSetLastReadDate(const std::string& ID, const std::string& FriendID, const std::string& lastRecordDate,
                                bool isCount);
    void RequestAllChatMessages(const std::string& ID, bool isCount);
    void RequestStackedChatMessages(const std::string& ID, const std::string& lastRecordDate, bool isCount);

    // The Zir inbox (ZirCommands.cpp). Every answer to a claim gives the inbox window's pending count back.

    void RequestAllZirNotificationData(const std::string& ID, bool isCount);
    /// The notices after the one named; both empty for all.
    void RequestStackedZirNotificationData(const std::string& ID, const std::string& guid,
                                           const std::string& lastRecordDate, bool isCount);
    /// A page of the notices before the one named.
    void RequestMonthlyZirNotificationData(const std::string& ID, const std::string& guid,
                                           const std::string& lastRecordDate, bool isCount);
    void RequestDeleteZirNotificationData(const std::string& ID, const std::string& guid);
    void RequestZirGiftRemainCount(const std::string& ID, bool isCount);
    void ConfirmZirNotificationReward(const std::string& ID, const std::string& guid);
    void ConfirmCoupon(const std::string& ID, const std::string& guid);
    void RequestZirBuffReward(const std::string& ID, bool isCount);
    /// The confirmed notice leaves the inbox, and the inbox's screens refresh.
    void ZirUIConfirmedUpdate(const std::string& guid);
    /// A claim that the inbox sent has its answer, whatever it says: the inbox window's pending count goes back down
    /// once, so that it cannot stay up.
    static void ZirClaimAnswered();

    // What the lobby asks for as it starts: quests, attendance, the shop's lists.

    void RequestMyTimeQuest(const std::string& ID, bool IsConfirm, bool isCount);
    void RequestMyAttendList(const std::string& ID, bool isCount);
    void RequestCashProductData(bool isCount);
    void RequestLimitedPackageData(const std::string& ID, bool isCount);
    void RequestNextTodayUpdateTime(const std::string& ID, bool isCount);
    // The shop: its lists, today's products, purchases with gold and gems, and the store's purchases.

    void RequestGoldProductData(bool isCount);
    void RequestTodayProductData_NEW(const std::string& ID, bool IsTest, bool isCount);
    /// The older form of the list of today's products.
    void RequestTodayProductData(const std::string& ID, bool isCount);
    /// Uncounted.
    void RequestOpenTodayProductData(const std::string& ID, const std::string& QuestNo, int SlotIndex);
    void RequestBoxProductData(const std::string& ID, bool isCount);
    void RequestBuyGold(const std::string& ID, const std::string& ItemNo);
    void RequestBuyBox(const std::string& ID, const std::string& ItemNo);
    void RequestBuyTodayProduct(const std::string& ID, int SlotIndex);
    /// The reports of a store's purchase; the store finishes it once the backend has answered.
    void RequestBuyCash(const std::string& ID, const std::string& ItemNo, const std::string& TransactionID,
                        const std::string& isoCode, double rp, const std::string& Region);
    /// In the region "KR" the gems go to the inbox's queue of rewards, elsewhere to the reward screen.
    void ConfirmCash(const std::string& ID, const std::string& guid, const std::string& region, bool isCount);
    void RequestBuyLimitedPackage(const std::string& ID, const std::string& guid, const std::string& isoCode, double rp,
                                  const std::string& TransactionID, const std::string& Region, bool isCount);
    void ConfirmLimitedPackage(const std::string& ID, const std::string& guid, bool immediatelyOpen, bool isCount);
    void Test_InsertLimitedPackage(const std::string& ID, const std::string& itemNo, bool isCount);
    void ConfirmTutorialReward(const std::string& ID, ETutorialRewardType rewardType, bool isCount);

    // Quests, attendance and events.

    void ConfirmCompletedMyQuest(const std::string& ID, const std::string& guid);
    void RequestAllMyQuestInfos(const std::string& ID);
    void ConfirmCompletedMyDailyQuest(const std::string& ID, bool isCount);
    void RequestAchievementQuestData(const std::string& ID, bool isCount);
    void ConfirmCompletedAchievementQuest(const std::string& ID, const std::string& QuestNo, bool isCount);
    void RequestAllMyNewcomerQuestInfos(const std::string& ID);
    void RequestConfirmNewcomerQuest(const std::string& ID, const std::string& QuestNo, int IsConfirm);
    void RequestConfirmMyAttendQuest(const std::string& ID, int Day, bool isCount);
    void RequestAllEventData(const std::string& ID, bool isCount);
    void RequestSetEventClear(const std::string& ID, const std::string& EventID, bool isCount);

    /// Whether the player's match still runs: the callback gets a status word ("ERR_NO_DATA" for no match), or the
    /// enciphered details of the player's game sessions.
    void Gamelift_CheckGameSessionActive(const std::string& ID, TextCallback callback, bool isCount);

    // The matched session kept for a rejoin, and the match against the computer. The callbacks get the reply as it
    // is.

    void Ingame_InsertMatchingInfo(const std::string& ID, const MatchingInfo& info, bool isCount);
    /// Removes the "MatchingInfo" entry of the user data at once; the reply stores the backend's record there.
    void Ingame_GetMatchingInfo(const std::string& ID, bool isCount);
    void Ingame_RemoveMatchingInfo(const std::string& ID, bool isCount);
    /// The reply stores the opponent under "PersonalAIMatchInfo", or a failure under "PersonalAIMatchingStatus".
    void Gamelift_RequestPersonalAIMatch(const std::string& ID, bool isCount);
    /// Counted whatever `isCount` says.
    void Ingame_GetCurMatchingAIInfo(const std::string& ID, bool isCount, TextCallback callback);
    void Ingame_RemoveCurMatchingAIInfo(const std::string& ID, bool isCount);
    void Gamelift_DescribeGameSessionPlacement(const std::string& PlacementId, TextCallback callback, bool isCount);
    void Ingame_GetInGamePlayerData_Single(const std::string& ID, TextCallback callback, bool isCount);
    void Ingame_GetAIData(const std::string& AIKey, TextCallback callback, bool isCount);
    void Ingame_GetAIDataPerRank(const std::string& ID, bool isCount, TextCallback callback);
    /// Counted whatever `isCount` says.
    void Ingame_GetAIDataByGUID(const std::string& AIDataGUID, bool isCount, TextCallback callback);

    // The outcome of a match. The records go as JSON texts, not as nested objects.

    void Ingame_SendGameRecordData(const std::string& blueID, const std::string& redID, const GameRecordData& data,
                                   const IngameRecordData& ingameRecordData, bool isCount);
    void Ingame_SendFriendGameRecordData(const std::string& blueID, const std::string& redID,
                                         const GameRecordData& data, const IngameRecordData& ingameRecordData,
                                         bool isCount);
    /// "endTurnCount" goes last in the request.
    void Ingame_ConfirmRewardData_New(const std::string& lID, int lRankScore, int lAvgLevel, int lWinningStreak,
                                      int rAvgLevel, int endTurnCount, EMatchType type, EGameResult result,
                                      TextCallback callback, bool isCount);
    /// The rewards of the reply are logged, not applied.
    void Ingame_ConfirmRewardData(const std::string& myID, const std::string& opponentID, int endTurnCount,
                                  EMatchType type, EGameResult result, bool isCount);
    void Ingame_UpdateRecordData(const std::string& ID, bool isCount);
    void Ingame_SendIngameUserQuestData(const std::string& ID, const UserQuestData& data, bool isCount);
    void Ingame_SetAIDataPerRank(const std::string& ID, const std::string& GameSettingName, const std::string& AIData,
                                 bool isCount);

protected:
    void OnStart() override;
    void OnFixedStep() override;

private:
    struct Exchange;

    /// Sends a command with its values, in the order of its keys. The flag counts only where the command lets the
    /// caller decide, and the callback stands in for a command's own handler.
    void Send(const BackendCommand& command, std::vector<Json> values, bool isCount = false,
              TextCallback callback = {});

    /// Whether the request goes again, its answer having been lost.
    bool Resend(Exchange& exchange);
    void Complete(Exchange& exchange);
    void QueueFailure(const TextCallback& handler);

    PacketQueue queue;
    std::vector<std::unique_ptr<Exchange>> exchanges;
};

}  // namespace duelgate
