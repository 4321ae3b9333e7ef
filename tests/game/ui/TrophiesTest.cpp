/*
 * Runs the lobby's trophy screens against a stubbed backend and checks what they show, what they
 * send and what they leave in the store. The screen tests put a trophy into the shared
 * LobbyDataManager, open a tile or pop-up on the stage, then let staged time or a tap move it on.
 * Tests of the replies skip the screens, call the client directly and read the store and UserInfo
 * afterwards. Replies must be scripted before the tap or request that needs them, and the request
 * log runs on through a whole test, so counts and indexes are totals since its start.
 */
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendFixture.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/CustomButton_New.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyUI_SlotTrophy.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using enum ESlotTrophyType;
using enum ETrophyStatus;
using testing::HasSubstr;

// Sets the least and greatest contents to the same number, so that a range on screen can be
// matched exactly: gold 100 gives both minGold and maxGold 100. Only the fixed rare card has a
// single field.
BoxProductShopData Product(std::string itemNo, int gold, int pieces, int cards, int fixRare = 0) {
    BoxProductShopData product;
    product.ItemNo = std::move(itemNo);
    product.minGold = product.maxGold = gold;
    product.minPiece = product.maxPiece = pieces;
    product.minCard = product.maxCard = cards;
    product.fixRareCard = fixRare;
    return product;
}

/// The lobby's data, the backend's clock and the trophy screens, with a backend on the loopback.
class Trophies : public BackendTest {
protected:
    // The id "u1" is also the end of the key SlotTrophyKey_u1 that a test below reads back. Ink 50
    // and cash 100 are the sums from which the openings start, and the tutorial test replaces flag
    // 111 with 100.
    Trophies() {
        UserInfo::Instance().Id = "u1";
        UserInfo::Instance().tutorialFlag = 111;
        UserInfo::Instance().SetUserInfoData({.ID = "u1", .MagicInk = 50, .Cash = 100});
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        // Now() reads TimeManager, so the server time has to be set before a test writes a start
        // or expiry time. It is taken from Clock, the same source that the scripted trophy data
        // uses for its times.
        lobby->AddComponent<TimeManager>()->SetServerTime(Clock::UtcNow().ToText());
        // The three gold amounts differ, so the gold text alone tells whose contents a pop-up
        // shows: 20 is TRO_0001, 100 is TRO_0003 and 450 is TRO_0005.
        store->boxProductInfo.SetTrophyProductInfo(
            {Product("TRO_0001", 20, 4, 0), Product("TRO_0003", 100, 20, 1), Product("TRO_0005", 450, 90, 3, 1)});
        stage.Frame();
    }

    DateTime Now() const { return TimeManager::nowUTC(); }

    /// A trophy whose cool time began so long ago.
    void Slot(std::string itemNo, ESlotTrophyType type, ETrophyStatus status, TimeSpan waited = {}) {
        // The guid is "g1" throughout, which the tests on requests and stored keys rely on. A
        // trophy that is not chosen yet has no start time, so it gets a default DateTime and
        // waited is ignored.
        store->SetSlotTrophyData(std::move(itemNo), "g1", type, status,
                                 status == SLOT_NOT_CHOOSED ? DateTime() : Now() - waited);
    }

    // The path must lead to an object with a Label, as neither lookup is checked. This returns the
    // text with its markup, so expected strings must contain the colour and size tags; use
    // PlainText() to compare without them.
    static std::string TextOf(Ref<Object> root, std::string_view path) {
        return root->FindChild(path)->FindComponent<Label>()->Text();
    }

    /// Taps and waits until the hub has sent so many requests and handled their replies.
    void TapAndSettle(Ref<Object> target, size_t requests) {
        // The count is the total since the start of the test, not the number that this tap causes.
        // The ASSERT leaves only this helper when it fails, so the calling test still goes on to
        // its next line.
        stage.hand.Tap(target);
        Settle(requests);
        ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    }

    // These two must stay in this order: store is made from lobby, and members are initialised as
    // they are declared. Both exist before the constructor's body runs, which adds TimeManager to
    // the one and products to the other.
    const Ref<Object> lobby = Object::Create("Lobby");
    const Ref<LobbyDataManager> store = lobby->AddComponent<LobbyDataManager>();
};

