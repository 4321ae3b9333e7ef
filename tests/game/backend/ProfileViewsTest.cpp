/*
 * Builds profile, ranking and match record views from the lobby's own templates and checks what
 * they request and display. Make puts a view on the stage, Answer decides the reply to each
 * command, and Sent lists the commands that reached the backend. Requests finish over several
 * frames, so the tests pump frames until the hub is idle before they read labels or count
 * commands. Many templates of a test share one backend log, which keeps growing until the test
 * ends.
 */
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/core/GlobalGameData.h"
#include "game/core/XmlDataDic.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/profile/MyGameRecordUI_New.h"
#include "game/ui/profile/SeasonPopUps.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "game/ui/profile/UserProfileDeckUI.h"
#include "platform/object/UiRect.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

/// The profile screens as the lobby builds them, against a backend that answers each command by its name.
class ProfileViews : public BackendTest {
protected:
    // The resources must be loaded before Make can find a template, and the placed
    // LobbyDataManager is the instance that later supplies the trophy table. The viewer's score of
    // 5000 is far from the scores given to other players, so a view that mixes the two up shows a
    // clearly different number.
    ProfileViews() {
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        stage.Place<LobbyDataManager>("Data: {components: {LobbyDataManager: }}");
        user.Id = "me";
        user.SetUserInfoData({.ID = "me", .currentSeasonRankScore = 5000});
    }

    // Copies the template's root under the screen and looks for T in the copy. Inactive objects
    // are included because a view may start out closed.
    template <class T>
    Ref<T> Make(std::string_view templateId) {
        return MakeCopy(Assets::Find<Template>(templateId)->Root(), stage.screen)->FindInChildren<T>(Inactive::Include);
    }

    /// Answers each command by the end of its path; "ERR_DB" for the others.
    void Answer(std::map<std::string, std::string> answers) {
        // The map is moved into the responder, which runs after Answer has returned. Matching is
        // by suffix in the map's key order and the first match wins, so a name that is the ending
        // of another command's name would answer for both.
        backend.Respond([answers = std::move(answers)](const BackendStub::Request& request) {
            for (const auto& [command, answer] : answers) {
                if (request.path.ends_with(command)) return BackendStub::Reply{answer};
            }
            return BackendStub::Reply{"ERR_DB"};
        });
    }

    std::vector<std::string> Sent() const {
        std::vector<std::string> paths;
        for (const BackendStub::Request& request : backend.Requests()) {
            // Keeps the text after the last slash. Without a slash, rfind gives npos, and npos + 1
            // wraps to 0, so the whole path is kept.
            paths.push_back(request.path.substr(request.path.rfind('/') + 1));
        }
        return paths;
    }

    static std::string TextOf(const Ref<Component>& root, std::string_view path) {
        const Ref<Object> found = root->GetObject()->FindChild(path);
        const Ref<Label> label = found ? found->FindComponent<Label>() : nullptr;
        // A missing object or label yields a marker instead of an empty string, so that a test
        // expecting "" cannot pass on a mistyped path.
        return label ? label->Text() : "<missing " + std::string(path) + ">";
    }

    UserInfo& user = UserInfo::Instance();
};

// Another player's change of score is that player's own, not the viewer's score against theirs.
TEST_F(ProfileViews, TheLatestTabShowsTheShownPlayersOwnChangeOfScore) {
    const Ref<UserInfoPopUpUI_InfoPage> page = Make<UserInfoPopUpUI_InfoPage>("lobby/popups/ProfilePage");
    page->SetData("other");
    // The latest record brings the old score 1000 and the user data the current one: 960 - 1000
    // gives -40, and 1000 - 1000 below gives a plain 0. Measured against the viewer's 5000,
    // neither would come out.
    page->SetLastRecordData("other", 1000, 2, 1, 0);
    page->SetUserData({.ID = "other", .currentSeasonRankScore = 960});
    page->SetCurrentPageIndex(0);
    EXPECT_EQ(TextOf(page, "Current/Change/Amount"), "-40");
    page->SetUserData({.ID = "other", .currentSeasonRankScore = 1000});
    page->SetCurrentPageIndex(0);
    EXPECT_EQ(TextOf(page, "Current/Change/Amount"), "0");
    // No slot figures came with the latest record.
    std::ignore = stage.TakeProblems();
}

