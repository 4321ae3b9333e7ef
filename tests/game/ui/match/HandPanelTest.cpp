#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/InputManager.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_HandCard.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"
#include "support/LoadedStage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

/// The match scene of a south player in its standby, with the touch input and the match display over it, the turn's
/// banner gone and the placement ready.
struct HandWorld {
    HandWorld() {
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        Scenes::Load("PlacementPlay");
        stage.Frames(2);
        turn = false;
        UserInfo::Instance().Id = "south-player";
        PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->id = std::string("south-player");
        PlayerInfo::GetPlayerInfo(FieldType::NORTH)->id = std::string("north-player");
        SpawnMaster::SpawnUi("InGameInputManager", Vec3(0));
        ui = SpawnMaster::SpawnUi<UIManager_InGame>("InGameUi", Vec3(0));
        stage.Frame();
        ui->TurnChangeIntro()->SetIntroEnd(true);
        GameManagerBase::Instance()->allcateHelper->Init();
        hand = ui->BottomUI()->CardDeckUi();
        input = InputManager::Instance();
        stage.TakeProblems();
    }
    ~HandWorld() { GameManagerBase::Release(); }

    Ref<InGameUI_HandCard> Slot(int slot) const { return hand->GetHandCardUi(slot); }

    /// Deals the card into the slot and waits until it has come in.
    void Deal(int slot, const std::string& key, int cost) {
        hand->SetHandCard(slot, HandCardData(key, cost, 1, ECardClass::ECardClass_Normal));
        stage.Run(0.3);
    }

    static void SetCost(int tenths) { PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->SetHaveCost(tenths); }

    /// The text of the toast that shows, if one does.
    static std::optional<std::string> Toast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        if (!toast || !toast->IsActiveInHierarchy()) return std::nullopt;
        const Ref<Label> label = toast->FindInChildren<Label>();
        return label ? std::optional(label->Text()) : std::nullopt;
    }

    LoadedStage stage;
    TestTurn turn;
    Ref<UIManager_InGame> ui;
    Ref<InGameUI_CardDeck> hand;
    Ref<InputManager> input;
};

// A card the side cannot pay for goes nowhere on the field: dragged there it stays selected, tapped there it is let go;
// both say so. With its cost held, the same tap starts its placement.
TEST(hand_panel, a_card_without_its_cost_is_refused_on_the_field) {
    struct Case {
        std::string what;
        EInputType type;
        int tenths;
        std::optional<std::string> toast;
        bool staysSelected;
        InputManager::EState state;
    };
    for (const Case& c :
         {Case{"a drag, short of cost", EInputType::Drag, 19, "00143", true, InputManager::EState::SELECTED_CARD},
          Case{"a tap, short of cost", EInputType::PointDown, 19, "00143", false, InputManager::EState::SELECTED_CARD},
          Case{"a tap with the cost", EInputType::PointDown, 20, std::nullopt, true,
               InputManager::EState::ALLOCATING_CARD}}) {
        SCOPED_TRACE(c.what);
        HandWorld world;
        world.Deal(0, "C0001", 2);
        HandWorld::SetCost(c.tenths);
        ASSERT_TRUE(world.hand->SelectCard(world.Slot(0)));
        EXPECT_EQ(world.input->State(), InputManager::EState::SELECTED_CARD);

        InputData touch{.clickPos = Vec3(1, 0, 15), .clickObj = Scenes::FindObject("Map")};
        world.hand->InputListener(touch, c.type);
        world.stage.Frame();
        EXPECT_EQ(HandWorld::Toast(), c.toast ? std::optional(UIText(*c.toast)) : std::nullopt);
        EXPECT_EQ(world.hand->CurrentSelectedCard == world.Slot(0), c.staysSelected);
        EXPECT_EQ(world.input->State(), c.state);
        world.stage.TakeProblems();
    }
}

