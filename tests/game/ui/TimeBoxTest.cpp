/*
 * Checks the tile that counts down to the next time box, against a stubbed backend and simulated
 * time. A record in the LobbyDataManager holds the backend's end time; the tile starts with a
 * later end and brings it down as income icons arrive. It keeps a target end, which the arrivals
 * lower, and a shown end, which follows the target frame by frame. Tapping the tile sends a
 * request, and the reply either starts a new cycle or leaves a toast that hints at the wait.
 */
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/lobby/MainLobbyUI_TimeBox.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;

/// The time box tile on the backend's clock, with a backend on the loopback.
class TimeBox : public BackendTest {
protected:
    // The members below, the tile included, already exist when this body runs. The server time is
    // set after both loads, and the end times in the tests are measured from that clock.
    TimeBox() {
        UserInfo::Instance().Id = "u1";
        UserInfo::Instance().tutorialFlag = 111;
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        lobby->AddComponent<TimeManager>()->SetServerTime(Clock::UtcNow().ToText());
        stage.Frame();
    }

    DateTime Now() const { return TimeManager::nowUTC(); }

    /// A box that the backend says is ready so long from now, with a decrease still to be shown.
    void Record(TimeSpan left, int decrease, std::string reward = "BOX_0001", std::string questNo = "TQ_0001") {
        // The start is worked out backwards from the end: with 1 hour left of a 240 minute
        // interval, the box began 3 hours ago. A negative time left gives a box that is already
        // due.
        const DateTime end = Now() + left;
        store->SetTimeQuestData({.QuestNo = std::move(questNo),
                                 .Reward = std::move(reward),
                                 .StartTime = end.AddMinutes(-240),
                                 .EndTime = end,
                                 .DecreaseTime = decrease,
                                 .Interval = 240});
        // Read back from the store so that the tile and the later comparisons use the same stored
        // record.
        const auto record = store->GetTimeQuestData();
        tile->SetData(record->StartTime, record->EndTime, record->DecreaseTime, record->Interval);
        tile->UpdateUI();
        tile->Open();
    }

    // The seconds by which the shown end lies behind the backend's: it begins at the decrease, for
    // example 1000, and reaches 0 when the two meet.
    double ShownLeft() const { return (tile->ShownEndTime() - store->GetTimeQuestData()->EndTime).TotalSeconds(); }

    static std::string Toast() {
        // The toast is found by its object name. If there is none the text is empty, so the
        // caller's text check fails instead of a null object being used.
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        return toast ? toast->FindInChildren<Label>()->Text() : "";
    }

    // These are initialised in the order written: the store needs the lobby object, so it comes
    // after it.
    const Ref<Object> lobby = Object::Create("Lobby");
    const Ref<LobbyDataManager> store = lobby->AddComponent<LobbyDataManager>();
    const Ref<MainLobbyUI_TimeBox> tile = stage.Add<MainLobbyUI_TimeBox>("lobby/parts/TimeBoxTile");
};

TEST_F(TimeBox, EachArrivingIconTakesTwoHundredSecondsUntilTheShownEndMeetsTheBackends) {
    Record(TimeSpan::FromHours(1), 1000);
    EXPECT_TRUE(tile->isGainTimeScore);
    EXPECT_EQ(ShownLeft(), 1000);

    tile->StartCreateIncome();
    EXPECT_EQ(tile->CreateEffectCount(), 5);
    // The arrivals are called by hand with no frame in between, so the flying icons add nothing:
    // 1000 - 4 x 200 leaves 200, and the fifth call brings it to 0.
    for (int icon = 1; icon <= 4; ++icon) tile->UpdateTime(MainLobbyUI_TimeBox::kSecondsPerIcon);
    EXPECT_EQ((tile->TargetEndTime() - store->GetTimeQuestData()->EndTime).TotalSeconds(), 200);
    tile->UpdateTime(MainLobbyUI_TimeBox::kSecondsPerIcon);
    EXPECT_EQ(tile->TargetEndTime(), store->GetTimeQuestData()->EndTime);

    // The shown end follows: a quarter of the gap, at least 4 s a frame, and the last 5 s at once.
    stage.Run(2);
    EXPECT_EQ(tile->ShownEndTime(), store->GetTimeQuestData()->EndTime);
    // The gain flag outlasts the countdown's catching up. It is cleared once the flight is over,
    // about 0.04 x 5 + 2.9 = 3.1 s after the start.
    stage.Run(1.1);
    EXPECT_FALSE(tile->isGainTimeScore);
}