// A refusal while the hub is busy must not count as the lobby visit's one request of the own page.
TEST_F(ProfileViews, TheOwnPageIsAskedForAgainAfterABusyHubRefusedIt) {
    const Ref<UserInfoPopUpUI_InfoPage> page = Make<UserInfoPopUpUI_InfoPage>("lobby/popups/ProfilePage");
    page->SetData("me");
    // An empty job makes the hub busy without sending a command, which is why Sent() is still
    // empty after the hub has become free.
    hub->EnqueueNA([] {});
    hub->InvokeNA();
    ASSERT_TRUE(NetworkManager::IsRequesting());
    page->Open();
    EXPECT_FALSE(page->IsRespond());
    EXPECT_TRUE(stage.log.Contains("NetworkManager is requesing")) << "a refusal is a warning, not an error";
    ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    EXPECT_TRUE(Sent().empty());

    // Every command now gets ERR_DB. IsRespond is already true before the replies are awaited, so
    // it marks that the requests were accepted, not that they succeeded, and the failed replies do
    // not make the later opening ask again.
    Answer({});
    page->Open();
    EXPECT_TRUE(page->IsRespond());
    ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    EXPECT_THAT(Sent(), testing::UnorderedElementsAre("RequestLastPlayerRecordDatas", "RequestSeasonPlayerRecordDatas",
                                                      "RequestTotalPlayerRecordDatas", "RequestUserInfoData"));
    // Later openings of the visit ask for nothing.
    page->Open();
    stage.Frame();
    EXPECT_EQ(Sent().size(), 4U);
    std::ignore = stage.TakeProblems();
}

// Failed replies for the next player leave nothing of the previous one on the page, and without the player's record
// there is no deck to ask for.
TEST_F(ProfileViews, AnotherPlayersPageWhoseRepliesFailedShowsNothingOfThePlayerBefore) {
    const Ref<UserInfoPopUpUI_InfoPage> page = Make<UserInfoPopUpUI_InfoPage>("lobby/popups/ProfilePage");
    page->SetData("first");
    // Gives the page a complete earlier player, including a deck index, so that anything kept by
    // mistake would show up as a nickname, a season record or a deck request.
    page->SetSeasonRecordData("first", "First", "C0001", 2, 900, 10, 1, 5);
    page->SetUserData({.ID = "first", .CurrentDeckIndex = 1});
    page->SetDefaultPageIndex(1);
    page->SetData("other");
    Answer({});
    page->Open();
    // Four commands are the user's record and the three sets of match records. A deck request
    // could follow only after the record's reply, so one more frame passes before its absence is
    // checked.
    ASSERT_TRUE(FramesUntil([&] { return Sent().size() == 4 && !NetworkManager::IsRequesting(); }));
    stage.Frame();
    EXPECT_THAT(Sent(), testing::Not(testing::Contains("RequestUserDeck")));
    EXPECT_FALSE(page->SeasonRecord());
    EXPECT_EQ(TextOf(page, "SeasonAndTotal/Header/Nickname"), "");
    std::ignore = stage.TakeProblems();
}

