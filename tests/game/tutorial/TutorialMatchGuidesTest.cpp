#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/battle/units/SpawnMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/ClientMatch.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/InGameManager_Tutorial.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "support/LogCapture.h"

namespace duelgate::test {
namespace {

using Lock = UIManager_InGame::ELockUIType;

/// The tutorial match as its host sees it: the tutorial's root, the match display and the guide overlay over it, the
/// player north with a unit limit of 8.
struct TutorialMatch {
    explicit TutorialMatch(int tutorialFlag = 1) {
        UITextManager::Instance()->Create("English", EUITextType::Tutorial);
        UserInfo::Instance().tutorialFlag = tutorialFlag;
        overlay = SpawnMaster::SpawnUi<UIManager_InGame_Tutorial>("TutorialOverlay", Vec3(0));
        root = match.root.As<InGameManager_Tutorial>();
        root->tutorialUIManager = overlay;
        overlay->Initialize();
        match.world.north->MaxAllocateUnitCount = 8;
        Stage().Frame();
        Stage().TakeProblems();
    }

    ~TutorialMatch() { UserInfo::Instance().tutorialFlag = 0; }

    LoadedStage& Stage() { return match.world.stage; }

    /// The words of the box, if it shows.
    static std::optional<std::string> Words(const Ref<InGameTutorialUI_Message>& box) {
        if (!box->GetObject()->IsActiveInHierarchy()) return std::nullopt;
        return box->GetObject()->FindInChildren<Label>()->Text();
    }