// The wait so far is 170 minutes less 0.2 s, out of 180 minutes, so 10 minutes and 0.2 s remain.
// That small surplus keeps the first frame on the hours and minutes form, just before the red one
// begins.
TEST_F(Trophies, TheTileCountsDownInRedForTheLastTenMinutesAndEndsTheCoolTimeItself) {
    const auto tile = stage.Add<MainLobbyUI_SlotTrophy>("lobby/parts/SlotTrophyTile");
    const auto shown = [&] { return TextOf(tile->GetObject(), "Active/Glow/Time/Label"); };

    // TRO_0003 waits 3 hours.
    Slot("TRO_0003", OPEN_OR_COOLTIME, SLOT_IN_COOLTIME, TimeSpan::FromMinutes(170) - TimeSpan::FromSeconds(0.2));
    tile->Open();
    stage.Frame();
    EXPECT_EQ(shown(), "0h 10m");

    // Half a second uses up the 0.2 s surplus: about 9 minutes 59.7 s remain, which crosses the
    // ten-minute limit and shows as 9m 59s, with each number in its own colour tag.
    stage.Run(0.5);
    EXPECT_EQ(shown(), "<color=#FF0000FF>9</color>m <color=#FF0000FF>59</color>s");

    // Ten more minutes bring the countdown about 0.3 s past its end. The tile itself must then
    // change the status in the store, and the empty request log shows that it does so without
    // asking the backend.
    stage.Run(10 * 60);
    EXPECT_EQ(shown(), "Open now!");
    EXPECT_EQ(store->GetSlotTrophyData()->status, SLOT_COOLTIME_DONE);
    EXPECT_TRUE(backend.Requests().empty());

    // The next tap opens it, and then asks for the player's record.
    backend.Respond([](const BackendStub::Request& request) {
        if (request.path.ends_with("RequestOpenTrophy")) return BackendStub::Reply{"ERR_REMAIN_COOLTIME"};
        return BackendStub::Reply{"ERR_DB"};
    });
    // Two requests are expected from one tap: the opening, and the user record that is asked for
    // after the refusal. Waiting for only the first would let the checks run before the second is
    // logged.
    TapAndSettle(tile->GetObject(), 2);
    ASSERT_EQ(backend.Requests().size(), 2u);
    // The type tells the ways of opening apart: 3 after a finished cool time, as here, 2 for gems
    // while it still runs, and 0 for the new trophy that is not in the slot.
    EXPECT_EQ(backend.Requests()[0].document["type"].As<int>(), 3);
    EXPECT_EQ(backend.Requests()[0].document["guid"].ToText(), "g1");
    EXPECT_THAT(backend.Requests()[1].path, HasSubstr("RequestUserInfoData"));
    // Refused: the slot stays.
    EXPECT_TRUE(store->GetSlotTrophyData());
    stage.TakeProblems();
}

// The stored text is the item number and the guid joined by an underscore, so the same trophy with
// another guid counts as new. The last case is the exception: a trophy whose cool time already
// runs is not revealed, even though the stored text differs.
TEST_F(Trophies, TheTileRevealsOnlyATrophyThatThisDeviceHasNotShown) {
    const auto tile = stage.Add<MainLobbyUI_SlotTrophy>("lobby/parts/SlotTrophyTile");
    struct Case {
        std::string stored;
        ETrophyStatus status;
        bool isNew;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", SLOT_NOT_CHOOSED, true},
             {"TRO_0003_g1", SLOT_NOT_CHOOSED, false},
             {"TRO_0003_g0", SLOT_COOLTIME_DONE, true},
             {"TRO_0003_g0", SLOT_IN_COOLTIME, false},
         }) {
        SCOPED_TRACE(c.stored);
        // Closing the tile writes the key, so each case has to remove what the one before it left.
        // A case without a stored text leaves the key missing instead of writing an empty one.
        Preferences::Delete("SlotTrophyKey_u1");
        if (!c.stored.empty()) Preferences::SetText("SlotTrophyKey_u1", c.stored);
        Slot("TRO_0003", OPEN_OR_COOLTIME, c.status, TimeSpan::FromMinutes(1));
        tile->Open();
        EXPECT_EQ(tile->IsNewSlotTrophy(), c.isNew);
        EXPECT_EQ(store->isCreateSlotTrophyUI, c.isNew);
        // Closing marks the trophy as shown.
        tile->Close();
        // The same text is expected after all four cases, so closing also marks a trophy that was
        // not revealed, and replaces the older g0 entry.
        EXPECT_EQ(Preferences::GetText("SlotTrophyKey_u1"), "TRO_0003_g1");
    }
}