TEST_F(ProfileViews, AUserProfileViewAsksForTheRecordAndThenTheDeckOfItsIndex) {
    const Ref<UserInfoPopUp> popUp = Make<UserInfoPopUp>("lobby/popups/UserInfoPopUp");
    const Ref<UserInfoProfileUI> view = popUp->GetObject()->FindInChildren<UserInfoProfileUI>(Inactive::Include);
    Answer({{"RequestUserInfoData",
             BackendStub::Enciphered(
                 {{"ID", "other"}, {"Nickname", "Other"}, {"CurrentDeckIndex", 2}, {"currentSeasonRankScore", 1234}})},
            {"RequestUserDeck",
             BackendStub::Enciphered(Json::Parse(R"([{"cardKey":"C0001","cardCount":2,"level":7}])"))}});
    popUp->SetUserID("other");
    popUp->Open();
    ASSERT_TRUE(FramesUntil([&] { return Sent().size() == 2 && !NetworkManager::IsRequesting(); }));
    // The index 2 comes from CurrentDeckIndex in the first reply, which proves that the deck was
    // requested after the record had been read and not alongside it.
    EXPECT_EQ(backend.Requests().back().document.GetOr("DeckIndex", -1), 2);
    ASSERT_TRUE(view->InfoData());
    EXPECT_EQ(view->InfoData()->Nickname, "Other");
    EXPECT_EQ(view->UserDeck().GetIncludedCardCount("C0001"), 2);
    EXPECT_EQ(view->UserDeck().TryGetCardData("C0001")->level, 1) << "a viewed deck shows every card at level 1";
    EXPECT_TRUE(view->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(TextOf(view, "Figures/Nickname"), "Other");
    EXPECT_EQ(TextOf(view, "Figures/Score/Value"), "1234");

    // Without the record there is no deck index to ask with; the view shows the player empty.
    popUp->Close();
    stage.Frame();
    Answer({});
    popUp->SetUserID("third");
    popUp->Open();
    // Sent() still holds the two commands of the first opening, so one new command makes three. A
    // deck request would make a fourth, and the extra frame gives it time to appear.
    ASSERT_TRUE(FramesUntil([&] { return Sent().size() == 3 && !NetworkManager::IsRequesting(); }));
    stage.Frame();
    EXPECT_EQ(Sent().back(), "RequestUserInfoData");
    EXPECT_FALSE(view->InfoData());
    EXPECT_EQ(view->UserDeck().GetIncludedCardNoCount(), 0);
}

// The own group's box, at the player's tier; the ratings outside the five groups close the view.
TEST_F(ProfileViews, TheRatingRewardsShowTheOwnGroupsBoxAtThePlayersTier) {
    struct Case {
        ERankRating rating;
        const char* group;
    };
    for (const Case& each :
         {Case{ERankRating::BRONZE_5, "Bronze"}, Case{ERankRating::SILVER, "Silver"}, Case{ERankRating::GOLD_1, "Gold"},
          Case{ERankRating::PLATINUM_3, "Platinum"}, Case{ERankRating::MASTER_2, "Master"},
          Case{ERankRating::DIAMOND_1, ""}, Case{ERankRating::CHAMPION, ""}, Case{ERankRating::NONE, ""}}) {
        EXPECT_EQ(RankPopUpUI_Reward::ConvertEnumToStringRaing(each.rating), each.group) << NameOf(each.rating);
    }

    const Ref<RankPopUpUI_Reward> view = Make<RankPopUpUI_Reward>("lobby/popups/RankRatingRewards");
    const auto marked = [&](std::string_view group) {
        return view->GetObject()->FindChild("Groups/" + std::string(group) + "/Mark")->IsActive();
    };
    // A score of 2600 falls in the Master group, whose box is TRO_0006. The table's key joins the
    // box ID with the rating's number, so the cast to int matters: the same box has separate rows
    // for different ratings.
    const int masterScore = 2600;
    user.SetUserInfoData({.ID = "me", .currentSeasonRankScore = masterScore});
    view->Open();
    ASSERT_TRUE(view->GetObject()->IsActive());
    EXPECT_EQ(view->RewardBoxID(), "TRO_0006");
    EXPECT_TRUE(marked("Master"));
    EXPECT_FALSE(marked("Bronze"));
    const std::string key = Format("TRO_0006_{0}", static_cast<int>(GlobalGameData::GetRankName(masterScore)));
    const auto table = LobbyDataManager::Instance()->TrophyDataDic();
    ASSERT_TRUE(table);
    EXPECT_EQ(TextOf(view, "Lines/Gold/Value"), table->FindData("TrophyID", key, "Inc_Gold"));
    // Comparing with the table alone would also pass if both sides were empty, so the label must
    // hold some text as well.
    EXPECT_NE(TextOf(view, "Lines/Gold/Value"), "");
    EXPECT_TRUE(view->GetObject()->FindChild("Lines/Legend")->IsActive());
    EXPECT_EQ(TextOf(view, "BoxName"), "Legendary Trophy");

    // Opening again with score 0 must move the mark, not add one: Bronze gains it, Master loses
    // it, and the line shown for the Master box is hidden again.
    user.SetUserInfoData({.ID = "me", .currentSeasonRankScore = 0});
    view->Open();
    EXPECT_EQ(view->RewardBoxID(), "TRO_0002");
    EXPECT_TRUE(marked("Bronze"));
    EXPECT_FALSE(marked("Master"));
    EXPECT_FALSE(view->GetObject()->FindChild("Lines/Legend")->IsActive());

    // DIAMOND_1 belongs to none of the five groups. The Bronze choice of the opening before must
    // not linger: UpdateUI reports false and the index is -1.
    view->SetData(ERankRating::DIAMOND_1);
    view->Close();
    view->SetData(ERankRating::DIAMOND_1);
    EXPECT_FALSE(view->UpdateUI()) << "no box was chosen";
    EXPECT_EQ(view->CurrentRankIndex(), -1);
    std::ignore = stage.TakeProblems();
}

// A tap expands the row and collapses the one expanded before; a second tap on the same row collapses it.
TEST_F(ProfileViews, TappedMatchRecordsExpandOneAtATime) {
    const Ref<MyGameRecordUI_New> list = Make<MyGameRecordUI_New>("lobby/popups/MatchRecordList");
    const Ref<PersonalMatchRecordItemUI_New> first = Make<PersonalMatchRecordItemUI_New>("lobby/popups/MatchRecordRow");
    const Ref<PersonalMatchRecordItemUI_New> second =
        Make<PersonalMatchRecordItemUI_New>("lobby/popups/MatchRecordRow");
    // Lets a frame pass before reading the heights, so that a change of size has been applied. An
    // expanded row is 1045 high, a collapsed one 268.
    const auto states = [&] {
        stage.Frame();
        return std::vector<float>{first->GetObject()->FindComponent<UiRect>()->Size().y,
                                  second->GetObject()->FindComponent<UiRect>()->Size().y};
    };
    list->SelectItem(first);
    EXPECT_TRUE(first->IsOpenDeckUI());
    EXPECT_EQ(states(), (std::vector<float>{1045, 268}));
    list->SelectItem(second);
    EXPECT_FALSE(first->IsOpenDeckUI());
    EXPECT_TRUE(second->IsOpenDeckUI());
    EXPECT_EQ(states(), (std::vector<float>{268, 1045}));
    list->SelectItem(second);
    EXPECT_FALSE(second->IsOpenDeckUI());
    EXPECT_EQ(states(), (std::vector<float>{268, 268}));
    // Collapsing must also forget the selection. If the list still held this row as the expanded
    // one, this tap would be taken for another collapse and the row would stay shut.
    list->SelectItem(second);
    EXPECT_TRUE(second->IsOpenDeckUI());
}

}  // namespace
}  // namespace duelgate::test
