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
/// pop-up: the count of a counted request stays raised until the restart.
class NodeJSRestfulManager : public Component {
public:
    using Action = std::function<void()>;

    /// What the exchange of one request may take.
    static constexpr std::chrono::milliseconds kTimeout{10'000};

    NodeJSRestfulManager();
    ~NodeJSRestfulManager() override;

    /// Sends the request, with the session token set in it, and gives the handler its reply.
    void SecurePostRequest(const std::string& command, Json& request, TextCallback handler, bool isCount);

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

    // Trophies.

    void RequestUserTrophyData(const std::string& ID, bool isCount);
    void RequestStartTrophyCoolTime(const std::string& ID, const std::string& guid, bool isCount);
    void RequestOpenTrophy(const std::string& ID, const std::string& guid, EOpenTrophyRequestType requestType,
                           bool tutorialOpen, bool isCount, int price);
    void RequestUserChanceTrophyLosting(const std::string& ID, bool isCount);

    // What the lobby asks for as it starts: friends, chat, quests, attendance, the inbox, the shop's lists.

    void RequestAcceptFriendInviteCode(const std::string& ID, const std::string& InviteCode, bool isCount);
    void RequestFriendsList(const std::string& ID, bool isCount);
    /// The dates are those of the newest entry kept of each conversation, by the friend's id.
    void RequestMyFriendChatData(const std::string& ID, const OrderedMap<std::string, std::string>& lastReadDates,
                                 bool isCount);
    void RequestMyTimeQuest(const std::string& ID, bool IsConfirm, bool isCount);
    void RequestMyAttendList(const std::string& ID, bool isCount);
    void RequestAllZirNotificationData(const std::string& ID, bool isCount);
    /// The notices after the one named; both empty for all.
    void RequestStackedZirNotificationData(const std::string& ID, const std::string& guid,
                                           const std::string& lastRecordDate, bool isCount);
    void RequestCashProductData(bool isCount);
    void RequestLimitedPackageData(const std::string& ID, bool isCount);
    void RequestNextTodayUpdateTime(const std::string& ID, bool isCount);
    void ConfirmTutorialReward(const std::string& ID, ETutorialRewardType rewardType, bool isCount);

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

    void Complete(Exchange& exchange);
    void QueueFailure(const TextCallback& handler);

    PacketQueue queue;
    std::vector<std::unique_ptr<Exchange>> exchanges;
};

}  // namespace duelgate
