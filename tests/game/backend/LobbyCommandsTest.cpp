/*
 * Checks how the lobby's packed replies and user records are spread over the shared user, the
 * lobby store, the restart pop-up and the UI broadcast. Whose record a reply holds, and whether a
 * usable reply came before it, decide where the data goes and whether the loader may go on. Each
 * test therefore runs its exchanges in a fixed order, from the empty state to the filled one.
 */
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Keeps the broadcast messages in order of arrival, so a test can tell one message from none or
// from several.
struct Ear : Tracked, IListener<std::string> {
    void Listen(const std::string& message) override { heard.push_back(message); }
    std::vector<std::string> heard;
};

class BackendLobby : public BackendTest {
protected:
    BackendLobby() { user.Id = "u1"; }

    void Exchange(const std::string& answer, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    // The id and the reward flag vary between tests; the tutorial flags stay 3 and 2 and the ink
    // 50, which are the values the expectations look for.
    static std::string Packed(const std::string& id, int socialRewardFlag) {
        return BackendStub::Enciphered({{"userInfoData", {{"ID", id}, {"Nickname", "Nick"}, {"MagicInk", 50}}},
                                        {"tutorialFlag", 3},
                                        {"tutorialFlag2", 2},
                                        {"socialRewardFlag", socialRewardFlag}});
    }

    UserInfo& user = UserInfo::Instance();
};

TEST_F(BackendLobby, ThePackedFlagsArriveForAnyRecordButTheRecordOnlyForThePlayer) {
    // The foreign record has to come first: once the player's own has been stored, GetUserInfoData
    // could no longer show that this one was left out. A reward flag of 2 reads as false here, and
    // 1 reads as true below.
    Exchange(Packed("someone", 2), [&] { client->RequestLobbyPackedData("u1"); });
    EXPECT_EQ(user.tutorialFlag, 3);
    EXPECT_EQ(user.subTutorialFlag, 2);
    EXPECT_FALSE(user.socialRewardFlag);
    EXPECT_FALSE(user.GetUserInfoData());

    Exchange(Packed("u1", 1), [&] { client->RequestLobbyPackedData("u1"); });
    EXPECT_TRUE(user.socialRewardFlag);
    EXPECT_EQ(user.GetMagicInk(), 50);
    EXPECT_FALSE(RestartIsOpen());
}

TEST_F(BackendLobby, AnUnusableFirstPackedReplyRestartsAndStopsTheLoader) {
    for (const char* answer : {"ERR_DB", "ERR_MISMATCH_KEY", "rubbish"}) {
        SCOPED_TRACE(answer);
        bool loaderWentOn = false;
        hub->EnqueueNA([&] { client->RequestLobbyPackedData("u1"); });
        // The second queued action stands for the rest of the loader: it runs only if the hub
        // moves on after the packed request.
        hub->EnqueueNA([&] { loaderWentOn = true; });
        backend.RespondAll(answer);
        const size_t before = backend.Requests().size();
        hub->InvokeNA();
        Settle(before + 1);
        // The reply is already handled here; the extra frames give the second action time to run
        // if the queue had moved on after all.
        stage.Frames(3);
        EXPECT_TRUE(RestartIsOpen());
        EXPECT_FALSE(loaderWentOn);
        // Closed again so that the next answer has to open the pop-up itself.
        ForwardCanvasHelper::GetAppRestartPopUpUI()->Close();
    }

    // One usable reply changes the outcome: the same ERR_DB that stopped the loader above now lets
    // it go on, opens no restart pop-up and leaves the tutorial flag at 3.
    Exchange(Packed("u1", 0), [&] { client->RequestLobbyPackedData("u1"); });
    bool loaderWentOn = false;
    hub->EnqueueNA([&] { client->RequestLobbyPackedData("u1"); });
    hub->EnqueueNA([&] { loaderWentOn = true; });
    backend.RespondAll("ERR_DB");
    hub->InvokeNA();
    ASSERT_TRUE(FramesUntil([&] { return loaderWentOn; }));
    EXPECT_FALSE(RestartIsOpen());
    EXPECT_EQ(user.tutorialFlag, 3);
}

class BackendMainLobby : public BackendLobby {
protected:
    // A complete reply with a few entries the client has to turn down: emoticon E1 is not owned
    // yet sits in a slot, the achievement data has no list, and the season info holds only its
    // number.
    static Json Reply() {
        return {
            {"ProhibitedWord", "bad"},
            {"cardInventory", Json::Array({{{"cardNo", "C0001"}, {"haveCardCount", 2}, {"level", 3}}})},
            {"cardDeck", Json::Array({{{"cardKey", "C0001"}, {"cardCount", 2}, {"level", 3}}})},
            {"unavailableCardList", Json::Array({"C0009"})},
            {"emoticonInventory",
             Json::Array({{{"ItemNo", "E1"}, {"HasItem", false}}, {{"ItemNo", "E2"}, {"HasItem", true}}})},
            {"emoticonSlotList", Json::Array({"E1", "E2"})},
            {"zirBuffRemainCount", 4},
            {"eventList", Json::Array({{{"EventID", "EV1"}}})},
            {"questData",
             {{"dailyQuestClearCount", 2}, {"endDate", "2026-12-29T00:00:00.000Z"}, {"list", Json::Array()}}},
            {"achievementQuestData", {{"userMaxRankScore", -5}}},
            {"currentSeasonInfo", {{"Season", 7}}},
        };
    }