// Follows one trophy through the pop-up's states: opened now it gives 20 gold, like TRO_0001, and
// waited for it gives its own 100. The cases tell these apart by the gold text, matched with its
// surrounding markup so that 20 cannot match inside a longer number.
TEST_F(Trophies, ThePopUpShowsTheRangesOfWhatAnOpeningWouldGive) {
    const auto popUp = stage.Add<SlotTrophyInfoPopUpUI>("lobby/popups/SlotTrophyInfoPopUp");
    const Ref<Object> window = popUp->GetObject()->FindChild("Window");
    const auto gold = [&] { return TextOf(window, "Body/Ranges/Gold"); };
    const auto toggle = window->FindChild("Body/Wait");
    const auto open = window->FindChild("Body/Open");

    // Not begun and not to be waited for, it holds what the first trophy does.
    Slot("TRO_0003", OPEN_OR_COOLTIME, SLOT_NOT_CHOOSED);
    popUp->Open();
    stage.Frames(2);
    EXPECT_THAT(gold(), HasSubstr(">20 <"));
    // The trophy's own picture, not a gold cup for every trophy.
    const Ref<Sprite> own = ResourceManager::Instance().lobbySprites.ValueOr("TRO_0003");
    ASSERT_TRUE(own);
    EXPECT_EQ(window->FindChild("Body/Trophy")->FindComponent<Image>()->GetSprite(), own);
    EXPECT_TRUE(open->IsActiveInHierarchy());
    EXPECT_FALSE(window->FindChild("Body/Open/Price")->IsActive());

    // Choosing to wait swaps the contents to the trophy's own and hides the open button, since the
    // choice is now between starting the wait and not. The second tap below turns the choice back
    // before closing.
    stage.hand.Tap(toggle);
    EXPECT_THAT(gold(), HasSubstr(">100 <"));
    EXPECT_EQ(TextOf(window, "Body/Start/Hours"), "3h 00m");
    EXPECT_FALSE(open->IsActiveInHierarchy());
    stage.hand.Tap(toggle);
    popUp->Close();
    stage.Frames(10);

    // Once it waits it holds its own, whatever the toggle says; one gem comes off every five minutes.
    Slot("TRO_0003", OPEN_OR_COOLTIME, SLOT_IN_COOLTIME, TimeSpan::FromMinutes(59));
    // Of 180 minutes 59 have passed, so 121 remain, which reads 2h 1m. At one gem for each five
    // minutes that is 24.2, rounded up to 25.
    popUp->Open();
    stage.Frames(2);
    EXPECT_THAT(gold(), HasSubstr(">100 <"));
    EXPECT_EQ(TextOf(window, "Body/Remain"), "2h 1m left");
    EXPECT_EQ(TextOf(window, "Body/Open/Price/Amount"), "25");

    backend.RespondAll("ERR_LACK_CASH");
    // The reply is an error, so the opening must not count: isTrophyOpened stays false. The
    // request carries type 2 and tutorialFlag 0, in contrast to the free tutorial opening further
    // down, which sends 1.
    TapAndSettle(open, 1);
    EXPECT_EQ(backend.Requests().back().document["type"].As<int>(), 2);
    EXPECT_EQ(backend.Requests().back().document["tutorialFlag"].As<int>(), 0);
    EXPECT_FALSE(store->isTrophyOpened);
    // The refusal offers gems, and the pop-up stays.
    EXPECT_TRUE(ForwardCanvasHelper::GetMessagePopUpUI()->IsOpen());
    EXPECT_TRUE(popUp->IsOpen());
}

