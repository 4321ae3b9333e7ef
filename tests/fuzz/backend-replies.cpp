// What the backend may answer the game. The first line of the input names a command that the game sends; the rest is
// the reply to it and to whatever its handler sends next: enciphered as the backend does, or as it stands after a "=",
// like a status word. No reply may crash a handler or throw past it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fuzz/Target.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/GameRecordData.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/lobby/data/UserQuestData.h"
#include "game/match/ai/IngameRecordData.h"
#include "game/match/net/MatchingInfo.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"
#include "support/LoadedStage.h"
#include "support/ScopedSettings.h"

namespace duelgate::test {
namespace {

using Client = NodeJSRestfulManager;

struct Call {
    std::string_view name;
    std::function<void(Client&)> send;
};

// The game's own commands whose replies the client reads itself; those whose callers bring a handler read them there.
const std::vector<Call> kCalls = {
    {"RequestGetValidUser", [](Client& c) { c.RequestGetValidUser("u1"); }},
    {"RequestGetTermsAndConditionsState", [](Client& c) { c.RequestGetTermsAndConditionsState("u1"); }},
    {"RequestSetTermsAndConditionsState", [](Client& c) { c.RequestSetTermsAndConditionsState("u1"); }},
    {"UpdateDeviceToken", [](Client& c) { c.UpdateDeviceToken("u1", "device"); }},
    {"RequestCurTime_UTC", [](Client& c) { c.RequestCurTime_UTC("u1", true); }},
    {"RequestGenerateCode", [](Client& c) { c.RequestGenerateCode("u1", true); }},
    {"RequestGetUserRanking", [](Client& c) { c.RequestGetUserRanking("u1", true); }},
    {"RequestInitDirecting", [](Client& c) { c.RequestInitDirecting("u1", true); }},
    {"RequestInitUserQuest", [](Client& c) { c.RequestInitUserQuest("u1", true); }},
    {"RequestGetUserID", [](Client& c) { c.RequestGetUserID("Nick", true); }},
    {"RequestSetUserAddTime", [](Client& c) { c.RequestSetUserAddTime("u1", 60, true); }},
    {"RequestLobbyPackedData", [](Client& c) { c.RequestLobbyPackedData("u1"); }},
    {"RequestMainLobbyPackedData", [](Client& c) { c.RequestMainLobbyPackedData("u1", 0); }},
    {"RequestUserInfoData", [](Client& c) { c.RequestUserInfoData("u1", true); }},
    {"RequestIsExistNickname", [](Client& c) { c.RequestIsExistNickname("u1", "Nick"); }},
    {"RequestSetUserNickname", [](Client& c) { c.RequestSetUserNickname("u1", "Nick"); }},
    {"RequestSetUserMainCard", [](Client& c) { c.RequestSetUserMainCard("u1", "C0003"); }},
    {"RequestGetUserMainCard", [](Client& c) { c.RequestGetUserMainCard("u1"); }},
    {"RequestSetWriteReviewFlag", [](Client& c) { c.RequestSetWriteReviewFlag("u1", true); }},
    {"RequestUserCash", [](Client& c) { c.RequestUserCash("u1", true, true); }},
    {"RequestUserMagicInk", [](Client& c) { c.RequestUserMagicInk("u1", true, true); }},
    {"RequestGetSearchableOption", [](Client& c) { c.RequestGetSearchableOption("u1", true); }},
    {"RequestSetSearchableOption", [](Client& c) { c.RequestSetSearchableOption("u1", true); }},
    {"RequestGetPushOption", [](Client& c) { c.RequestGetPushOption("u1", true); }},
    {"RequestSetPushOption", [](Client& c) { c.RequestSetPushOption("u1", 1, true, true); }},
    {"RequestSetLanguageType", [](Client& c) { c.RequestSetLanguageType("u1", 1, true); }},
    {"RequestGetTutorialFlag", [](Client& c) { c.RequestGetTutorialFlag("u1", {}, false, true); }},
    {"Ingame/GetAllCharacterDataArray", [](Client& c) { c.Ingame_GetAllCharacterDataArray(true); }},
    {"Ingame/GetAllSkillDataArray", [](Client& c) { c.Ingame_GetAllSkillDataArray(true); }},
    {"Ingame/GetAllSpellDataArray2", [](Client& c) { c.Ingame_GetAllSpellDataArray2(true); }},
    {"Ingame/GetAllCardDataArray", [](Client& c) { c.Ingame_GetAllCardDataArray(true); }},
    {"Ingame/GetAllMonsterDataArray", [](Client& c) { c.Ingame_GetAllMonsterDataArray(true); }},
    {"Ingame/GetMonsterWaveDataArray", [](Client& c) { c.Ingame_GetMonsterWaveDataArray("Default", true); }},
    {"Ingame/GetGameSettingData", [](Client& c) { c.Ingame_GetGameSettingData("Default", true); }},
    {"Ingame/SetSpellData", [](Client& c) { c.Ingame_SetSpellData("S0001", 1, "{}", true); }},
    {"RequestAllCardCollectionDataArray", [](Client& c) { c.RequestAllCardCollectionDataArray(); }},
    {"RequestCardInventoryArray", [](Client& c) { c.RequestCardInventoryArray("u1", true); }},
    {"RequestUserDeck", [](Client& c) { c.RequestUserDeck("u1", 0); }},
    {"InsertCardToDeck", [](Client& c) { c.InsertCardToDeck("u1", 0, "C0003", 1); }},
    {"RemoveCardToDeck", [](Client& c) { c.RemoveCardToDeck("u1", 0, "C0003", 1); }},
    {"RemoveAllCardDeck", [](Client& c) { c.RemoveAllCardDeck("u1", 0, true); }},
    {"UpdateSelectedDeckIndex", [](Client& c) { c.UpdateSelectedDeckIndex("u1", 1, true); }},
    {"RequestCardUpgrade", [](Client& c) { c.RequestCardUpgrade_New("u1", "C0003"); }},
    {"RequestUnavailableCardList", [](Client& c) { c.RequestUnavailableCardList(true); }},
    {"RequestEmoticonInventoryArray", [](Client& c) { c.RequestEmoticonInventoryArray_New("u1"); }},
    {"RequestEmoticonSlotList", [](Client& c) { c.RequestEmoticonSlotList("u1"); }},
    {"RequestSetEmoticonSlot", [](Client& c) { c.RequestSetEmoticonSlot_New("u1", 0, "E0001"); }},
    {"RequestUserMainCardList", [](Client& c) { c.RequestUserMainCardList({"u1", "u2"}, true); }},
    {"RequestCurrentUserRankingData", [](Client& c) { c.RequestCurrentUserRankingData(); }},
    {"ConfirmSeasonReward", [](Client& c) { c.ConfirmSeasonReward("u1", "g1", true); }},
    {"RequestLastPlayerRecordDatas", [](Client& c) { c.RequestLastPlayerRecordDatas("u1"); }},
    {"RequestSeasonPlayerRecordDatas", [](Client& c) { c.RequestSeasonPlayerRecordDatas("u1"); }},
    {"RequestTotalPlayerRecordDatas", [](Client& c) { c.RequestTotalPlayerRecordDatas("u1"); }},
    {"RequestAllMyMatchRecordDatas", [](Client& c) { c.RequestAllMyMatchRecordDatas("u1"); }},
    {"RequestStackedMyMatchRecordDatas", [](Client& c) { c.RequestStackedMyMatchRecordDatas("u1", ""); }},
    {"RequestUserTrophyData", [](Client& c) { c.RequestUserTrophyData("u1", true); }},
    {"RequestStartTrophyCoolTime", [](Client& c) { c.RequestStartTrophyCoolTime("u1", "g1", true); }},
    {"RequestOpenTrophy",
     [](Client& c) {
         c.RequestOpenTrophy("u1", "g1", EOpenTrophyRequestType::OPEN_SLOT_TROPHY_IMMEDIATE, false, true, 5);
     }},
    {"RequestOpenNewTrophy",
     [](Client& c) { c.RequestOpenTrophy("u1", "g1", EOpenTrophyRequestType::OPEN_NEW_TROPHY, true, true, 0); }},
    {"RequestUserChanceTrophyLosting", [](Client& c) { c.RequestUserChanceTrophyLosting("u1", true); }},
    {"RequestAddFriendReq", [](Client& c) { c.RequestAddFriendReq("u1", "u2"); }},
    {"RequestCancelFriendReq", [](Client& c) { c.RequestCancelFriendReq("u1", "u2"); }},
    {"RequestAcceptFriendReq", [](Client& c) { c.RequestAcceptFriendReq("u1", "u2"); }},
    {"RequestDenyFriendReq", [](Client& c) { c.RequestDenyFriendReq("u1", "u2"); }},
    {"RequestRemoveFriend", [](Client& c) { c.RequestRemoveFriend("u1", "u2"); }},
    {"RequestSetFriendBookmark", [](Client& c) { c.RequestSetFriendBookmark("u1", "u2"); }},
    {"RequestUnsetFriendBookmark", [](Client& c) { c.RequestUnsetFriendBookmark("u1", "u2"); }},
    {"RequestFriendsList", [](Client& c) { c.RequestFriendsList("u1", true); }},
    {"RequestSearchFriends", [](Client& c) { c.RequestSearchFriends("u1", "Nick"); }},
    {"RequestGenerateFriendInviteCode", [](Client& c) { c.RequestGenerateFriendInviteCode("u1"); }},
    {"RequestAcceptFriendInviteCode", [](Client& c) { c.RequestAcceptFriendInviteCode("u1", "CODE", true); }},
    {"RequestMyFriendChatData",
     [](Client& c) {
         OrderedMap<std::string, std::string> dates;
         dates.Set("u2", "2026-12-28T10:00:00.000Z");
         c.RequestMyFriendChatData("u1", dates, true);
     }},
    {"RequestSetLastReadDate",
     [](Client& c) { c.RequestSetLastReadDate("u1", "u2", "2026-12-28T10:00:00.000Z", true); }},
    {"RequestAllChatMessages", [](Client& c) { c.RequestAllChatMessages("u1", true); }},
    {"RequestStackedChatMessages",
     [](Client& c) { c.RequestStackedChatMessages("u1", "2026-12-28T10:00:00.000Z", true); }},
    {"RequestAllZirNotificationData", [](Client& c) { c.RequestAllZirNotificationData("u1", true); }},
    {"RequestStackedZirNotificationData", [](Client& c) { c.RequestStackedZirNotificationData("u1", "", "", true); }},
    {"RequestMonthlyZirNotificationData",
     [](Client& c) { c.RequestMonthlyZirNotificationData("u1", "g1", "2026-12-28T10:00:00.000Z", true); }},
    {"RequestDeleteZirNotificationData", [](Client& c) { c.RequestDeleteZirNotificationData("u1", "g1"); }},
    {"RequestZirGiftRemainCount", [](Client& c) { c.RequestZirGiftRemainCount("u1", true); }},
    {"ConfirmZirNotificationReward", [](Client& c) { c.ConfirmZirNotificationReward("u1", "g1"); }},
    {"ConfirmCoupon", [](Client& c) { c.ConfirmCoupon("u1", "g1"); }},
    {"RequestZirBuffReward", [](Client& c) { c.RequestZirBuffReward("u1", true); }},
    {"RequestMyTimeQuest", [](Client& c) { c.RequestMyTimeQuest("u1", true, true); }},
    {"RequestMyAttendList", [](Client& c) { c.RequestMyAttendList("u1", true); }},
    {"RequestCashProductData", [](Client& c) { c.RequestCashProductData(true); }},
    {"RequestLimitedPackageData", [](Client& c) { c.RequestLimitedPackageData("u1", true); }},
    {"RequestNextTodayUpdateTime", [](Client& c) { c.RequestNextTodayUpdateTime("u1", true); }},
    {"RequestGoldProductData", [](Client& c) { c.RequestGoldProductData(true); }},
    {"RequestTodayProductData_NEW", [](Client& c) { c.RequestTodayProductData_NEW("u1", false, true); }},
    {"RequestTodayProductData", [](Client& c) { c.RequestTodayProductData("u1", true); }},
    {"RequestOpenTodayProductData", [](Client& c) { c.RequestOpenTodayProductData("u1", "Q1", 1); }},
    {"RequestBoxProductData", [](Client& c) { c.RequestBoxProductData("u1", true); }},
    {"RequestBuyGold", [](Client& c) { c.RequestBuyGold("u1", "GOLD_01"); }},
    {"RequestBuyBox", [](Client& c) { c.RequestBuyBox("u1", "BOX_001"); }},
    {"RequestBuyTodayProduct", [](Client& c) { c.RequestBuyTodayProduct("u1", 1); }},
    {"RequestBuyCash", [](Client& c) { c.RequestBuyCash("u1", "CASH_01", "T1", "USD", 0.99, "US"); }},
    {"ConfirmCash", [](Client& c) { c.ConfirmCash("u1", "g1", "US", true); }},
    {"ConfirmCashKR", [](Client& c) { c.ConfirmCash("u1", "g1", "KR", true); }},
    {"RequestBuyLimitedPackage",
     [](Client& c) { c.RequestBuyLimitedPackage("u1", "g1", "USD", 0.99, "T1", "US", true); }},
    {"ConfirmLimitedPackage", [](Client& c) { c.ConfirmLimitedPackage("u1", "g1", true, true); }},
    {"Test_InsertLimitedPackage", [](Client& c) { c.Test_InsertLimitedPackage("u1", "P1", true); }},
    {"ConfirmTutorialReward", [](Client& c) { c.ConfirmTutorialReward("u1", ETutorialRewardType{}, true); }},
    {"ConfirmCompletedMyQuest", [](Client& c) { c.ConfirmCompletedMyQuest("u1", "g1"); }},
    {"RequestAllMyQuestInfos", [](Client& c) { c.RequestAllMyQuestInfos("u1"); }},
    {"ConfirmCompletedMyDailyQuest", [](Client& c) { c.ConfirmCompletedMyDailyQuest("u1", true); }},
    {"RequestAchievementQuestData", [](Client& c) { c.RequestAchievementQuestData("u1", true); }},
    {"ConfirmCompletedAchievementQuest", [](Client& c) { c.ConfirmCompletedAchievementQuest("u1", "AQ_0001", true); }},
    {"RequestAllMyNewcomerQuestInfos", [](Client& c) { c.RequestAllMyNewcomerQuestInfos("u1"); }},
    {"RequestConfirmNewcomerQuest", [](Client& c) { c.RequestConfirmNewcomerQuest("u1", "NQ_0001", 1); }},
    {"RequestConfirmMyAttendQuest", [](Client& c) { c.RequestConfirmMyAttendQuest("u1", 1, true); }},
    {"RequestAllEventData", [](Client& c) { c.RequestAllEventData("u1", true); }},
    {"RequestSetEventClear", [](Client& c) { c.RequestSetEventClear("u1", "EV1", true); }},
    {"Ingame/InsertMatchingInfo", [](Client& c) { c.Ingame_InsertMatchingInfo("u1", MatchingInfo{}, true); }},
    {"Ingame/GetMatchingInfo", [](Client& c) { c.Ingame_GetMatchingInfo("u1", true); }},
    {"Ingame/RemoveMatchingInfo", [](Client& c) { c.Ingame_RemoveMatchingInfo("u1", true); }},
    {"Gamelift/RequestPersonalAIMatch", [](Client& c) { c.Gamelift_RequestPersonalAIMatch("u1", true); }},
    {"Ingame/RemoveCurMatchingAIInfo", [](Client& c) { c.Ingame_RemoveCurMatchingAIInfo("u1", true); }},
    {"Ingame/SendGameRecordData",
     [](Client& c) { c.Ingame_SendGameRecordData("u1", "u2", GameRecordData{}, IngameRecordData{}, true); }},
    {"Ingame/SendFriendGameRecordData",
     [](Client& c) { c.Ingame_SendFriendGameRecordData("u1", "u2", GameRecordData{}, IngameRecordData{}, true); }},
    {"Ingame/ConfirmRewardData",
     [](Client& c) { c.Ingame_ConfirmRewardData("u1", "u2", 4, EMatchType{}, EGameResult{}, true); }},
    {"Ingame/UpdateRecordData", [](Client& c) { c.Ingame_UpdateRecordData("u1", true); }},
    {"Ingame/SendIngameUserQuestData",
     [](Client& c) { c.Ingame_SendIngameUserQuestData("u1", UserQuestData{}, true); }},
    {"Ingame/SetAIDataPerRank", [](Client& c) { c.Ingame_SetAIDataPerRank("u1", "Default", "{}", true); }},
};

const Call& CallOf(std::string_view name) {
    for (const Call& call : kCalls) {
        if (call.name == name) return call;
    }
    // A name that the mutations have bent still picks a command, and the same one each time.
    size_t sum = 0;
    for (const char letter : name) sum += static_cast<unsigned char>(letter);
    return kCalls[sum % kCalls.size()];
}

/// Answers every request on the loopback with the same text, one connection at a time, and closes each: a fuzzer's
/// hundreds of thousands of requests must not keep a thread or a descriptor each.
class Answerer {
public:
    Answerer() : listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        auto* const generic = reinterpret_cast<sockaddr*>(&address);
        socklen_t size = sizeof address;
        Require(
            !bind(listener, generic, size) && !listen(listener, SOMAXCONN) && !getsockname(listener, generic, &size),
            "Cannot listen on the loopback.");
        port = ntohs(address.sin_port);
        server = std::jthread([this] {
            for (int connection = 0; (connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                Serve(connection);
                close(connection);
            }
        });
    }