// A reroll needs one whole point: with 9 tenths it is refused and the cards stay, with 10 they slide away.
TEST(hand_panel, a_reroll_needs_a_whole_point) {
    struct Case {
        int tenths;
        std::optional<std::string> toast;
        float alpha;
    };
    for (const Case& c : {Case{9, "00143", 1}, Case{10, std::nullopt, 0}}) {
        SCOPED_TRACE(c.tenths);
        HandWorld world;
        world.Deal(0, "C0001", 2);
        HandWorld::SetCost(c.tenths);
        world.hand->ResetHandCard();
        world.stage.Frame();
        EXPECT_EQ(HandWorld::Toast(), c.toast ? std::optional(UIText(*c.toast)) : std::nullopt);
        EXPECT_FLOAT_EQ(world.Slot(0)->CurAlpha(), c.alpha);
        world.stage.TakeProblems();
    }
}

// While character cards are locked only the one card let through may be chosen; outside the tutorial the others are
// refused without a word. A spell is not held by that lock.
TEST(hand_panel, a_locked_kind_lets_only_the_forced_card_through) {
    HandWorld world;
    world.Deal(0, "C0003", 3);
    world.Deal(1, "C0001", 2);
    world.Deal(2, "S0001", 2);
    world.ui->LockUI(UIManager_InGame::ELockUIType::CharacterCardUI);
    world.ui->SetForcedUnlockCard("C0001");
    EXPECT_FALSE(world.hand->SelectCard(world.Slot(0)));
    world.stage.Frame();
    EXPECT_EQ(HandWorld::Toast(), std::nullopt);
    EXPECT_TRUE(world.hand->SelectCard(world.Slot(1)));
    EXPECT_TRUE(world.hand->SelectCard(world.Slot(2)));
    EXPECT_FALSE(world.Slot(1)->isSelected) << "choosing another card lets the first go";
    world.stage.TakeProblems();
}

// A whole hand comes in one card each 0.15 s; a new hand while one comes in starts over.
TEST(hand_panel, a_dealt_hand_comes_in_a_card_at_a_time) {
    HandWorld world;
    std::vector<HandCardData> cards;
    for (int i = 0; i < 5; ++i) cards.emplace_back("C0001", 2, 1, ECardClass::ECardClass_Normal);
    const auto shown = [&] {
        int count = 0;
        for (const Ref<InGameUI_HandCard>& card : world.hand->HandCardList()) count += card->GetObject()->IsActive();
        return count;
    };
    world.hand->SetAllHandCard(cards);
    world.stage.Run(0.1);
    EXPECT_EQ(shown(), 0);
    world.stage.Run(0.1);
    EXPECT_EQ(shown(), 1);
    world.stage.Run(0.45);
    EXPECT_EQ(shown(), 4);
    world.stage.Run(0.15);
    EXPECT_EQ(shown(), 5);

    for (const Ref<InGameUI_HandCard>& card : world.hand->HandCardList()) card->GetObject()->SetActive(false);
    world.hand->SetAllHandCard(cards);
    world.stage.Run(0.2);
    world.hand->SetAllHandCard(cards);
    world.stage.Run(0.1);
    EXPECT_EQ(shown(), 1) << "the second hand starts over";
    world.stage.TakeProblems();
}

// The timer's hourglass turns its half turn in 1.5 s on a full bar, and five times as fast once the time is up.
TEST(hand_panel, the_timers_hourglass_turns_faster_as_the_time_runs_out) {
    HandWorld world;
    const Ref<Animator> icon = world.ui->BottomUI()->TimerBarIconAnimator();
    ASSERT_TRUE(icon);
    const auto turnedIn = [&](float remainTime, bool isInit) {
        world.ui->UpdateTimeText(remainTime, isInit);
        world.stage.Frame();
        const float before = icon->GetObject()->LocalEuler().z;
        world.stage.Run(0.1);
        return before - icon->GetObject()->LocalEuler().z;
    };
    EXPECT_NEAR(turnedIn(30, true), 12, 1.5);
    EXPECT_NEAR(turnedIn(0, false), 60, 7);
    EXPECT_TRUE(world.stage.TakeProblems().empty());
}

}  // namespace
}  // namespace duelgate::test