TEST_F(Trophies, TheSlotsCountDownShowsNoWholeDaysAndEndsItsCoolTime) {
    const auto popUp = stage.Add<SlotTrophyInfoPopUpUI>("lobby/popups/SlotTrophyInfoPopUp");
    const Ref<Object> window = popUp->GetObject()->FindChild("Window");
    // Gives TRO_0005 a wait of 36 hours, from which the remaining times below are worked out. The
    // first start time leaves 25 hours 10 minutes, and with the whole day dropped the label reads
    // 1h 10m.
    store->AddTrophyOpenInfoData("TRO_0005", 36, 144, "00481");
    Slot("TRO_0005", COOLTIME_ONLY, SLOT_IN_COOLTIME, TimeSpan::FromHours(36) - TimeSpan::FromMinutes(25 * 60 + 10));
    popUp->Open();
    stage.Frames(2);
    EXPECT_EQ(TextOf(window, "Body/Remain"), "1h 10m left");

    // The next tick, 30 s later, finds the cool time over.
    Slot("TRO_0005", COOLTIME_ONLY, SLOT_IN_COOLTIME, TimeSpan::FromHours(36) - TimeSpan::FromSeconds(10));
    // The pop-up is not opened again after the data changed, so its own tick has to notice. With
    // 10 s left and 30 s run, the cool time is 20 s over, and the tick must update the label, the
    // stored status and the open button together.
    stage.Run(30);
    EXPECT_EQ(TextOf(window, "Body/Remain"), "Ready to open");
    EXPECT_EQ(store->GetSlotTrophyData()->status, SLOT_COOLTIME_DONE);
    EXPECT_TRUE(window->FindChild("Body/Open")->IsActiveInHierarchy());
}

// A trophy's wait before it starts reads as whole hours and no minutes, in either language.
TEST_F(Trophies, TheWaitBeforeAStartReadsInHoursAndMinutesInEitherLanguage) {
    const auto popUp = stage.Add<SlotTrophyInfoPopUpUI>("lobby/popups/SlotTrophyInfoPopUp");
    const Ref<Object> window = popUp->GetObject()->FindChild("Window");
    store->AddTrophyOpenInfoData("TRO_0005", 36, 144, "00481");
    // Each pass checks two labels for one language: the choice to wait for TRO_0003, in plain
    // text, and the fixed cool time of TRO_0005, whose minutes are in a smaller size. The tags are
    // part of the expected text.
    for (const auto& [language, toWait, coolTime] :
         {std::tuple{ELanguageType::ENGLISH, "3h 00m", "36h <size=40>00m</size>"},
          std::tuple{ELanguageType::KOREAN, "3시간 00분", "36시간 <size=40>00분</size>"}}) {
        // The language is set before the pop-up opens, so that the texts it fills in are already
        // those of this pass.
        GameOptionManager::Instance()->SetLanguageName(language);
        Slot("TRO_0003", OPEN_OR_COOLTIME, SLOT_NOT_CHOOSED);
        popUp->Open();
        stage.Frames(2);
        stage.hand.Tap(window->FindChild("Body/Wait"));
        EXPECT_EQ(TextOf(window, "Body/Start/Hours"), toWait);
        popUp->Close();
        stage.Frames(10);

        // A trophy of this type is shown with its cool time under Body/CoolTime, without the
        // toggle being tapped first.
        Slot("TRO_0005", COOLTIME_ONLY, SLOT_NOT_CHOOSED);
        popUp->Open();
        stage.Frames(2);
        EXPECT_EQ(TextOf(window, "Body/CoolTime"), coolTime);
        popUp->Close();
        stage.Frames(10);
    }
    // The language belongs to a singleton, not to the fixture, so it is put back here. A failed
    // EXPECT does not leave the test, so this line is reached after a mismatch too.
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
}