    const Ref<LobbyDataManager> lobby = Object::Create("Store")->AddComponent<LobbyDataManager>();
};

TEST_F(BackendMainLobby, FillsTheUserAndTheLobby) {
    Exchange(BackendStub::Enciphered(Reply()), [&] { client->RequestMainLobbyPackedData("u1", 0); });
    EXPECT_EQ(lobby->prohibitedWord, "bad");
    EXPECT_EQ(user.inventory.GetCardCount("C0001"), 2);
    EXPECT_EQ(user.GetCurrentDeck().GetIncludedCardCount("C0001"), 2);
    EXPECT_THAT(lobby->bugCards, ElementsAre("C0009"));
    // E1 is not owned, so E2 takes index 0 of the inventory. The slots do not close up in the same
    // way: slot 0 becomes empty and E2 stays in slot 1.
    EXPECT_EQ(user.emoticonInventory.TryGetEmoticonInfo(0)->itemNo, "E2");
    EXPECT_EQ(user.emoticonInventory.TryGetSlotEmoticonInfo(0)->itemNo, "");
    EXPECT_EQ(user.emoticonInventory.TryGetSlotEmoticonInfo(1)->itemNo, "E2");
    EXPECT_EQ(lobby->zirBuffRemainCount, 4);
    EXPECT_EQ(lobby->questCompleteCount, 2);
    EXPECT_EQ(lobby->QuestNextRefreshTime(), DateTime(2026, 12, 29));
    // Achievement data without a list is replaced by empty data, so the score reads 0 and not the
    // -5 of the reply, and a problem is reported.
    EXPECT_TRUE(lobby->GetAchievementQuestData()->questList.empty());
    EXPECT_EQ(lobby->GetAchievementQuestData()->userMaxRankScore, 0);
    EXPECT_FALSE(lobby->CurrentSeasonInfoData());
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Achievement Quest Data is null")));
}

TEST_F(BackendMainLobby, AReplyThatLacksAListChangesNothingAndGivesTheCountBack) {
    Json reply = Reply();
    // Only the card inventory is taken out. The word, the unavailable cards and the emoticons are
    // still in the reply, so finding none of them stored shows that nothing is applied in part.
    reply.Remove("cardInventory");
    Exchange(BackendStub::Enciphered(reply), [&] { client->RequestMainLobbyPackedData("u1", 0); });
    EXPECT_EQ(lobby->prohibitedWord, "");
    EXPECT_TRUE(lobby->bugCards.empty());
    EXPECT_EQ(user.emoticonInventory.EmoticonCount(), 0);
    // The request must stop counting as open even when its reply is dropped.
    EXPECT_FALSE(NetworkManager::IsRequesting());
    EXPECT_TRUE(stage.log.Contains("the reply lacks \"cardInventory\""));
}

TEST_F(BackendLobby, AnotherPlayersRecordGoesToTheWaitingScreenOrTheBus) {
    Ear ear;
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, &ear);
    const std::string record = BackendStub::Enciphered({{"ID", "u2"}, {"Nickname", "Other"}, {"Cash", 9}});

    Exchange(record, [&] { client->RequestUserInfoData("u2", true); });
    // One more frame runs before the ear is read, so that a message delivered a frame after the
    // reply is counted too; the silent case below needs this to prove anything.
    stage.Frame();
    EXPECT_THAT(ear.heard, ElementsAre("Profile"));
    EXPECT_FALSE(user.GetUserInfoData());

    ear.heard.clear();
    Exchange(record, [&] {
        // With the BattleIntroUI registered on the hub, the same record no longer causes a
        // "Profile" broadcast.
        hub->AddObjForRequestProcessing("BattleIntroUI", 1);
        client->RequestUserInfoData("u2", true);
    });
    stage.Frame();
    EXPECT_TRUE(ear.heard.empty());

    // Only a record with the player's own id reaches the user: Cash 9 is stored now, though the
    // two replies for u2 carried the same amount.
    Exchange(BackendStub::Enciphered({{"ID", "u1"}, {"Cash", 9}}), [&] { client->RequestUserInfoData("u1", false); });
    EXPECT_EQ(user.GetCash(), 9);
}

}  // namespace
}  // namespace duelgate::test