    void Set(std::string text) {
        const std::scoped_lock lock(mutex);
        body = std::move(text);
    }

    std::string Port() const { return std::to_string(port); }

private:
    void Serve(int connection) {
        std::string request;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        size_t length = 0;
        while (headEnd == std::string::npos || request.size() < headEnd + 4 + length) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<size_t>(got));
            if (headEnd != std::string::npos) continue;
            headEnd = request.find("\r\n\r\n");
            constexpr std::string_view kLength = "Content-Length:";
            if (const size_t field = request.find(kLength); field < headEnd) {
                length = std::strtoul(request.c_str() + field + kLength.size(), nullptr, 10);
            }
        }
        std::string answer;
        {
            const std::scoped_lock lock(mutex);
            answer = body;
        }
        const std::string response =
            Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\nConnection: close\r\n\r\n", answer.size()) + answer;
        for (size_t sent = 0; sent < response.size();) {
            const ssize_t put = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) return;
            sent += static_cast<size_t>(put);
        }
    }

    int listener;
    int port = 0;
    std::mutex mutex;
    std::string body;
    std::jthread server;
};

class Target {
public:
    Target() {
        Log::SetPrinting(false);
        MakeCopy(Assets::Find<Template>("ui/ForwardCanvas")->Root());
        NetworkManager::Create(EConnectTargetServer::DevServer);
        hub = NetworkManager::Instance();
        client = hub->CommonRequester();
        UserInfo::Instance().Id = "u1";
    }

    void Run(std::string_view input) {
        const size_t end = std::min(input.find('\n'), input.size());
        const Call& call = CallOf(input.substr(0, end));
        const std::string_view reply = input.substr(std::min(end + 1, input.size()));
        answerer.Set(reply.starts_with('=') ? std::string(reply.substr(1)) : Crypto::Encrypt(reply));

        call.send(*client);
        // A handler may send more; each gets the same reply, for as long as a player would wait.
        for (int frame = 0; frame < kMostFrames && client->PendingReplies() > 0; ++frame) {
            stage.Frame();
            if (client->PendingReplies() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        stage.Frame();
        stage.TakeProblems();
    }

private:
    static constexpr int kMostFrames = 300;

    Answerer answerer;
    ScopedSettings settings{"backend: {host: 127.0.0.1, port: " + answerer.Port() + "}"};
    LoadedStage stage;
    const Ref<LobbyDataManager> lobby = Object::Create("Store")->AddComponent<LobbyDataManager>();
    Ref<NetworkManager> hub;
    Ref<Client> client;
    LogSubscription noExceptions = FailOnLoggedExceptions();
};

}  // namespace
}  // namespace duelgate::test

FUZZ_ENTRY(duelgate::test::Target)
