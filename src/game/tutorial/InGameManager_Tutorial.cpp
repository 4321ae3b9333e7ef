/*
 * Runs the root object of a tutorial match against a scripted computer opponent. Waking builds the
 * opponent's record, initialising creates the turn driver and subscribes one of two guide scripts
 * to the turn event, and once the game is ready a copy of the record goes to the simulator set up
 * for south. The remaining methods are mostly listeners that the guide routines attach and detach:
 * they raise the shared usedSpell flag, cancel damage, or move the pointer between a spell button
 * and its target. The overlay they draw on may be absent, so it is checked before use.
 */
#include "game/tutorial/InGameManager_Tutorial.h"

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/EUnitFindType.h"
#include "game/battle/units/Monster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/DeckBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/ai/IngameAISimulator.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/NormalGameTurn_Tutorial.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_SpellButton.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"

namespace duelgate {

namespace {

constexpr std::string_view kClassName = "InGameManager_Tutorial";
constexpr std::string_view kOpponentId = "aiPlayer";
constexpr std::string_view kOpponentNicknameText = "00029";
constexpr int kOpponentEndGameTurn = 99;
constexpr int kOpponentCardLevel = 1;

// The battle guide's target: the enemy around which the most of its side stand.
constexpr float kSpellTargetRange = 6;
constexpr int kSpellTargetMinimum = 1;

using Action = NormalGameAIDataRecorder::AllocatedCardData;
using enum NormalGameAIDataRecorder::EAllocateCardAction;

/// The scripted opponent: its deck, the order its cards come into the hand, and six recorded turns. The tutorial
/// starts at turn 10, so the recorded turns never run; the opponent's board comes from the script.
NormalGameAIDataRecorder::PlayerData ScriptedOpponent() {
    NormalGameAIDataRecorder::PlayerData data(FieldType::SOUTH);
    data.id = std::string(kOpponentId);
    data.nickname = UIText(kOpponentNicknameText);
    data.endGameTurn = kOpponentEndGameTurn;
    data.datas = {{"C0003", 8, kOpponentCardLevel},
                  {"C0005", 6, kOpponentCardLevel},
                  {"C0016", 6, kOpponentCardLevel},
                  {"C2002", 6, kOpponentCardLevel},
                  {"S0003", 4, kOpponentCardLevel}};
    data.handCardDatas = {{0, "C0003"}, {1, "C0003"}, {2, "C0003"}, {3, "C0003"}, {4, "C0003"},
                          {0, "C0005"}, {0, "C0016"}, {0, "C0016"}, {0, "C0016"}, {0, "S0003"},
                          {0, "C0003"}, {0, "C0016"}, {0, "C0005"}, {0, "C0003"}};
    data.allocatedCardDatas.Set(1, {Action("C0003", 5, 5, Allocate), Action("C0003", 7, 5, Allocate),
                                    Action("C0003", 5, 5, Lock), Action("C0003", 7, 5, Lock)});
    // A placement and its lock are separate entries with the same card and cell. In turn 2, C0005
    // at 5, 3 and C0016 at 7, 3 have both, while C0016 at 3, 3 is placed without a lock entry.
    data.allocatedCardDatas.Set(
        2, {Action("C0005", 5, 3, Allocate), Action("C0016", 7, 3, Allocate), Action("C0016", 3, 3, Allocate),
            Action("C0005", 5, 3, Lock), Action("C0016", 7, 3, Lock)});
    data.allocatedCardDatas.Set(3, {Action("C0016", 1, 3, Allocate)});
    data.allocatedCardDatas.Set(
        4, {Action("S0003", -1, 0, Allocate), Action("C0003", 9, 5, Allocate), Action("C0003", 9, 5, Lock)});
    data.allocatedCardDatas.Set(5, {Action("C0016", 9, 3, Allocate)});
    data.allocatedCardDatas.Set(
        6, {Action("C0005", 3, 3, Allocate), Action("C0003", 11, 5, Allocate), Action("C0005", 3, 3, Lock)});
    return data;
}

/// The player's stone that holds a spell, the left one first; none if both are free.
Ref<SpellStone> FilledPlayerStone(ESpellStonePosition& position) {
    // The position is written only when a filled stone is found, so the caller's value survives
    // when there is none. A missing stone is passed over like a free one.
    for (const ESpellStonePosition each : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
        const Ref<SpellStone> stone = SpellStone::GetSpellStone(FieldType::NORTH, each);
        if (stone && !stone->isAllocatable()) {
            position = each;
            return stone;
        }
    }
    return nullptr;
}

// Closes both boxes because the callers don't track which of the two was opened.
void CloseSpellBoxes(const Ref<UIManager_InGame_Tutorial>& overlay) {
    if (!overlay) return;
    if (overlay->Msg11_L()) overlay->Msg11_L()->Close();
    if (overlay->Msg11_R()) overlay->Msg11_R()->Close();
}

/// Points at the button of the filled stone, with its box beside the hand; the right box stands further right.
void PointAtSpellButton(InGameManager_Tutorial& root, ESpellStonePosition position) {
    constexpr Vec2 kRightBoxShift{106, 0};
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<UIManager_InGame_Tutorial> overlay = root.tutorialUIManager;
    const Ref<InGameUI_BottomUI> bottom = ui ? ui->BottomUI() : nullptr;
    // Everything is checked before anything moves, so a missing part leaves the pointer and the
    // boxes as they were.
    if (!bottom || !overlay || !overlay->Pointer()) return;
    const bool isLeft = position == ESpellStonePosition::Left;
    const Ref<InGameUI_SpellButton> button = isLeft ? bottom->LeftSpellBtn() : bottom->RightSpellBtn();
    const Ref<InGameTutorialUI_Message> box = isLeft ? overlay->Msg11_L() : overlay->Msg11_R();
    if (!button || !button->BtnRtf() || !box) return;
    // The pointer has to be opened first, since the box takes its position from it.
    root.OpenPointerToRectTransform(button->BtnRtf()->GetObject(), *ui, false);
    box->GetObject()->SetPosition(overlay->Pointer()->GetObject()->Position());
    // The shift doesn't add up over repeated calls, because the box has just been put back on the
    // pointer. An anchored x of 40 becomes 146 each time the pointer stands at the same place.
    if (!isLeft && box->Rtf()) box->Rtf()->SetAnchoredPosition(box->Rtf()->AnchoredPosition() + kRightBoxShift);
    box->Open();
}

}  // namespace

void InGameManager_Tutorial::Describe(Fields& fields) {
    GameManagerBase::Describe(fields);
    fields.Optional("tutorialUIManager", tutorialUIManager);
}

// The cast gives null both when no manager is running and when the running one is of another type,
// so callers must check the result.
InGameManager_Tutorial* InGameManager_Tutorial::Current() {
    return dynamic_cast<InGameManager_Tutorial*>(GameManagerBase::Instance().Get());
}

void InGameManager_Tutorial::OnWake() {
    // The flag, the opponent's record and the waits are set before the base wakes, so code reached
    // from there already finds them filled.
    usedSpell = false;
    aiPlayerData = ScriptedOpponent();
    Log::Info("{0} : {1}, Created aiPlayerData.", kClassName, "Awake");
    cachedWaitForHalfSeconds = 0.5f;
    cachedWaitForOneSeconds = 1;
    cachedWaitForTurnChangeUIOfEnd = 2.2f;
    GameManagerBase::OnWake();
}

void InGameManager_Tutorial::Initialize() {
    GameManagerBase::Initialize();
    GameTurnBase::CreateGameTurn<NormalGameTurn_Tutorial>();
    Log::Info("Create NormalGameTurn_Tutorial");
    // The script is chosen once, here. Any step other than Ingame1 gets the second handler, and a
    // later change of the flag doesn't swap the subscription.
    if (UserInfo::Instance().tutorialFlag == static_cast<int>(ETutorialStep::Ingame1)) {
        onChangedGameTurn.Add(this, &InGameManager_Tutorial::ChangedTurnForTutorial1_new);
    } else {
        onChangedGameTurn.Add(this, &InGameManager_Tutorial::ChangedTurnForTutorial2);
    }
    // The overlay is looked up only when the described field left it empty. It may still be null
    // afterwards.
    if (!tutorialUIManager) UIManagerBase::TryGetManager(tutorialUIManager);
    if (tutorialUIManager) tutorialUIManager->Initialize();
}

void InGameManager_Tutorial::OnGameReady() {
    GameManagerBase::OnGameReady();
    std::shared_ptr<AIPlayerDeck> deck;
    DeckBase::TryGetDeck(FieldType::SOUTH, deck);
    // Without the opponent's deck the simulator is never created, so the simulator field stays as
    // it was.
    if (!deck) {
        Log::Error("{0} : {1}, AIPlayerDeck is not found.", kClassName, "OnGameReady");
        return;
    }
    simulator = Object::Create("AISimulator")->AddComponent<IngameAISimulator>();
    // The simulator receives its own copy of the record, so assigning to aiPlayerData after this
    // point doesn't reach it.
    simulator->Initialize(FieldType::SOUTH, std::make_shared<NormalGameAIDataRecorder::PlayerData>(aiPlayerData), deck,
                          false);
}

// Ends the wait in SpellUseGuide, which clears the flag before it subscribes this. Where the spell
// landed doesn't matter.
void InGameManager_Tutorial::UsedSpell(Vec3) {
    usedSpell = true;
}

// Ignores both arguments, so a hit of 250 comes back as 0. HoldAllDamage puts it on the units'
// damage hooks and takes it off again.
int InGameManager_Tutorial::OnAttacked(int, DamageType) {
    return 0;
}

void InGameManager_Tutorial::OnClickCompleteBtn() {
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<InGameUI_BottomUI> bottom = ui ? ui->BottomUI() : nullptr;
    if (const Ref<CustomButton> button = bottom ? bottom->CompleteButton() : nullptr) {
        // Unsubscribes itself, so each subscription answers one click. If the button can't be
        // found, the pointer and the box below are still closed.
        button->OnClickEvent.Remove(this, &InGameManager_Tutorial::OnClickCompleteBtn);
    }
    if (tutorialUIManager && tutorialUIManager->Pointer()) tutorialUIManager->Pointer()->Close();
    if (tutorialUIManager && tutorialUIManager->Msg0()) tutorialUIManager->Msg0()->Close();
}

// The caster is never read, which lets the guide call this with null to show the first hint. With
// isSet true the pointer goes to a target on the field; with false it returns to the button of a
// filled stone.
void InGameManager_Tutorial::SetSpellCaster(Ref<SpellCaster>, bool isSet) {
    if (isSet) {
        Ref<Character> target;
        if (!Unit::TryFindUnitAtMostUnitsNearby(FieldType::NORTH, kSpellTargetRange, EUnitFindType::Enemy, target,
                                                kSpellTargetMinimum) ||
            !target) {
            // With no target found, the pointer and the open box stay at the spell button.
            return;
        }
        OpenPointerToTransform(target->GetObject(), false);
        CloseSpellBoxes(tutorialUIManager);
        return;
    }
    ESpellStonePosition position = ESpellStonePosition::None;
    if (!FilledPlayerStone(position)) return;
    PointAtSpellButton(*this, position);
}

void InGameManager_Tutorial::SetSpellCasterToMonster(Ref<SpellCaster>, bool isSet) {
    if (isSet) {
        const std::vector<Ref<Monster>>& monsters = Unit::GetAllMonsters();
        // The empty test must come first, because front() on an empty vector is undefined.
        if (monsters.empty() || !monsters.front()) return;
        OpenPointerToTransform(monsters.front()->GetObject(), false);
        CloseSpellBoxes(tutorialUIManager);
        return;
    }
    // Going back to the button is the same for both lessons, so the other listener does it.
    SetSpellCaster(nullptr, false);
}

// Hides only the guide grid and the pointer; message boxes stay open. ChangedTurnForTutorial2
// calls it on every turn event, so it has to tolerate a missing overlay and missing parts.
void InGameManager_Tutorial::CloseAllGuideUI() {
    if (!tutorialUIManager) return;
    if (tutorialUIManager->TutorialGuideGridObj()) tutorialUIManager->TutorialGuideGridObj()->SetActive(false);
    if (tutorialUIManager->Pointer()) tutorialUIManager->Pointer()->Close();
}

REGISTER_COMPONENT(InGameManager_Tutorial);

}  // namespace duelgate
