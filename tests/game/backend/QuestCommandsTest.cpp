#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/quests/AttendCheckPopUpUI.h"
#include "game/ui/quests/QuestPopUpUI.h"
#include "game/ui/quests/QuestPopUpUI_Daily.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/scene/Template.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

Json Quest(const std::string& questNo, int progress, int goal) {
    return {{"questNo", questNo},   {"guid", questNo + "-guid"}, {"compValue", goal},
            {"curValue", progress}, {"difficulty", 1},           {"rewardData", {{"type", 0}, {"contents", "100"}}}};
}

Json Block(int claims, Json list) {
    return {{"dailyQuestClearCount", claims}, {"endDate", "2030-01-02T00:00:00.000Z"}, {"list", std::move(list)}};
}

class BackendQuests : public BackendTest {
protected:
    BackendQuests() {
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        stage.Place<LobbyDataManager>("Data: {components: {LobbyDataManager: }}");
        lobby = MakeCopy(Assets::Find<Template>("lobby/parts/LobbyUI")->Root(), stage.screen)
                    ->FindInChildren<UIManager_MainLobby>(Inactive::Include);
        user.Id = "u1";
        user.SetUserInfoData({.MagicInk = 500, .Cash = 40});
        store()->myQuest.SetUserQuestInfoS2CDatas(
            Json::Array({Quest("DQ_0001", 1, 1), Quest("DQ_0002", 0, 1)}).As<std::vector<UserQuestInfo::S2CData>>());
        row = lobby->GetObject()->FindInChildren<UserQuestItemUI>(Inactive::Include);
        hub->AddObjForRequestProcessing(std::string(UserQuestItemUI::kRegistryName), row);
    }

    static Ref<LobbyDataManager> store() { return LobbyDataManager::Instance(); }

    UserInfo& user = UserInfo::Instance();
    Ref<UIManager_MainLobby> lobby;
    Ref<UserQuestItemUI> row;
};

TEST_F(BackendQuests, AClaimRenewsTheQuestsPaysTheRewardAndTellsItsRow) {
    backend.RespondAll(BackendStub::Enciphered({{"rewardData", {{"type", 0}, {"contents", "100"}}},
                                                {"updatedObject", {{"Gold", 600}, {"Cash", 40}}},
                                                {"questData", Block(1, Json::Array({Quest("DQ_0002", 0, 1)}))}}));
    client->ConfirmCompletedMyQuest("u1", "DQ_0001-guid");
    Settle();

    EXPECT_TRUE(row->IsConfirmed());
    EXPECT_EQ(user.GetMagicInk(), 600);
    EXPECT_EQ(store()->questCompleteCount, 1);
    ASSERT_EQ(store()->myQuest.UserQuestInfoCount(), 1);
    EXPECT_EQ(store()->myQuest.GetUserQuestInfo(0)->questNo, "DQ_0002");
    EXPECT_EQ(lobby->RewardUI()->PrevUserGameMoneyAmount(), 600) << "counted from the 500 before";
}

// A claim that did not go through leaves the row's flag down, so that it shows no reward of an earlier claim.
TEST_F(BackendQuests, AClaimThatIsRefusedOrCannotBeReadTellsNoRowAndChangesNothing) {
    for (const std::string& reply : {std::string("ERR_NOT_ENOUGH_VALUE"), std::string("ERR_MISMATCH_KEY"),
                                     BackendStub::Enciphered(Json{{"rewardData", {{"type", 0}, {"contents", "100"}}}}),
                                     BackendStub::Enciphered(Json::Parse(R"({"questData": 3})")),
                                     BackendStub::Enciphered({{"rewardData", {{"type", 0}, {"contents", "100"}}},
                                                              {"updatedObject", {{"Gold", 600}}},
                                                              {"questData", {{"dailyQuestClearCount", 1}}}})}) {
        backend.RespondAll(reply);
        hub->AddObjForRequestProcessing(std::string(UserQuestItemUI::kRegistryName), row);
        const size_t sent = backend.Requests().size();
        client->ConfirmCompletedMyQuest("u1", "DQ_0001-guid");
        Settle(sent + 1);
        EXPECT_FALSE(row->IsConfirmed()) << reply;
        EXPECT_EQ(user.GetMagicInk(), 500) << reply;
        EXPECT_EQ(store()->myQuest.UserQuestInfoCount(), 2) << reply;
    }
}

// The daily box pays its gems and renews the day's quests, their count and their renewal from one reply; one without
// the quest list is unreadable and changes nothing, so that the box is not paid again beside a stale count.
TEST_F(BackendQuests, TheDailyBoxPaysAndRenewsTheDayOrChangesNothing) {
    const Json paid = {{"getCash", 30}, {"updatedObject", {{"Cash", 70}}}, {"ConfirmCount", 1}};
    Json withoutList = paid;
    withoutList.Set("questData", {{"dailyQuestClearCount", 0}, {"endDate", "2030-01-02T00:00:00.000Z"}});
    Json whole = paid;
    whole.Set("questData", Block(0, Json::Array({Quest("DQ_0003", 0, 1)})));
    struct Case {
        Json reply;
        bool read;
    };
    for (const Case& c : {Case{withoutList, false}, Case{whole, true}}) {
        SCOPED_TRACE(c.reply.Write());
        store()->SetDailyQuestFinishCount(5);
        const DateTime renewal = store()->QuestNextRefreshTime();
        stage.log.Clear();
        backend.RespondAll(BackendStub::Enciphered(c.reply));
        const size_t sent = backend.Requests().size();
        client->ConfirmCompletedMyDailyQuest("u1", true);
        Settle(sent + 1);
        EXPECT_EQ(user.GetCash(), c.read ? 70 : 40);
        EXPECT_EQ(store()->questCompleteCount, c.read ? 0 : 5);
        EXPECT_EQ(store()->myQuest.UserQuestInfoCount(), c.read ? 1 : 2);
        EXPECT_EQ(store()->QuestNextRefreshTime() != renewal, c.read);
        EXPECT_EQ(lobby->RewardUI()->isOpen(), c.read);
        EXPECT_EQ(stage.log.Contains("ConfirmCompletedMyDailyQuest Response is unreadable: the reply lacks \"list\""),
                  !c.read);
    }
}

