#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/ClientMatch.h"
#include "game/match/ClientMatchScene.h"
#include "game/match/DeckBase.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/InGameManager_Tutorial.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_HandCard.h"
#include "game/ui/match/InGameUI_MonsterRound.h"
#include "game/ui/match/InGameUI_SpellButton.h"
#include "game/ui/match/InGameUI_UnitLockBtn.h"
#include "platform/assets/Assets.h"
#include "platform/object/UiRect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pointer.h"
#include "support/LogCapture.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

using Lock = UIManager_InGame::ELockUIType;

/// The tutorial match as its host sees it: the tutorial's root, the match display and the guide overlay over it, a
/// camera over the field, the player north with a unit limit of 8.
struct TutorialMatch {
    explicit TutorialMatch(int tutorialFlag = 1) {
        UITextManager::Instance()->Create("English", EUITextType::Tutorial);
        UserInfo::Instance().tutorialFlag = tutorialFlag;
        Stage().Build("Eye: {position: [0, 91, -79], rotation: [45, 0, 0], components: {Camera: {main: true}}}");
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

// A touch on the complete button while the guides hold it says why in the centre box, for 2 s.
TEST(tutorial_guides, the_locked_complete_button_says_why_in_the_tutorial) {
    TutorialMatch tutorial;
    tutorial.match.SetTurn(EStateType::Allocateable, 11);
    tutorial.match.ui->LockUI(Lock::CompleteUI);
    tutorial.match.ui->BottomUI()->Complete();
    tutorial.Stage().Frame();
    EXPECT_EQ(TutorialMatch::Words(tutorial.overlay->Msg_Center()), TutorialText("00048"));
    tutorial.Stage().Run(2.2);
    EXPECT_EQ(TutorialMatch::Words(tutorial.overlay->Msg_Center()), std::nullopt) << "the notice lasts 2 s";
    tutorial.Stage().TakeProblems();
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

// A bubble that would cross a side of the screen moves in, with more room on the left half; one inside stays. Its
// arrow still points at the box's own point, as far as the bubble's straight edge reaches.
TEST(tutorial_guides, a_bubble_is_kept_on_the_screen) {
    TutorialMatch tutorial;
    const Ref<InGameTutorialUI_Message> box = tutorial.overlay->Msg16();
    box->Open();
    const Ref<UiRect> bubble = box->MsgRtf();
    ASSERT_TRUE(box->Arrow() && box->Arrow()->IsActive());
    const float screenWidth = Camera::Main()->PixelRect().Width();
    const float toPixels = screenWidth / tutorial.overlay->MainCanvas()->GetRect()->Width();
    const float halfWidth = bubble->Width() / 2;
    struct Case {
        std::string what;
        float x, expected, arrow;
    };
    for (const Case& c : {Case{"over the left edge", 0, (halfWidth + 40) * toPixels, 80 * toPixels},
                          Case{"over the right edge", screenWidth, screenWidth - (halfWidth + 20) * toPixels,
                               screenWidth - 60 * toPixels},
                          Case{"inside", screenWidth / 2, screenWidth / 2, screenWidth / 2}}) {
        SCOPED_TRACE(c.what);
        Vec3 point = box->Rtf()->Position();
        point.x = c.x;
        box->Rtf()->SetPosition(point);
        Vec3 position = bubble->Position();
        position.x = c.x;
        bubble->SetPosition(position);
        box->UpdateMsgPos(tutorial.overlay->MainCanvas());
        EXPECT_NEAR(bubble->Position().x, c.expected, 0.5f);
        EXPECT_NEAR(box->Arrow()->Position().x, c.arrow, 0.5f);
    }
}

TEST(tutorial_guides, the_complete_prompt_stands_between_the_spell_buttons_and_above_the_round_strip) {
    TutorialMatch tutorial;
    const Ref<InGameUI_BottomUI> bottom = tutorial.match.ui->BottomUI();
    const Ref<InGameUI_MonsterRound> strip = bottom->MonsterRoundUI();
    strip->SetData(11);
    strip->Open();
    tutorial.Stage().Run(3.2);  // Risen into its place.
    const Ref<InGameTutorialUI_Message> prompt = tutorial.overlay->Msg0();
    prompt->Open();
    tutorial.Stage().Frame();
    const Rect bubble = Canvas::ScreenBounds(prompt->MsgRtf()->GetObject());
    for (const Ref<Object> covered : {bottom->LeftSpellBtn()->GetObject(), bottom->RightSpellBtn()->GetObject(),
                                      strip->GetObject(), strip->ArrowRtf()->GetObject()}) {
        EXPECT_FALSE(bubble.Overlaps(Canvas::ScreenBounds(covered))) << covered->Name();
    }
}

/// A placed, living character of the player at a world point, as the placement leaves one.
Ref<Character> PlaceNorthCharacter(LoadedStage& stage, Vec3 at) {
    const Ref<Character> character = PlaceStandbyCharacter(stage, FieldType::NORTH, at);
    character->nowHp = 100;
    return character;
}

// The guide to a cell shows the hand card until it is selected, then the given cell with its x raised to at least 1,
// or a random free cell when the given one is taken. One placement ends it, with nothing left forced or shown.
TEST(tutorial_guides, the_guide_to_a_cell_points_at_that_cell_or_a_free_one) {
    struct Case {
        std::string what;
        IntVector2 given;
        bool taken;
        std::optional<IntVector2> pointed;  // None: any other cell.
    };
    for (const Case& c : {Case{"a free cell", IntVector2(5, 3), false, IntVector2(5, 3)},
                          Case{"x of 0 is raised", IntVector2(0, 3), false, IntVector2(1, 3)},
                          Case{"a taken cell", IntVector2(5, 3), true, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        TutorialMatch tutorial;
        const Ref<PlayerInfo> north = tutorial.match.world.north;
        MatchWorld::GiveDeck(*north, {{"C0013", 30, 1}});
        north->Deck()->InitHandCard();
        north->SetHaveCost(100);
        const Ref<InGameUI_CardDeck> hand = tutorial.match.ui->BottomUI()->CardDeckUi();
        hand->SetHandCard(0, north->Deck()->PeekHandCard(0));
        if (c.taken)
            PlaceNorthCharacter(tutorial.Stage(), FieldArea::GetAllocatePosFromGridPos(5, 3, FieldType::NORTH));
        tutorial.Stage().TakeProblems();

        const Ref<InGameManager_Tutorial> root = tutorial.root;
        const RoutineHandle guide = root->StartRoutine(root->OpenAllocateCardGuide("C0013", c.given));
        const Ref<Object> cell = tutorial.overlay->TutorialGuideGridObj();
        tutorial.Stage().Frames(3);
        EXPECT_TRUE(tutorial.overlay->Pointer()->GetObject()->IsActive()) << "the hand rests on the card";
        EXPECT_FALSE(cell->IsActive());
        EXPECT_EQ(tutorial.match.ui->ForcedUnlockedCardKey(), "C0013");

        hand->CurrentSelectedCard = hand->GetHandCardUi(0);
        tutorial.Stage().Frames(2);
        ASSERT_TRUE(cell->IsActive());
        const IntVector2 pointed = FieldArea::GetGridPosFromAllocatePos(cell->Position(), FieldType::NORTH);
        if (c.pointed) {
            EXPECT_EQ(pointed, *c.pointed);
        } else {
            EXPECT_NE(pointed, c.given);
            EXPECT_GE(pointed.x, 1);
        }

        root->AllocatedUnit("C0013", cell->Position());
        hand->CurrentSelectedCard = nullptr;
        tutorial.Stage().Run(1.5);
        EXPECT_FALSE(guide.IsRunning());
        EXPECT_EQ(tutorial.match.ui->ForcedUnlockedCardKey(), "");
        EXPECT_FALSE(tutorial.overlay->Pointer()->GetObject()->IsActive());
        EXPECT_FALSE(cell->IsActive());
        tutorial.Stage().TakeProblems();
    }
}

// The guide for card kinds keeps quiet for its delay before it points, and again after a drag; a plain touch does not
// hide it. It frees the card locks while it runs and sets all three again when it ends, also one that was clear.
TEST(tutorial_guides, the_guide_for_card_kinds_waits_its_quiet_time_and_locks_the_cards_again) {
    TutorialMatch tutorial;
    const Ref<PlayerInfo> north = tutorial.match.world.north;
    MatchWorld::GiveDeck(*north, {{"C0013", 30, 1}});
    north->Deck()->InitHandCard();
    north->SetHaveCost(100);
    const Ref<InGameUI_CardDeck> hand = tutorial.match.ui->BottomUI()->CardDeckUi();
    hand->SetHandCard(0, north->Deck()->PeekHandCard(0));
    const Ref<UIManager_InGame> ui = tutorial.match.ui;
    ui->LockUI(Lock::CharacterCardUI | Lock::BuildingCardUI);
    tutorial.Stage().TakeProblems();

    const Ref<InGameManager_Tutorial> root = tutorial.root;
    const Ref<Object> pointer = tutorial.overlay->Pointer()->GetObject();
    const RoutineHandle guide =
        root->StartRoutine(root->OpenAllocateCardGuide(1, true, 6, std::vector<ECardType>{ECardType::Character}));
    tutorial.Stage().Run(5.7);
    EXPECT_FALSE(pointer->IsActive()) << "quiet for its delay";
    EXPECT_FALSE(ui->IsLockedUI(Lock::CharacterCardUI));
    tutorial.Stage().Run(0.6);
    EXPECT_TRUE(pointer->IsActive()) << "then on the costliest card";

    root->OnInputEvent(InputData{}, EInputType::PointDown);
    EXPECT_TRUE(pointer->IsActive());
    root->OnInputEvent(InputData{}, EInputType::Drag);
    EXPECT_FALSE(pointer->IsActive());
    tutorial.Stage().Run(5.7);
    EXPECT_FALSE(pointer->IsActive()) << "a drag starts the quiet time again";
    tutorial.Stage().Run(0.6);
    EXPECT_TRUE(pointer->IsActive());

    root->AllocatedUnit("C0013", Vec3(0));
    tutorial.Stage().Run(1);
    EXPECT_FALSE(guide.IsRunning());
    EXPECT_EQ(ui->LockedBits() & Lock::CardUI, Lock::CardUI);
    EXPECT_FALSE(pointer->IsActive());
    tutorial.Stage().TakeProblems();
}

/// The tutorial match's own scene in a standby, with three locked characters of the player and the lock button over
/// the first.
struct TutorialLockWorld {
    TutorialLockWorld() {
        LoadMatchResources(stage);
        UITextManager::Instance()->Create("English", EUITextType::Tutorial);
        const Ref<AllocateHelper> placement =
            EnterMatchScene(stage, turn, "InGameIntro_Tutorial", FieldType::NORTH, "north-player", "aiPlayer");
        PlayerInfo::GetPlayerInfo(FieldType::NORTH)->MaxAllocateUnitCount = 8;
        for (const float x : {-4.0f, 0.0f, 4.0f}) {
            const Ref<Character> character = PlaceStandbyCharacter(stage, FieldType::NORTH, {x, 0, -15});
            character->isLockable = true;
            character->isLocked = true;
            placement->AddOffenceUI(character, true);
            if (!button) button = character->LockButton();
        }
        overlay = UIManagerBase::GetManager<UIManager_InGame_Tutorial>();
        stage.Frame();
        stage.TakeProblems();
    }

    ~TutorialLockWorld() {
        GameManagerBase::Release();
        UserInfo::Instance().Id.clear();
    }

    LoadedStage stage;
    TestTurn turn;
    Ref<InGameUI_UnitLockBtn> button;
    Ref<UIManager_InGame_Tutorial> overlay;
};

// The guides set a floor under the player's locked characters: while it is on, unlocking one that would leave no
// more than the floor is refused with the centre notice; above it, or with the floor off, the unlock is asked for.
TEST(tutorial_guides, the_lock_button_keeps_the_unlock_floor) {
    struct Case {
        std::string what;
        bool floorOn;
        int floor;
        bool refused;
    };
    for (const Case& c : {Case{"three locked, floor of the unit limit", true, 8, true},
                          Case{"three locked, floor at three", true, 3, true},
                          Case{"three locked, floor at two", true, 2, false}, Case{"the floor off", false, 8, false}}) {
        SCOPED_TRACE(c.what);
        TutorialLockWorld world;
        ASSERT_TRUE(world.button);
        ASSERT_TRUE(world.overlay);
        world.overlay->showNoticeLockBtn = c.floorOn;
        world.overlay->noticeUnlockedCount = c.floor;
        world.button->Show();
        const PointerEvent event{};
        world.button->OnPointerDown(event);
        world.button->OnPointerUp(event);
        world.stage.Frame();
        EXPECT_EQ(TutorialMatch::Words(world.overlay->Msg_Center()),
                  c.refused ? std::optional(TutorialText("00056")) : std::nullopt);
        EXPECT_EQ(world.button->GetObject()->FindChild("Group")->IsActive(), c.refused)
            << "an unlock request hides the button until its answer";
        world.stage.TakeProblems();
    }
}

// Battle 12's spell lesson asks for two casts once the player loses a unit, with all damage held. One that is still
// open when its battle ends closes with it: the hand, the words over it and the damage hold, so that the standby that
// follows shows only its own guides. The next battle asks again for the casts that are left, and once they are made
// no battle asks.
TEST(tutorial_guides, a_spell_lesson_still_open_when_its_battle_ends_closes_with_it_and_the_next_battle_asks_again) {
    struct Case {
        std::string what;
        bool lost;       // A unit of the player's was lost in battle 12.
        bool castOnce;   // Then the player cast once, and read past the second ask.
        int askedAgain;  // Casts that battle 13 asks for.
    };
    for (const Case& c : {Case{"the player reads past the battle's end", true, false, 2},
                          Case{"one cast, then the battle ends", true, true, 1},
                          Case{"the battle ends before a unit is lost", false, false, 2}}) {
        SCOPED_TRACE(c.what);
        TutorialLockWorld world;
        const Ref<InGameManager_Tutorial> root = GameManagerBase::Instance().As<InGameManager_Tutorial>();
        ASSERT_TRUE(root);
        std::vector<Ref<Character>> units = Character::GetAllCharacters();
        for (const Ref<Character>& unit : units) {
            unit->positionState = EPositionState::Battle;
            unit->nowHp = 100;
        }
        SpellStone::GetSpellStone(FieldType::NORTH, ESpellStonePosition::Left)->spellKey = "S0001";
        const Ref<Object> hand = world.overlay->Pointer()->GetObject();
        const auto asks = [&] {
            return hand->IsActiveInHierarchy() && TutorialMatch::Words(world.overlay->Msg11_L()).has_value();
        };
        const auto held = [&] {
            return static_cast<bool>(units[1]->skillEvents.OnSkillUpdateFromAttackedDamageBefore);
        };
        const auto cast = [&] {
            root->onSpellUse.Raise(Vec3(0));
            world.stage.Frames(2);
        };

        root->ChangedTurnForTutorial1_new(TurnData{EStateType::Battleable, 12, EStateTransitionType::Begin});
        world.stage.Run(2.5);
        EXPECT_FALSE(asks()) << "not before a unit is lost";
        if (c.lost) {
            units[0]->isDie = true;
            world.stage.Frames(2);
            ASSERT_TRUE(asks());
            EXPECT_THAT(*TutorialMatch::Words(world.overlay->Msg11_L()), testing::HasSubstr("Touch your spell"));
            if (c.castOnce) {
                cast();
                world.stage.Run(2.1);
            }
            world.stage.Run(30);  // The player reads.
            EXPECT_TRUE(asks());
            EXPECT_TRUE(held());
        }

        // The battle ends, and the standby after it.
        for (const Ref<Character>& unit : units) unit->positionState = EPositionState::Standby;
        root->ChangedTurnForTutorial1_new(TurnData{EStateType::Battleable, 12, EStateTransitionType::After});
        world.stage.Frames(2);
        EXPECT_FALSE(hand->IsActiveInHierarchy());
        EXPECT_FALSE(TutorialMatch::Words(world.overlay->Msg11_L()).has_value());
        EXPECT_FALSE(held());
        root->ChangedTurnForTutorial1_new(TurnData{EStateType::Allocateable, 13, EStateTransitionType::Begin});
        world.stage.Run(5);
        EXPECT_FALSE(TutorialMatch::Words(world.overlay->Msg11_L()).has_value()) << "no spell words in standby 13";
        root->ChangedTurnForTutorial1_new(TurnData{EStateType::Allocateable, 13, EStateTransitionType::After});

        // Battle 13 asks, after its banner, for what is left: at once, the moment having come.
        for (const Ref<Character>& unit : units) unit->positionState = EPositionState::Battle;
        root->ChangedTurnForTutorial1_new(TurnData{EStateType::Battleable, 13, EStateTransitionType::Begin});
        world.stage.Run(2.1);
        EXPECT_FALSE(asks());
        for (int ask = 1; ask <= c.askedAgain; ++ask) {
            SCOPED_TRACE(ask);
            world.stage.Run(ask == 1 ? 0.2 : 2.1);
            ASSERT_TRUE(asks());
            EXPECT_TRUE(held());
            cast();
            EXPECT_FALSE(asks());
            EXPECT_FALSE(held());
        }
        world.stage.Run(3);
        EXPECT_FALSE(asks()) << "nothing more to ask";
        EXPECT_EQ(root->spellLessonCastsLeft, 0);
        root->ChangedTurnForTutorial1_new(TurnData{EStateType::Battleable, 13, EStateTransitionType::After});
        root->ChangedTurnForTutorial1_new(TurnData{EStateType::Battleable, 14, EStateTransitionType::Begin});
        world.stage.Run(3);
        EXPECT_FALSE(asks());
        world.stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