    ClientMatch match{FieldType::NORTH, "InGameManager_Tutorial"};
    Ref<InGameManager_Tutorial> root;
    Ref<UIManager_InGame_Tutorial> overlay;
};

std::string TutorialText(std::string_view textNo) {
    return UIText(textNo, EUITextType::Tutorial);
}

// The first match's script starts one sequence by state, turn and transition: each standby locks the display and
// sets the lock button's floor at once, and its guide follows the turn banner.
TEST(tutorial_guides, the_first_match_starts_the_sequence_of_its_phase) {
    struct Case {
        std::string what;
        EStateType state;
        int turn;
        EStateTransitionType transition;
        std::optional<int> floor;  // Set by a standby's sequence, below the unit limit of 8.
        std::string shown;         // A tutorial text in the series box, or a guide's log line, or nothing.
    };
    const auto Begin = EStateTransitionType::Begin;
    const auto After = EStateTransitionType::After;
    for (const Case& c : {
             Case{"standby 11: the standby's words", EStateType::Allocateable, 11, Begin, 8, "00050"},
             Case{"standby 12: the guided cards", EStateType::Allocateable, 12, Begin, 6, "CardKey(C0013)"},
             Case{"standby 14: the costliest cards", EStateType::Allocateable, 14, Begin, 6, "Cnt(99) ECardTypes(3)"},
             Case{"a standby below 11 as well", EStateType::Allocateable, 3, Begin, 6, "Cnt(99) ECardTypes(3)"},
             Case{"no After starts anything", EStateType::Allocateable, 11, After, std::nullopt, ""},
             Case{"the monster phase only at 11", EStateType::MonsterPhase, 12, Begin, std::nullopt, ""},
             Case{"battles show no cards", EStateType::Battleable, 13, Begin, std::nullopt, ""},
         }) {
        SCOPED_TRACE(c.what);
        TutorialMatch tutorial;
        LogCapture log;
        tutorial.root->ChangedTurnForTutorial1_new(TurnData{c.state, c.turn, c.transition});
        tutorial.Stage().Frame();
        EXPECT_EQ(tutorial.overlay->showNoticeLockBtn, c.floor.has_value());
        if (c.floor) {
            EXPECT_EQ(tutorial.overlay->noticeUnlockedCount, *c.floor);
            EXPECT_TRUE(tutorial.match.ui->IsLockedUI(Lock::All));
        }
        tutorial.Stage().Run(2.5);
        const std::optional<std::string> series = TutorialMatch::Words(tutorial.overlay->Msg_Start_1());
        if (c.shown.starts_with("000")) {
            EXPECT_EQ(series, TutorialText(c.shown));
        } else {
            EXPECT_EQ(series, std::nullopt);
            if (!c.shown.empty()) EXPECT_TRUE(log.Contains(c.shown));
        }
        if (c.shown.empty()) EXPECT_FALSE(log.Contains("OpenAllocateCardGuide"));
        tutorial.Stage().TakeProblems();
    }
}

// Later tutorial matches close the hand and the lit cell at every turn event, and guide only standbys: the card-info
// lesson until it is passed, then the costliest cards with the display unlocked.
TEST(tutorial_guides, later_matches_close_the_guides_at_every_event_and_teach_only_in_standbys) {
    {
        TutorialMatch tutorial(static_cast<int>(ETutorialStep::Ingame2));
        const Ref<Object> hand = tutorial.overlay->Pointer()->GetObject();
        const Ref<Object> cell = tutorial.overlay->TutorialGuideGridObj();
        for (const TurnData& event : {TurnData{EStateType::Battleable, 12, EStateTransitionType::After},
                                      TurnData{EStateType::MonsterPhase, 12, EStateTransitionType::Begin}}) {
            tutorial.overlay->Pointer()->Open();
            cell->SetActive(true);
            tutorial.root->ChangedTurnForTutorial2(event);
            EXPECT_FALSE(hand->IsActive());
            EXPECT_FALSE(cell->IsActive());
        }
        tutorial.Stage().Run(3);
        EXPECT_EQ(TutorialMatch::Words(tutorial.overlay->Msg_Start_1()), std::nullopt) << "no standby, no lesson";

        tutorial.root->ChangedTurnForTutorial2(TurnData{EStateType::Allocateable, 12, EStateTransitionType::Begin});
        tutorial.Stage().Run(2.5);
        EXPECT_EQ(TutorialMatch::Words(tutorial.overlay->Msg_Start_1()), TutorialText("00049"));
        EXPECT_FALSE(tutorial.overlay->showNoticeLockBtn) << "later matches set no unlock floor";
        tutorial.Stage().TakeProblems();
    }
    // Once the lesson is passed, every standby unlocks the display and guides to the costliest cards.
    TutorialMatch passed(static_cast<int>(ETutorialStep::Ingame2));
    passed.root->passedTutorial7 = true;
    passed.match.ui->LockUI(Lock::All);
    LogCapture log;
    passed.root->ChangedTurnForTutorial2(TurnData{EStateType::Allocateable, 13, EStateTransitionType::Begin});
    EXPECT_EQ(passed.match.ui->LockedBits(), Lock::None);
    passed.Stage().Run(3.5);
    EXPECT_EQ(TutorialMatch::Words(passed.overlay->Msg_Start_1()), std::nullopt);
    EXPECT_TRUE(log.Contains("Cnt(99) ECardTypes(3)"));
    passed.Stage().TakeProblems();
}

// The standby's second "begin ended" frees the standby's locks, but in the first tutorial match the cards stay locked
// for the guides that hand them out one at a time.
TEST(tutorial_guides, the_first_match_keeps_the_cards_locked_when_the_standby_opening_ends) {
    struct Case {
        std::string what;
        int tutorialFlag;
        int32_t stillLocked;
    };
    for (const Case& c : {Case{"the first tutorial match", 1, Lock::CardUI},
                          Case{"a later tutorial match", static_cast<int>(ETutorialStep::Ingame2), Lock::None}}) {
        SCOPED_TRACE(c.what);
        TutorialMatch tutorial(c.tutorialFlag);
        tutorial.match.ui->LockUI(UIManager_InGame::kStandbyLockMask);
        tutorial.match.Notifier().RpcStandbyPhaseBeginEnd2();
        EXPECT_EQ(tutorial.match.ui->LockedBits(), c.stillLocked);
        tutorial.Stage().TakeProblems();
    }

    // Outside the tutorial the same player's standby frees everything.
    UserInfo::Instance().tutorialFlag = 1;
    ClientMatch ranked(FieldType::NORTH);
    ranked.ui->LockUI(UIManager_InGame::kStandbyLockMask);
    ranked.Notifier().RpcStandbyPhaseBeginEnd2();
    EXPECT_EQ(ranked.ui->LockedBits(), Lock::None);
    UserInfo::Instance().tutorialFlag = 0;
    ranked.world.stage.TakeProblems();
}

// A message series shows its texts one tap at a time over the darkened screen, and ends a frame after the last.
TEST(tutorial_guides, a_message_series_goes_one_tap_at_a_time) {
    TutorialMatch tutorial;
    const Ref<UIManager_InGame_Tutorial> overlay = tutorial.overlay;
    const RoutineHandle series =
        overlay->StartRoutine(overlay->ShowMessageUI(std::vector<std::string>{"00050", "00049"}));
    tutorial.Stage().Frame();
    EXPECT_EQ(TutorialMatch::Words(overlay->Msg_Start_1()), TutorialText("00050"));
    EXPECT_TRUE(overlay->MaskRtf()->GetObject()->IsActive());
    EXPECT_FALSE(overlay->UnmaskGuideLineRtf()->GetObject()->IsActive()) << "no window, no frame line";
    overlay->BackPannel()->OnPointerClick({});
    tutorial.Stage().Frame();
    EXPECT_EQ(TutorialMatch::Words(overlay->Msg_Start_1()), TutorialText("00049"));
    overlay->BackPannel()->OnPointerClick({});
    tutorial.Stage().Frames(2);
    EXPECT_FALSE(series.IsRunning());
    EXPECT_FALSE(overlay->MaskRtf()->GetObject()->IsActive());
    EXPECT_FALSE(overlay->BackPannel()->GetObject()->IsActive());

    // An empty series opens and closes at once.
    const RoutineHandle empty = overlay->StartRoutine(overlay->ShowMessageUI(std::vector<std::string>{}));
    tutorial.Stage().Frames(2);
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_FALSE(overlay->Msg_Start_1()->GetObject()->IsActive());
    EXPECT_FALSE(overlay->MaskRtf()->GetObject()->IsActive());
}

// A timed box closes on a tap at once, but swallows taps for its first second; untapped it lasts its time.
TEST(tutorial_guides, a_timed_box_closes_on_a_tap_or_when_its_time_is_up) {
    struct Case {
        std::string what;
        std::optional<double> tapAfter;
        double endsAfter;
    };
    for (const Case& c : {Case{"tapped in its first second", 0.3, 1}, Case{"tapped later", 2.5, 2.5},
                          Case{"untapped", std::nullopt, 6}}) {
        SCOPED_TRACE(c.what);
        TutorialMatch tutorial;
        const Ref<UIManager_InGame_Tutorial> overlay = tutorial.overlay;
        const Ref<InGameTutorialUI_Message> box = overlay->Msg16();
        const RoutineHandle shown = overlay->StartRoutine(overlay->ShowMessageUI(box, 6));
        double elapsed = 0;
        auto runTo = [&](double seconds) {
            for (; elapsed < seconds - 1e-6; elapsed += 0.05) tutorial.Stage().Frame(0.05);
        };
        if (c.tapAfter) {
            runTo(*c.tapAfter);
            EXPECT_TRUE(box->GetObject()->IsActive());
            overlay->NoGraphicPannel_TutorialCanvas()->OnClickEvent.Raise();
            EXPECT_FALSE(box->GetObject()->IsActive()) << "a tap closes the box at once";
        }
        runTo(c.endsAfter - 0.15);
        EXPECT_TRUE(shown.IsRunning());
        EXPECT_TRUE(overlay->NoGraphicPannel_TutorialCanvas()->GetObject()->IsActive()) << "the catcher stays";
        runTo(c.endsAfter + 0.15);
        EXPECT_FALSE(shown.IsRunning());
        EXPECT_FALSE(box->GetObject()->IsActive());
        EXPECT_FALSE(overlay->NoGraphicPannel_TutorialCanvas()->GetObject()->IsActive());
    }
}

// A bubble that would cross a side of the screen moves in, with more room on the left half; one inside stays.
TEST(tutorial_guides, a_bubble_is_kept_on_the_screen) {
    TutorialMatch tutorial;
    tutorial.Stage().Build("Eye: {components: {Camera: {main: true}}}");
    const Ref<InGameTutorialUI_Message> box = tutorial.overlay->Msg16();
    box->Open();
    const Ref<UiRect> bubble = box->MsgRtf();
    const float screenWidth = Camera::Main()->PixelRect().Width();
    const float toPixels = screenWidth / tutorial.overlay->MainCanvas()->GetRect()->Width();
    const float halfWidth = bubble->Width() / 2;
    struct Case {
        std::string what;
        float x, expected;
    };
    for (const Case& c : {Case{"over the left edge", 0, (halfWidth + 40) * toPixels},
                          Case{"over the right edge", screenWidth, screenWidth - (halfWidth + 20) * toPixels},
                          Case{"inside", screenWidth / 2, screenWidth / 2}}) {
        SCOPED_TRACE(c.what);
        Vec3 position = bubble->Position();
        position.x = c.x;
        bubble->SetPosition(position);
        box->UpdateMsgPos(tutorial.overlay->MainCanvas());
        EXPECT_NEAR(bubble->Position().x, c.expected, 0.5f);
    }
}

}  // namespace
}  // namespace duelgate::test