TEST_F(TimeBox, ADecreaseThatNoIconCarriesIsTakenOffWhenTheFlightEnds) {
    // 150 s make no icon; 1,100 s make five, and their last 100 s come with the end of the flight.
    for (const int decrease : {150, 1100}) {
        SCOPED_TRACE(decrease);
        Record(TimeSpan::FromHours(1), decrease);
        tile->StartCreateIncome();
        // Whole-number division: 150 / 200 makes 0 icons and 1100 / 200 makes 5, leaving 150 s and
        // 100 s that no icon carries.
        EXPECT_EQ(tile->CreateEffectCount(), decrease / 200);
        // The flight lasts longer with more icons: 2.9 s for none and 3.1 s for five. Only then is
        // the remainder taken off the target, and the shown end gets another second to follow.
        stage.Run(0.04f * static_cast<float>(decrease / 200) + 2.9);
        EXPECT_EQ(tile->TargetEndTime(), store->GetTimeQuestData()->EndTime);
        stage.Run(1);
        EXPECT_EQ(tile->ShownEndTime(), store->GetTimeQuestData()->EndTime);
    }
}

TEST_F(TimeBox, TheIncomeIconsFlyIntoTheBoxAndTheirArrivalsBringTheEndDown) {
    Record(TimeSpan::FromHours(1), 1000);
    tile->StartCreateIncome();
    // The first icon lands after its delay, its burst, its pause, its flight and its shrink: 1.66 s.
    stage.Run(1.5);
    // At 1.5 s no icon has landed, so the target still has the full 1000 s to go.
    EXPECT_EQ((tile->TargetEndTime() - store->GetTimeQuestData()->EndTime).TotalSeconds(), 1000);
    // The fifth has landed by 1.82 s, well before the flight's end puts the backend's end in place by itself.
    stage.Run(0.5);
    // The others follow 0.04 s apart, so the fifth lands at 1.66 + 4 x 0.04 = 1.82 s. At 2.0 s the
    // flag is still set, which shows that the arrivals lowered the target and not the end of the
    // flight.
    EXPECT_EQ(tile->TargetEndTime(), store->GetTimeQuestData()->EndTime);
    EXPECT_TRUE(tile->isGainTimeScore);
}

TEST_F(TimeBox, TheShownEndClosesAQuarterOfItsGapEachFrame) {
    Record(TimeSpan::FromHours(1), 100);
    // The target drops by the whole 100 s at once and the shown end follows in parts: 100 - 25 =
    // 75, then 75 - 18.75 = 56.25. Both steps exceed the 4 s minimum, so the quarter decides.
    tile->UpdateTime(100);
    stage.Frame();
    EXPECT_DOUBLE_EQ(ShownLeft(), 75);
    stage.Frame();
    EXPECT_DOUBLE_EQ(ShownLeft(), 56.25);
}

TEST_F(TimeBox, TheCountdownGoesOnWhenTheHomeScreenShowsAgain) {
    Record(TimeSpan::FromHours(1), 0);
    const Ref<Label> time = tile->GetObject()->FindChild("Running/Time")->FindComponent<Label>();
    stage.Run(1.5);
    // 1.5 s off an hour leaves 59:58.5, and the fraction is cut.
    EXPECT_EQ(time->Text(), "00 : 59 : 58");

    // A page hides the home screen for a while.
    const Ref<Object> home = tile->GetObject()->Parent();
    home->SetActive(false);
    stage.Run(20);
    home->SetActive(true);
    // The hidden 20 s count as well: 1.5 + 20 + 2 = 23.5 s off the hour gives 59:36. The time has
    // to come from the clock, not from frames that the tile has seen.
    stage.Run(2);
    EXPECT_EQ(time->Text(), "00 : 59 : 36");
}

