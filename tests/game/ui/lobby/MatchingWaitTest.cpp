// The lobby's older matchmaking wait screens, which nothing in the game opens: the pop-up and the overlay.
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/MatchingUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/audio/SoundSource.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Counts the cancels that the lobby asks for; always busy, so that a cancel reaches it.
class BusyMatchmaker : public NewGameLiftClientManager {
public:
    bool isRequesting() const override { return true; }
    void RequestPersonalMatchAsync() override {}
    Routine CancelMatchAsync() override {
        ++cancels;
        co_return;
    }

    int cancels = 0;
};

/// One of the two screens, reached the same way.
struct WaitScreen {
    Ref<Component> screen;
    std::string_view look;  ///< Where the text, the particles and the button lie.
    std::function<void()> open;

    Ref<Object> Find(std::string_view name) const {
        return screen->GetObject()->FindChild(Format("{0}/{1}", look, name));
    }
    std::string Text() const { return Find("Message")->FindComponent<Label>()->Text(); }
    Color TextColor() const { return Find("Message")->FindComponent<Label>()->GetColor(); }
    bool CancelShown() const { return Find("Cancel")->IsActiveInHierarchy(); }
    Ref<ParticleEmitter> Particles(std::string_view name) const { return Find(name)->FindComponent<ParticleEmitter>(); }
    bool Shows(std::string_view particles) const {
        const Ref<ParticleEmitter> emitter = Particles(particles);
        return emitter->IsActiveInHierarchy() && emitter->IsPlaying();
    }
};

class MatchingWait : public testing::Test {
protected:
    MatchingWait() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        matchmaker = Object::Create("Matchmaker")->AddComponent<BusyMatchmaker>();
        controller = MakeCopy(Assets::Find<Template>("LobbyStart")->Root(), stage.screen)
                         ->FindInChildren<LobbyManager>(Inactive::Include);
        stage.Frames(2);
        lobby = controller->UIManager();
        UserInfo::Instance().tutorialFlag = 111;
        popUp = lobby->MatchingUI();
        overlay = UIManagerBase::GetManager<UIManager_ForwardCanvas>()->AccessUIObject<MatchingUI>("MatchingUI");
    }

    WaitScreen PopUpScreen() const {
        return {popUp, "Window/Body/Look", [this] { popUp->Open(); }};
    }
    WaitScreen OverlayScreen(MatchingUI::EType type = MatchingUI::EType::PersonalMatch) const {
        return {overlay, "Look", [this, type] {
                    overlay->SetData(type);
                    overlay->Open();
                }};
    }

    /// The keys of the wait's sound effects that are sounding; the pop-up's own opening and closing are left out.
    static std::vector<std::string> Heard() {
        std::vector<std::string> keys;
        for (const Ref<SfxPlayer> player : Scenes::FindAllActive<SfxPlayer>()) {
            if (player->FindComponent<SoundSource>()->IsPlaying() && player->SfxKey().starts_with("SFX_Lobby_"))
                keys.push_back(player->SfxKey());
        }
        return keys;
    }

    InterfaceStage stage;
    Ref<BusyMatchmaker> matchmaker;
    Ref<LobbyManager> controller;
    Ref<UIManager_MainLobby> lobby;
    Ref<MatchingPopUpUI> popUp;
    Ref<MatchingUI> overlay;
};

TEST_F(MatchingWait, TheDotsCountOneTwoThreeNoneEverySecondAndANewTextShowsWithinHalfASecond) {
    ASSERT_TRUE(popUp && overlay);
    const std::string searching = UIText("00246");
    for (const WaitScreen& wait : {PopUpScreen(), OverlayScreen()}) {
        SCOPED_TRACE(wait.screen->GetObject()->Name());
        wait.open();
        struct Sample {
            double at;  ///< Seconds since the screen opened.
            std::string_view dots;
        };
        const Sample samples[] = {{0.1, "."},   {0.7, "."}, {1.2, ".."}, {1.7, ".."},
                                  {2.2, "..."}, {3.2, ""},  {3.7, ""},   {4.2, "."}};
        double now = 0;
        for (const Sample& sample : samples) {
            stage.Run(sample.at - now);
            now = sample.at;
            EXPECT_EQ(wait.Text(), searching + std::string(sample.dots)) << "at " << sample.at << " s";
        }
        // A cancel changes text and colour; the next half-second step writes them, with the dots of the moment.
        const Color before = wait.TextColor();
        wait.Find("Cancel")->FindComponent<CustomButton>()->OnClickEvent.Raise();
        EXPECT_EQ(wait.Text(), searching + ".");
        stage.Run(0.35);
        EXPECT_EQ(wait.Text(), UIText("00245") + ".");
        EXPECT_NE(wait.TextColor(), before);
    }
    EXPECT_EQ(matchmaker->cancels, 2);
}

