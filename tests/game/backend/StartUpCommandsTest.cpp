/*
 * Sends start-up commands through the backend client to a stubbed backend and checks what the
 * answers leave behind in the user, the lobby store, the preferences and the screen. Exchange sets
 * the stub's answer, sends one command and waits for it. The last test instead starts the real
 * lobby scene and lets its own start-up do the sending. The user is a shared instance, so a test
 * sets the fields it relies on before it sends.
 */
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/storage/Preferences.h"

namespace duelgate::test {
namespace {

class BackendStartUp : public BackendTest {
protected:
    BackendStartUp() { user.Id = "u1"; }

    // Settle takes the running total of requests and not the number of new ones, so the count is
    // read before the send. In a loop's third round two requests are already logged and it waits
    // for the third. The answer has to be in place before send runs.
    void Exchange(const std::string& answer, const std::function<void()>& send) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    // Builds a reward reply as the client reads it: the type as a number, the contents as a nested
    // document, the whole enciphered. Plain words such as ERR_DB go through Exchange unenciphered.
    static std::string TutorialReward(ETutorialRewardType type, const Json& contents) {
        return BackendStub::Enciphered({{"rewardType", static_cast<int>(type)}, {"contents", contents}});
    }

    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> lobby = Object::Create("Store")->AddComponent<LobbyDataManager>();
};

TEST_F(BackendStartUp, AnyAnswerToAStoredInvitationForgetsItAndShowsNothing) {
    for (const char* answer :
         {"SUCCEED", "ERR_EXPIRED", "ERR_ALREADY_ADDED", "ERR_EXCEED_FRIENDCOUNT", "ERR_MISMATCH_KEY", "ERR_DB"}) {
        SCOPED_TRACE(answer);
        // The code is stored again for each answer because the round before removed it; without
        // this the check below would hold from the second round on, whatever the client did.
        Preferences::SetText("InviteCode", "AB12");
        Exchange(answer, [&] { client->RequestAcceptFriendInviteCode("u1", "AB12", true); });
        EXPECT_FALSE(Preferences::Has("InviteCode"));
        // The message window may be missing or merely inactive; both count as showing nothing.
        EXPECT_FALSE(Scenes::FindObject("LobbyMessageUI") && Scenes::FindObject("LobbyMessageUI")->IsActive());
    }
}

TEST_F(BackendStartUp, ATutorialTrophyBecomesTheSlotTrophyWithItsWaitIfOneHasBegun) {
    const struct {
        std::string waitStart;
        // An empty wait start stands for a trophy whose wait has not begun, and it must come out
        // as the default DateTime and not as a parse failure.
        DateTime stored;
    } cases[] = {{"", DateTime{}}, {"2026-12-28T10:30:00.000Z", DateTime(2026, 12, 28, 10, 30)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitStart);
        Exchange(TutorialReward(ETutorialRewardType::TUTORIAL_1, {{"slotTrophyItemNo", "TRO_0001"},
                                                                  {"slotTrophyGUID", "g1"},
                                                                  {"slotTrophyType", 0},
                                                                  {"slotTrophyStatus", 1},
                                                                  {"slotTrophyWaitStartTime", c.waitStart}}),
                 [&] { client->ConfirmTutorialReward("u1", ETutorialRewardType::TUTORIAL_1, true); });
        const auto trophy = lobby->GetSlotTrophyData();
        // The store serves both rounds, so the second trophy replaces the first. This check stops
        // the test before the empty result would be dereferenced.
        ASSERT_TRUE(trophy);
        EXPECT_EQ(trophy->ItemCode(), "TRO_0001");
        EXPECT_EQ(trophy->Guid(), "g1");
        EXPECT_EQ(trophy->SlotTrophyType(), ESlotTrophyType::OPEN_ONLY);
        // The text's 10:30 comes back as 10:30, with no shift to the machine's time zone.
        EXPECT_EQ(trophy->StartTime(), c.stored);
    }
}

TEST_F(BackendStartUp, TheTutorialsEndRewardIsThePlayersAtOnceAndItsCardsWaitBehindTheGems) {
    user.SetUserInfoData({.MagicInk = 100, .Cash = 20});
    const Ref<UIManager_MainLobby> ui = stage.Add<UIManager_MainLobby>("lobby/parts/LobbyUI");
    // The screen is registered before the send, because the registry is emptied once the counted
    // requests are answered.
    hub->AddObjForRequestProcessing("UIManager_MainLobby", ui);
    const Json cardList = Json::Parse(R"([{"cardNo": "C0003", "cardClass": 0, "cardCount": 4, "convertedCount": 0,
                                           "convertedGold": 0}])");
    // The totals here already contain the reward: 20 cash plus the 50 of getCash makes 70. The
    // user takes the total, so adding getCash on top would give 120.
    const Json updated = Json::Parse(R"({"Cash": 70, "Gold": 100, "cardInventory": [
        {"cardNo": "C0003", "cardClass": 0, "haveCardCount": 4, "level": 1, "isActivate": true}]})");
    Exchange(TutorialReward(ETutorialRewardType::TUTORIAL_FINISH,
                            {{"cardList", cardList}, {"getCash", 50}, {"updatedObject", updated}}),
             [&] { client->ConfirmTutorialReward("u1", ETutorialRewardType::TUTORIAL_FINISH, true); });

    EXPECT_EQ(user.GetCash(), 70);
    EXPECT_EQ(user.inventory.GetCardCount("C0003"), 4);
    EXPECT_TRUE(ui->IsTutorialEndRewardConfirmed());
    // The cards wait in the store's queue together with the state before the reward, cash 20 and
    // no C0003, although the user already has 70 and four cards.
    const std::optional<TakeRewardData> cards = lobby->DequeueZirRewardWaitQueue();
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->rewardData.type, ERewardType::GET_CARD);
    EXPECT_EQ(Json::Parse(cards->rewardData.contents), cardList);
    EXPECT_EQ(cards->prevCashAmount, 20);
    ASSERT_TRUE(cards->prevInventory);
    EXPECT_EQ(cards->prevInventory->GetCardCount("C0003"), 0);
    // One entry was queued for the whole reward; the gems add none of their own.
    EXPECT_FALSE(lobby->DequeueZirRewardWaitQueue());
}