TEST_F(Trophies, TheChanceTrophyRunsOutOnItsBarAndAFreeOneOpensWithoutAQuestion) {
    const auto chance = stage.Add<ChanceTrophyPopUpUI>("lobby/popups/ChanceTrophyPopUp");
    Slot("TRO_0005", COOLTIME_ONLY, SLOT_NOT_CHOOSED);
    store->SetNewTrophyData("TRO_0002", "n1", Now().AddSeconds(150), ENewTrophyType::OPEN_CHOOSABLE);
    chance->Open();
    stage.Frames(2);
    const Ref<Object> window = chance->GetObject()->FindChild("Window");
    // With 150 s left the bar is half full, so a full bar stands for 300 s. The tolerance of 0.01
    // allows 3 s of that, more than the two frames take.
    EXPECT_NEAR(window->FindChild("Body/Bar/Fill")->FindComponent<Image>()->FillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(TextOf(window, "Body/Bar/Time"), "2 min 30 s left");

    backend.RespondAll("ERR_EXPIRED");
    // The first request goes out on this one tap, with no message to confirm in between. The
    // refusal leaves the pop-up open, so the countdown can be followed to its end afterwards.
    TapAndSettle(window->FindChild("Buttons/Open"), 1);
    EXPECT_EQ(backend.Requests().back().document["type"].As<int>(), 0);
    EXPECT_EQ(backend.Requests().back().document["guid"].ToText(), "n1");
    EXPECT_TRUE(chance->IsOpen());

    // One second more than the 150 s given above. At the end the pop-up closes itself, the new
    // trophy leaves the store and the flag for an open chance pop-up is cleared.
    stage.Run(151);
    EXPECT_FALSE(chance->IsOpen());
    EXPECT_FALSE(store->GetNewTrophyData());
    EXPECT_FALSE(store->isOpeningChancePopUp);
    stage.TakeProblems();
}

// The countdown hands over bare minutes and seconds, and each language's text reads them.
TEST_F(Trophies, TheChanceCountdownReadsInMinutesAndSecondsInEitherLanguage) {
    const auto chance = stage.Add<ChanceTrophyPopUpUI>("lobby/popups/ChanceTrophyPopUp");
    Slot("TRO_0005", COOLTIME_ONLY, SLOT_NOT_CHOOSED);
    const Ref<Object> window = chance->GetObject()->FindChild("Window");
    struct Case {
        ELanguageType language;
        double seconds;
        const char* shown;
    };
    // Fractions are dropped, so 65.5 s reads 1 min 5 s and 299.5 s reads 4 min 59 s. The half
    // second also keeps the frames after opening from crossing into the next lower second.
    for (const Case& c :
         {Case{ELanguageType::ENGLISH, 65.5, "1 min 5 s left"}, Case{ELanguageType::ENGLISH, 299.5, "4 min 59 s left"},
          Case{ELanguageType::ENGLISH, 9.5, "0 min 9 s left"}, Case{ELanguageType::KOREAN, 65.5, "1분 5초 남음"}}) {
        GameOptionManager::Instance()->SetLanguageName(c.language);
        store->SetNewTrophyData("TRO_0004", "n1", Now().AddSeconds(c.seconds), ENewTrophyType::OPEN_CHOOSABLE);
        chance->Open();
        stage.Frames(2);
        EXPECT_EQ(TextOf(window, "Body/Bar/Time"), c.shown);
        chance->Close();
    }
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    stage.TakeProblems();
}

// The chance trophy asks its three questions, to open it or the slot's trophy for gems or to let it go, under the
// title of its own; the slot trophy's early opening asks under the notice's.
TEST_F(Trophies, TheChanceTrophysQuestionsGoUnderTheirOwnTitle) {
    // The lobby's interface provides the message pop-up in which the questions appear, so it is
    // added and its pop-up fetched before the first tap.
    const auto lobbyUI = stage.Add<UIManager_MainLobby>("lobby/parts/LobbyUI");
    const Ref<MessagePopUpUI> question = lobbyUI->MsgPopUp();
    const auto chance = stage.Add<ChanceTrophyPopUpUI>("lobby/popups/ChanceTrophyPopUp");
    const auto panel = stage.Add<SlotTrophyChanceInfoPopUpUI>("lobby/popups/SlotTrophyChanceInfoPopUp");
    const auto slotInfo = stage.Add<SlotTrophyInfoPopUpUI>("lobby/popups/SlotTrophyInfoPopUp");
    store->AddTrophyOpenInfoData("TRO_0005", 36, 144, "00481");
    Slot("TRO_0005", COOLTIME_ONLY, SLOT_IN_COOLTIME, TimeSpan::FromHours(2));
    store->SetNewTrophyData("TRO_0004", "n1", Now().AddSeconds(200), ENewTrophyType::OPEN_CHOOSABLE);
    chance->Open();
    panel->Open();
    stage.Frames(2);
    // Returns the title of the question that the tap raised. It is read before closing, and the
    // question is closed each time so that the next IsOpen() check can only be met by the next
    // tap.
    const auto asked = [&](const Ref<Object>& tapped) {
        stage.hand.Tap(tapped);
        stage.Frames(2);
        EXPECT_TRUE(question->IsOpen());
        const std::string title = TextOf(question->GetObject(), "Window/Title");
        question->Close();
        stage.Frames(2);
        return title;
    };
    const Ref<Object> window = chance->GetObject()->FindChild("Window");
    EXPECT_EQ(asked(window->FindChild("Buttons/Open")), UIText("00283"));
    EXPECT_EQ(asked(window->FindChild("GiveUp")), UIText("00283"));
    EXPECT_EQ(asked(panel->GetObject()), UIText("00283"));
    // With both chance screens closed, the last question can only come from the slot's own pop-up.
    // Its trophy has waited 2 of 36 hours, so an opening now is an early one.
    chance->Close();
    panel->Close();
    slotInfo->Open();
    stage.Frames(2);
    EXPECT_EQ(asked(slotInfo->GetObject()->FindChild("Window/Body/Open")), UIText("00020"));
    stage.TakeProblems();
}

TEST_F(Trophies, TheTrophyDataPutsANewTrophyIntoAnEmptySlotOrBesideIt) {
    // Builds the trophy data reply. An empty slotGuid also blanks the item number and start time,
    // which makes the slot empty; newType 1 is a trophy to decide on and 0 a free one.
    const auto reply = [](std::string slotGuid, int newType) {
        return BackendStub::Enciphered({{"slotTrophyItemNo", slotGuid.empty() ? "" : "TRO_0003"},
                                        {"slotTrophyGUID", slotGuid},
                                        {"slotTrophyType", 1},
                                        {"slotTrophyStatus", 2},
                                        {"slotTrophyQuestNo", ""},
                                        {"slotTrophyWaitStartTime", slotGuid.empty() ? "" : Clock::UtcNow().ToText()},
                                        {"newTrophyItemNo", "TRO_0005"},
                                        {"newTrophyGUID", "n1"},
                                        {"newTrophyType", newType},
                                        {"newTrophyQuestNo", ""},
                                        {"newTrophyExpireTime", Clock::UtcNow().AddMinutes(5).ToText()}});
    };
    backend.RespondAll(reply("", 1));
    // With nothing in the slot the new trophy moves into it, keeps its guid n1 and waits for the
    // player's choice, so no chance pop-up is called for.
    client->RequestUserTrophyData("u1", true);
    Settle(1);
    EXPECT_EQ(store->GetSlotTrophyData()->Guid(), "n1");
    EXPECT_EQ(store->GetSlotTrophyData()->SlotTrophyType(), COOLTIME_ONLY);
    EXPECT_EQ(store->GetSlotTrophyData()->status, SLOT_NOT_CHOOSED);
    EXPECT_FALSE(store->isOpeningChancePopUp);

    // The same new trophy now meets an occupied slot: g1 stays there, n1 is kept beside it, and
    // the chance pop-up is flagged to open.
    backend.RespondAll(reply("g1", 1));
    client->RequestUserTrophyData("u1", true);
    Settle(2);
    EXPECT_EQ(store->GetSlotTrophyData()->Guid(), "g1");
    EXPECT_EQ(store->GetNewTrophyData()->Guid(), "n1");
    EXPECT_TRUE(store->isOpeningChancePopUp);

    // A free one is opened at once, for nothing, and not kept.
    store->DeleteNewTrophyData();
    // The responder must tell the two paths apart, because this one call leads to two requests.
    // They are the third and fourth of the test, hence Settle(4) and index 3. The opening is
    // refused, and still the trophy is not kept.
    backend.Respond([&](const BackendStub::Request& request) {
        return BackendStub::Reply{request.path.ends_with("RequestOpenTrophy") ? "ERR_DB" : reply("g1", 0)};
    });
    client->RequestUserTrophyData("u1", true);
    Settle(4);
    EXPECT_EQ(backend.Requests()[3].document["type"].As<int>(), 0);
    EXPECT_EQ(backend.Requests()[3].document["guid"].ToText(), "n1");
    EXPECT_FALSE(store->GetNewTrophyData());
    EXPECT_TRUE(store->isOpeningNormalTrophy);
    stage.TakeProblems();
}

TEST_F(Trophies, AnOpeningSetsTheMoneyAndCardsThatTheBackendSays) {
    Slot("TRO_0003", OPEN_OR_COOLTIME, SLOT_COOLTIME_DONE, TimeSpan::FromHours(4));
    // The gold in openTrophyResponse is what the trophy held, while updatedObject carries the new
    // totals: 50 and 100 make 150. The Gold total is read back as GetMagicInk().
    const Json opened{
        {"openTrophyResponse",
         {{"cardList", Json::Array()},
          {"pieceList", Json::Array()},
          {"emoticonList", Json::Array()},
          {"gold", 100},
          {"slotTrophyItemNo", ""},
          {"slotTrophyGUID", ""},
          {"slotTrophyType", 0},
          {"slotTrophyStatus", 0}}},
        {"updatedObject",
         {{"emoticonInventory", Json::Array({Json{{"ItemNo", "EMC001_1"}, {"HasItem", true}}})},
          {"cardInventory", Json::Array({Json{{"cardNo", "C0003"}, {"haveCardCount", 5}, {"havePieceCount", 24}}})},
          {"Cash", 90},
          {"Gold", 150}}}};
    backend.RespondAll(BackendStub::Enciphered(opened));
    client->RequestOpenTrophy("u1", "g1", EOpenTrophyRequestType::OPEN_SLOT_TROPHY_COMP_COOLTIME, false, true, 0);
    Settle(1);
    EXPECT_TRUE(store->isTrophyOpened);
    EXPECT_EQ(UserInfo::Instance().GetCash(), 90);
    EXPECT_EQ(UserInfo::Instance().GetMagicInk(), 150);
    EXPECT_EQ(UserInfo::Instance().inventory.GetCardCount("C0003"), 5);
    // A record that names no trophy leaves the slot to its tile.
    EXPECT_EQ(store->GetSlotTrophyData()->Guid(), "g1");

    // A refused opening after a successful one has to reset isTrophyOpened, or the earlier success
    // would still stand. The cash stays at the 90 of the last good reply.
    backend.RespondAll("ERR_MISMATCH_KEY");
    client->RequestOpenTrophy("u1", "g1", EOpenTrophyRequestType::OPEN_SLOT_TROPHY_COMP_COOLTIME, false, true, 0);
    Settle(2);
    EXPECT_FALSE(store->isTrophyOpened);
    EXPECT_EQ(UserInfo::Instance().GetCash(), 90);
}

TEST_F(Trophies, TheFreeTutorialOpeningMovesTheTutorialFlagOnceInItsReplyStep) {
    const Ref<Object> controller = Object::Create("LobbyController");
    // The controller only for its tutorial flag: the lobby's start is not part of this.
    controller->AddComponent<LobbyManager>()->StopAllRoutines();
    UserInfo::Instance().tutorialFlag = 100;
    Slot("TRO_0002", OPEN_OR_COOLTIME, SLOT_IN_COOLTIME, TimeSpan::FromMinutes(1));
    const auto popUp = stage.Add<SlotTrophyInfoPopUpUI>("lobby/popups/SlotTrophyInfoPopUp");
    popUp->Open();
    stage.Frames(2);
    // The pop-up's own guide has reached the free opening.
    popUp->SetNormalTrophyTutorial();
    stage.Frames(2);
    ASSERT_EQ(popUp->CurrTutoStep(), ENormalTrophyTutoStep::FREE_OPEN);
    ASSERT_TRUE(popUp->IsTutorialOpen());

    const Json opened{
        {"openTrophyResponse",
         {{"cardList", Json::Array()},
          {"pieceList", Json::Array()},
          {"emoticonList", Json::Array()},
          {"gold", 10},
          {"slotTrophyItemNo", ""},
          {"slotTrophyGUID", ""},
          {"slotTrophyType", 0},
          {"slotTrophyStatus", 0}}},
        {"updatedObject",
         {{"emoticonInventory", Json::Array()}, {"cardInventory", Json::Array()}, {"Cash", 100}, {"Gold", 60}}}};
    backend.RespondAll(BackendStub::Enciphered(opened));
    // Requests sent before the opening are counted out here, so the checks below look only at what
    // the opening causes: itself and the request that sets the flag.
    const size_t before = backend.Requests().size();
    popUp->RequestImmediateOpenTrophy();
    Settle(before + 2);
    // The extra frames give a repeated flag request time to show up. Without them the count below
    // could pass before a second one was sent.
    stage.Frames(10);
    ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));

    // The opening was free, and the normal trophy guide counts as done: 100 and 1 make 101, not 111.
    EXPECT_EQ(backend.Requests()[before].document["tutorialFlag"].As<int>(), 1);
    EXPECT_EQ(UserInfo::Instance().tutorialFlag, 101);
    size_t flagRequests = 0;
    // Counts by path over everything since the opening instead of checking one index, so a repeat
    // is found wherever it falls in the log.
    for (size_t i = before; i < backend.Requests().size(); ++i) {
        if (backend.Requests()[i].path.find("RequestSetTutorialFlag") != std::string::npos) ++flagRequests;
    }
    EXPECT_EQ(flagRequests, 1u);
}

}  // namespace
}  // namespace duelgate::test