TEST_F(MatchingWait, ThePopUpPutsTheHandAwayAndLocksOrCancelsWithItsOwnTextColourParticlesAndSound) {
    ASSERT_TRUE(popUp);
    const WaitScreen wait = PopUpScreen();
    lobby->PointHand(lobby->MatchingBtn()->GetObject(), lobby->MatchingBtn()->GetObject());
    ASSERT_TRUE(lobby->LobbyHandUI()->GetObject()->IsActive());

    wait.open();
    stage.Run(0.6);
    EXPECT_FALSE(lobby->LobbyHandUI()->GetObject()->IsActive());
    EXPECT_TRUE(popUp->IsOpen());
    EXPECT_TRUE(wait.CancelShown());
    EXPECT_TRUE(wait.Shows("Searching"));
    EXPECT_FALSE(wait.Find("Cancelling")->IsActive());
    EXPECT_EQ(popUp->CurrentColor(), wait.TextColor());
    EXPECT_THAT(Heard(), ElementsAre("SFX_Lobby_Matching"));

    // The opponent is found: the cancel goes, and so does the chance to ask for it.
    popUp->LockCancel();
    stage.Run(0.5);
    EXPECT_FALSE(wait.CancelShown());
    EXPECT_EQ(popUp->CurrentText(), UIText("00312"));
    EXPECT_EQ(matchmaker->cancels, 0);

    // Shown again it waits afresh; a tap on its cancel asks the lobby, and the cancel's look replaces the search's.
    popUp->Close();
    stage.Run(1);
    EXPECT_FALSE(popUp->GetObject()->IsActive());
    EXPECT_THAT(Heard(), IsEmpty());
    wait.open();
    stage.Run(0.6);
    EXPECT_EQ(popUp->CurrentText(), UIText("00246"));
    // The lobby's loading screen of this stage lies over the pop-up, so the button is pressed from its event.
    wait.Find("Cancel")->FindComponent<CustomButton>()->OnClickEvent.Raise();
    stage.Run(0.6);
    EXPECT_EQ(matchmaker->cancels, 1);
    EXPECT_FALSE(wait.CancelShown());
    EXPECT_FALSE(wait.Find("Searching")->IsActive());
    EXPECT_TRUE(wait.Shows("Cancelling"));
    EXPECT_THAT(Heard(), ElementsAre("SFX_Lobby_MatchCancel"));
    // A cancel under way keeps its text when the opponent is found all the same.
    popUp->LockCancel();
    EXPECT_EQ(popUp->CurrentText(), UIText("00245"));

    // Hidden, it stops both particles, its dots and its sounds.
    popUp->Close();
    stage.Run(1);
    EXPECT_FALSE(wait.Find("Searching")->IsActive());
    EXPECT_FALSE(wait.Find("Cancelling")->IsActive());
    EXPECT_THAT(Heard(), IsEmpty());
    const int dots = popUp->DotCount();
    stage.Run(2);
    EXPECT_EQ(popUp->DotCount(), dots);
    EXPECT_TRUE(stage.TakeProblems().empty());
}

TEST_F(MatchingWait, TheOverlayWaitsForARankedMatchWithACancelAndSetsOffOnAnAdventureWithout) {
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->CurrentType(), MatchingUI::EType::PersonalMatch);

    const WaitScreen adventure = OverlayScreen(MatchingUI::EType::Adventure);
    adventure.open();
    stage.Run(0.2);
    EXPECT_EQ(overlay->CurrentType(), MatchingUI::EType::Adventure);
    EXPECT_EQ(adventure.Text(), UIText("25520") + ".");
    EXPECT_FALSE(adventure.CancelShown());
    EXPECT_TRUE(adventure.Shows("Searching"));
    EXPECT_THAT(Heard(), ElementsAre("SFX_Lobby_Matching"));
    overlay->Close();
    stage.Run(0.2);
    EXPECT_FALSE(overlay->GetObject()->IsActive());
    EXPECT_THAT(Heard(), IsEmpty());

    const WaitScreen ranked = OverlayScreen();
    ranked.open();
    stage.Run(0.2);
    EXPECT_EQ(ranked.Text(), UIText("00246") + ".");
    EXPECT_TRUE(ranked.CancelShown());
    stage.hand.Tap(ranked.Find("Cancel"));
    stage.Run(0.9);
    EXPECT_EQ(matchmaker->cancels, 1);
    EXPECT_EQ(ranked.Text(), UIText("00245") + "..");
    EXPECT_FALSE(ranked.CancelShown());
    EXPECT_FALSE(ranked.Find("Searching")->IsActive());
    EXPECT_TRUE(ranked.Shows("Cancelling"));
    EXPECT_THAT(Heard(), ElementsAre("SFX_Lobby_MatchCancel"));

    // Closing stops everything and hides the cancel button for the next opening.
    overlay->Close();
    stage.Run(0.2);
    EXPECT_FALSE(overlay->GetObject()->IsActive());
    EXPECT_FALSE(ranked.Find("Searching")->IsActive());
    EXPECT_FALSE(ranked.Find("Cancelling")->IsActive());
    EXPECT_FALSE(ranked.Find("Cancel")->IsActive());
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_TRUE(stage.TakeProblems().empty());
}

}  // namespace
}  // namespace duelgate::test