TEST_F(BackendQuests, AnAttendanceClaimOpensTheRewardScreenAndTellsItsDay) {
    const Ref<AttendCheckItemUI> day = lobby->GetObject()->FindInChildren<AttendCheckItemUI>(Inactive::Include);
    hub->AddObjForRequestProcessing(std::string(AttendCheckItemUI::kRegistryName), day);
    backend.RespondAll("ERR_MISMATCH_KEY");
    client->RequestConfirmMyAttendQuest("u1", 2, true);
    Settle();
    EXPECT_FALSE(day->IsConfirmed());
    EXPECT_FALSE(lobby->RewardUI()->isOpen());

    backend.RespondAll(BackendStub::Enciphered(
        {{"rewardData", {{"type", 1}, {"contents", "10"}}}, {"updatedObject", {{"Gold", 500}, {"Cash", 50}}}}));
    // The registry empties once no counted request is in flight, as each claim's step registers again.
    hub->AddObjForRequestProcessing(std::string(AttendCheckItemUI::kRegistryName), day);
    client->RequestConfirmMyAttendQuest("u1", 2, true);
    Settle(2);
    EXPECT_EQ(backend.Requests().back().document.Get<int>("Day"), 2);
    EXPECT_TRUE(day->IsConfirmed());
    EXPECT_EQ(user.GetCash(), 50);
    EXPECT_TRUE(lobby->RewardUI()->isOpen());
    EXPECT_EQ(lobby->RewardUI()->PrevUserCashAmount(), 50) << "counted from the 40 before";
}

// Rows of quests that are gone would stay bound to them and could claim them.
TEST_F(BackendQuests, AnEmptyQuestListClosesTheRowsShownBefore) {
    const Ref<QuestPopUpUI_Daily> popUp = lobby->DailyQuestPopUpUI();
    ASSERT_TRUE(popUp);
    popUp->Open();
    stage.Frame();
    const auto openRows = [&] {
        int open = 0;
        for (const Ref<UserQuestItemUI> shown : popUp->GetObject()->FindAllInChildren<UserQuestItemUI>()) {
            open += shown->QuestInfo() ? 1 : 0;
        }
        return open;
    };
    EXPECT_EQ(openRows(), 2);
    store()->myQuest.SetUserQuestInfoS2CDatas({});
    popUp->UpdateUI();
    EXPECT_EQ(openRows(), 0);
}

// A renewal that the busy hub refused is asked for at a later tick, once; the countdown then reads the new time. The
// daily page of the tabbed pop-up counts down alike, but does not open at all while the hub is busy.
TEST_F(BackendQuests, ARenewalThatABusyHubRefusedIsAskedForAgainAndItsCountdownMoves) {
    struct Case {
        Ref<PopUpUI> popUp;
        const char* countdown;
        bool opensWhileBusy;
    };
    for (const Case& each : {Case{lobby->DailyQuestPopUpUI(), "Window/Body/Renewal/Time", true},
                             Case{lobby->MyQuestPopUpUI(), "Window/Body/Daily/Renewal/Time", false}}) {
        ASSERT_TRUE(each.popUp);
        SCOPED_TRACE(each.countdown);
        // The tabbed pop-up opens only after the tutorials.
        user.tutorialFlag = 111;
        const size_t before = backend.Requests().size();
        store()->SetEndDate(DateTime(2000, 1, 1));
        backend.RespondAll(BackendStub::Enciphered(Block(0, Json::Array({Quest("DQ_0003", 0, 2)}))));
        if (each.opensWhileBusy) {
            hub->EnqueueNA([] {});
            hub->InvokeNA();
            ASSERT_TRUE(NetworkManager::IsRequesting());
        }
        each.popUp->Open();
        // A free hub takes the renewal at the first tick, which may reach the backend before the next line.
        if (each.opensWhileBusy) EXPECT_EQ(backend.Requests().size(), before);
        ASSERT_TRUE(FramesUntil([&] { return backend.Requests().size() > before && !NetworkManager::IsRequesting(); }));
        EXPECT_EQ(store()->QuestNextRefreshTime(), DateTime(2030, 1, 2));
        const Ref<Label> countdown = each.popUp->GetObject()->FindChild(each.countdown)->FindComponent<Label>();
        // The zero that the countdown showed is plain; a remaining time is coloured.
        ASSERT_TRUE(FramesUntil([&] { return countdown->Text().starts_with("<color="); })) << countdown->Text();
        stage.Frame();
        EXPECT_EQ(backend.Requests().size(), before + 1);
        each.popUp->Close();
        ASSERT_TRUE(FramesUntil([&] { return !each.popUp->GetObject()->IsActive(); }));
    }
}

}  // namespace
}  // namespace duelgate::test
