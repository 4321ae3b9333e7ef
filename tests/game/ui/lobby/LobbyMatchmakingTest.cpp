// How the lobby's controller starts a match request and meets its outcomes, with a stand-in for the matchmaking.
#include <gmock/gmock.h>

#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;

/// Records what the lobby asks of the matchmaking, and is busy when a test says so.
class StandInMatchmaker : public NewGameLiftClientManager {
public:
    bool isRequesting() const override { return busy; }
    void RequestPersonalMatchAsync() override { ++rankedRequests; }
    void StartFriendMatching(std::string placementId) override { placements.push_back(std::move(placementId)); }
    Routine CancelMatchAsync() override {
        ++cancels;
        co_return;
    }

    bool busy = false;
    int rankedRequests = 0;
    int cancels = 0;
    std::vector<std::string> placements;
};

/// The lobby's controller, data store and interface, as the scene puts them together, with the stand-in.
class LobbyMatchmaking : public testing::Test {
protected:
    LobbyMatchmaking() {
        matchmaker = Object::Create("Matchmaker")->AddComponent<StandInMatchmaker>();
        controller = MakeCopy(Assets::Find<Template>("LobbyStart")->Root(), stage.screen)
                         ->FindInChildren<LobbyManager>(Inactive::Include);
        stage.Frames(2);
        lobby = controller->UIManager();
        button = lobby->MatchingBtn();
        UserInfo::Instance().tutorialFlag = 111;
        SetDeck(Deck::kFullCardCount, false);
    }

    static void SetDeck(int copies, bool unavailable) {
        Deck& deck = UserInfo::Instance().GetCurrentDeck();
        deck.Clear();
        deck.AddCard("C0003", copies, 1);
        LobbyDataManager::Instance()->bugCards =
            unavailable ? std::vector<std::string>{"C0003"} : std::vector<std::string>{};
    }

    /// The toast's text, empty when none shows; each look puts it away.
    std::string TakeToast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        if (!toast || !toast->IsActive()) return "";
        const std::string text = toast->FindChild("Message")->FindComponent<Label>()->Text();
        toast->SetActive(false);
        return text;
    }

    std::string Caption() const { return button->GetObject()->FindInChildren<Label>()->Text(); }

    InterfaceStage stage;
    Ref<StandInMatchmaker> matchmaker;
    Ref<LobbyManager> controller;
    Ref<UIManager_MainLobby> lobby;
    Ref<LobbyMatchBtn> button;
};

TEST_F(LobbyMatchmaking, ARequestIsRefusedForAnUnavailableCardThenTheDecksSizeThenTheTutorial) {
    struct Case {
        bool unavailable;
        int copies;
        int tutorialFlag;
        bool busy;
        std::string_view toast;  ///< Empty when the request is not refused.
        int requests;
    };
    const Case cases[] = {
        {true, 30, 111, false, "00073", 0},
        {true, 29, 5, false, "00073", 0},
        {false, 29, 5, false, "00046", 0},
        {false, 31, 111, false, "00046", 0},
        {false, 30, 5, false, "00177", 0},
        {false, 30, 9997, false, "", 1},
        {false, 30, 111, false, "", 1},
        // A busy matchmaking is asked nothing more, but the checks still come first.
        {false, 30, 111, true, "", 0},
        {true, 30, 111, true, "00073", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("unavailable {0}, {1} cards, tutorial {2}, busy {3}", c.unavailable, c.copies,
                            c.tutorialFlag, c.busy));
        SetDeck(c.copies, c.unavailable);
        UserInfo::Instance().tutorialFlag = c.tutorialFlag;
        matchmaker->busy = c.busy;
        matchmaker->rankedRequests = 0;
        // As a press of the battle button leaves it.
        button->SetButtonState(SpriteButton::EState::Disable);
        // An open page closes before any check, whatever the checks say.
        lobby->OpenDeckPage();
        ASSERT_TRUE(lobby->isOpenedPage());

        controller->RequestPersonalMatch();
        EXPECT_FALSE(lobby->isOpenedPage());
        EXPECT_EQ(TakeToast(), c.toast.empty() ? "" : UIText(c.toast));
        EXPECT_EQ(matchmaker->rankedRequests, c.requests);
        // A refusal gives the battle button back; otherwise the matchmaking has it.
        EXPECT_EQ(button->State() == SpriteButton::EState::Enable, !c.toast.empty());
    }
}

TEST_F(LobbyMatchmaking, EveryFailureGivesTheLobbyBackWithItsTextAndPlacingLocksTheCancel) {
    struct Case {
        std::string_view word;
        bool reset;
        std::string_view toast;
    };
    const Case cases[] = {
        {"ERR_REQUEST_TIMEOUT", true, "00065"},
        {"ERR_REQUEST_FAILURE", true, "00068"},
        {"FAILED_CANNOT_MATCHING", true, "00075"},
        {"FAILED_UNAVAILABLE_CARD_IN_DECK", true, "00073"},
        {"FAILED_LACK_CARD", true, "00046"},
        {"FAILED", true, "00075"},
        {"TIMED_OUT", true, "00075"},
        {"BAD_LATENCY", true, "00151"},
        {"CANCELLED", true, ""},
        {"SUCCEED", false, ""},
        {"PLACING", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        button->UnlockCancel();
        button->OpenMatchingUI();
        controller->MatchCallback(std::string(c.word));
        // The toast waits until the matchmaking banner has slid away, so that the two never show together.
        if (c.reset) {
            EXPECT_EQ(TakeToast(), "");
            ASSERT_TRUE(stage.FramesUntil([] { return !MainLobbyLayeredUIHelper::IsMatchingMessageOpen(); }));
            stage.Frames(1);
        }
        EXPECT_EQ(TakeToast(), c.toast.empty() ? "" : UIText(c.toast));
        EXPECT_EQ(button->IsMatching(), !c.reset);
        EXPECT_EQ(button->IsLock(), c.word == "PLACING");
        if (c.reset) EXPECT_EQ(Caption(), UIText("00624"));
    }
    EXPECT_TRUE(stage.TakeProblems().empty());

    // Once the server is being placed, a press of the battle button asks nothing.
    matchmaker->busy = true;
    button->ClickEvent();
    EXPECT_EQ(matchmaker->cancels, 0);
    EXPECT_EQ(matchmaker->rankedRequests, 0);

    // A word that is not in the table changes nothing.
    for (const char* word : {"UNHEARD_OF", "", "succeed"}) {
        controller->MatchCallback(word);
        EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(HasSubstr("is not implemented.")));
        EXPECT_TRUE(button->IsMatching() && button->IsLock());
        EXPECT_EQ(TakeToast(), "");
    }
}

TEST_F(LobbyMatchmaking, AFriendMatchAndACancelReachTheMatchmakingOnlyInTheStateThatTheyNeed) {
    controller->RequestCancelPersonalMatch();
    EXPECT_EQ(matchmaker->cancels, 0);
    matchmaker->busy = true;
    controller->RequestCancelPersonalMatch();
    EXPECT_EQ(matchmaker->cancels, 1);

    // While a ranked request runs, the friend match's placement is not awaited; the open page closes all the same.
    lobby->OpenDeckPage();
    controller->StartFriendMatch("placement-1");
    EXPECT_TRUE(matchmaker->placements.empty());
    EXPECT_FALSE(lobby->isOpenedPage());
    matchmaker->busy = false;
    controller->StartFriendMatch("placement-2");
    EXPECT_THAT(matchmaker->placements, testing::ElementsAre("placement-2"));
}

}  // namespace
}  // namespace duelgate::test