TEST_F(BackendStartUp, ATakenTutorialRewardOrAFilledSlotLeavesTheStoreAsItWas) {
    for (const char* answer : {"ERR_ALREADY_TROPHY_INSERTED", "ERR_DB", "ERR_NO_RESPONSE"}) {
        SCOPED_TRACE(answer);
        Exchange(answer, [&] { client->ConfirmTutorialReward("u1", ETutorialRewardType::TUTORIAL_1, true); });
        EXPECT_FALSE(lobby->GetSlotTrophyData());
        // An error word is still an answer, so the request must not stay open after it.
        EXPECT_FALSE(NetworkManager::IsRequesting());
    }
}

TEST_F(BackendStartUp, AtTheFirstLobbyStepATrophyTakenBeforeMovesTheTutorialOn) {
    // The lobby's start asks for the tutorial's trophy at that step; the backend answers that it was taken.
    backend.Respond([](const BackendStub::Request& request) {
        // Whatever else the lobby asks for fails with ERR_DB, which leaves the taken trophy as the
        // one answer that can move the tutorial on.
        return BackendStub::Reply{request.path.ends_with("/ConfirmTutorialReward") ? "ERR_ALREADY_CONFIRMED"
                                                                                   : "ERR_DB"};
    });
    // The step has to be set before the lobby is copied into the scene, since its start decides by
    // this flag what to ask for.
    user.tutorialFlag = static_cast<int>(ETutorialStep::Lobby1);
    MakeCopy(Assets::Find<Template>("LobbyStart")->Root(), stage.screen);
    const auto sent = [&](std::string_view command) {
        return std::ranges::count_if(
            backend.Requests(), [&](const BackendStub::Request& request) { return request.path.ends_with(command); });
    };
    // Idleness alone would not do as a condition: nothing is being requested before the first
    // command goes out either. Waiting for the flag command as well also keeps the loop at the end
    // from passing over an empty set.
    ASSERT_TRUE(FramesUntil([&] { return sent("/RequestSetTutorialFlag") > 0 && !NetworkManager::IsRequesting(); }));
    EXPECT_EQ(sent("/ConfirmTutorialReward"), 1);
    // The local step moves to Lobby2 even though the stub answers the flag command itself with
    // ERR_DB.
    EXPECT_EQ(user.tutorialFlag, static_cast<int>(ETutorialStep::Lobby2));
    for (const BackendStub::Request& request : backend.Requests()) {
        if (request.path.ends_with("/RequestSetTutorialFlag")) {
            EXPECT_EQ(request.document["Flag"].As<int>(), static_cast<int>(ETutorialStep::Lobby2));
        }
    }
}

}  // namespace
}  // namespace duelgate::test