// The wait is given as a rounded number that is still 1 with 5 minutes left. The last case has the
// same 5 minutes but another quest and reward, and gets a different message.
TEST_F(TimeBox, ABoxThatIsNotReadySaysRoughlyHowLongItWillBe) {
    struct Case {
        TimeSpan left;
        std::string reward;
        std::string questNo;
        std::string shown;
    };
    for (const Case& c : std::initializer_list<Case>{
             {TimeSpan::FromMinutes(50), "BOX_0001", "TQ_0001", "about 2 more"},
             {TimeSpan::FromMinutes(90), "BOX_0001", "TQ_0001", "about 4 more"},
             {TimeSpan::FromMinutes(5), "BOX_0001", "TQ_0001", "about 1 more"},
             {TimeSpan::FromMinutes(5), "", "CQ_99", "No more boxes"},
         }) {
        SCOPED_TRACE(c.shown);
        Record(c.left, 0, c.reward, c.questNo);
        // The cases share one backend, so the requests made so far are counted first and the test
        // waits for one more.
        const size_t before = backend.Requests().size();
        // Set before the tap so that the failure is ready when the request arrives. The request is
        // sent even though the box is not due, and the hint follows the refusal.
        backend.RespondAll("ERR_NO_SUCCEED");
        stage.hand.Tap(tile->GetObject());
        Settle(before + 1);
        ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
        stage.Frame();
        EXPECT_EQ(backend.Requests().back().document["IsConfirm"].ToText(), "true");
        EXPECT_THAT(Toast(), HasSubstr(c.shown));
    }
}

TEST_F(TimeBox, AConfirmedBoxStartsTheTileOnTheNewCycle) {
    Record(-TimeSpan::FromSeconds(1), 0);
    stage.Frame();
    EXPECT_EQ(tile->GetObject()->FindChild("Running/Time")->FindComponent<Label>()->Text(), "Ready!");

    // Fixed before the tap, so the tile can be compared with the end that the reply carried. Some
    // frames pass before the text is read, which is why it says 03:59:59 and not 04:00:00.
    const DateTime next = Now().AddMinutes(240);
    backend.RespondAll(BackendStub::Enciphered({{"TimeQuestInfo",
                                                 {{"QuestNo", "TQ_0001"},
                                                  {"Reward", "BOX_0001"},
                                                  {"StartTime", Now()},
                                                  {"EndTime", next},
                                                  {"DecreaseTime", 0},
                                                  {"Interval", 240}}}}));
    stage.hand.Tap(tile->GetObject());
    Settle(1);
    ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    stage.Frame();
    EXPECT_NEAR((tile->ShownEndTime() - next).TotalSeconds(), 0, 0.001);
    EXPECT_EQ(tile->GetObject()->FindChild("Running/Time")->FindComponent<Label>()->Text(), "03 : 59 : 59");
}

}  // namespace
}  // namespace duelgate::test

namespace duelgate::test {
namespace {

// The older tile is handed no data directly and finds the record through the store, so Record must
// run before its Open. With 70 minutes left the hint says 3, and with 5 minutes it still says 1
// and not 0.
TEST_F(TimeBox, TheOlderTileCutsItsHintTowardsZero) {
    const auto older = stage.Place<MainLobbyUI_TimeQuest>(R"(Older: {size: [300, 300],
        components: {MainLobbyUI_TimeQuest: {m_TakeBtn: ., m_QuestRemainTimeText: Time}, Image: {}, CustomButton: {}},
        children: {Time: {size: [300, 60], components: {Label: {}}}}})");
    for (const auto& [left, shown] : {std::pair{70, "about 3 more"}, std::pair{5, "about 1 more"}}) {
        SCOPED_TRACE(left);
        Record(TimeSpan::FromMinutes(left), 0);
        older->Open();
        const size_t before = backend.Requests().size();
        backend.RespondAll("ERR_NO_SUCCEED");
        stage.hand.Tap(older->GetObject());
        Settle(before + 1);
        ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
        stage.Frame();
        EXPECT_THAT(Toast(), HasSubstr(shown));
    }
}

}  // namespace
}  // namespace duelgate::test
