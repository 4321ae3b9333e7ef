/*
 * Runs the lower band through a standby: opening it shows the hand and the complete button, and
 * completing it reports the end of standby and closes the band again. What Open shows depends on
 * GameTurnBase, so the turn must already be set when it is called. The button handlers are bound
 * in OnWake and check turn state or UI locks themselves, since greying a button does not disable
 * it. isOpened follows Open and Close, and IsOpenedAndStill combines it with the animator's
 * progress.
 */
#include "game/ui/match/InGameUI_BottomUI.h"

#include "game/assets/ResourceHelper.h"
#include "game/battle/units/FieldArea.h"
#include "game/fx/SoundManager.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/SliceSliderUI.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_EmoticonDeck.h"
#include "game/ui/match/InGameUI_MonsterRound.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/InGameUI_SpellButton.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace duelgate {

namespace {

constexpr float kBattleViewDelaySeconds = 0.5f;
constexpr float kWaitingIndicatorDelaySeconds = 2;

}  // namespace

REGISTER_COMPONENT(InGameUI_BottomUI);

// These names must match the animator's parameters, as Open and Close fire the triggers by string.
void InGameUI_BottomUI::Verify() const {
    if (animator) animator->Require({.triggers = {"Open", "Close"}});
    // The match display paces the hourglass by the time left.
    if (timerBarIconAnimator) timerBarIconAnimator->Require({.numbers = {"speed"}});
}

void InGameUI_BottomUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("animator", animator);
    fields.Required("cardDeckUI", cardDeckUI);
    fields.Optional("emoticonDeckUI", emoticonDeckUI);
    fields.Required("completeButton", completeButton);
    fields.Required("handCardChangeBtn", handCardChangeBtn);
    fields.Optional("emoticonTabBtn", emoticonTabBtn);
    fields.Required("resourceInfo", resourceInfo);
    fields.Optional("timerUI", timerUI);
    fields.Optional("timerBarIconAnimator", timerBarIconAnimator);
    fields.Required("leftSpellBtn", leftSpellBtn);
    fields.Required("rightSpellBtn", rightSpellBtn);
    fields.Optional("monsterRoundUI", monsterRoundUI);
}

void InGameUI_BottomUI::OnWake() {
    uiManager = UIManagerBase::GetManager<UIManager_InGame>();
    handCardChangeBtn->OnClickEvent.Add(this, &InGameUI_BottomUI::ResetHandCards);
    if (emoticonTabBtn) emoticonTabBtn->OnClickEvent.Add(this, &InGameUI_BottomUI::OpenEmoticonTab);
    completeButton->OnClickEvent.Add(this, &InGameUI_BottomUI::Complete);
}

// Changes the look only; ResetHandCards does its own check of whether a reroll may happen. A null
// material takes the grey one off.
void InGameUI_BottomUI::GreyReroll(bool isGrey) const {
    const Ref<Image> image = handCardChangeBtn->GetObject()->FindComponent<Image>();
    if (image) image->SetMaterial(isGrey ? ResourceHelper::GetSpriteGrayScaleMaterial() : nullptr);
}

void InGameUI_BottomUI::CloseRoundAndDetail() const {
    if (monsterRoundUI) monsterRoundUI->Close();
    resourceInfo->CloseCostInfo();
}

// In a battle turn the band opens with the round strip and cost details closed, no complete button
// and a grey reroll. In other turns it also opens the hand tab. The timer is shown in both cases.
void InGameUI_BottomUI::Open(bool isTurnChangeOpen) {
    UIBase::Open();
    if (isTurnChangeOpen && animator) {
        animator->ClearTriggers({"Open"});
        animator->Trigger("Open");
    }
    if (GameTurnBase::IsBattleTurn()) {
        CloseRoundAndDetail();
        completeButton->GetObject()->SetActive(false);
        GreyReroll(true);
    } else {
        resourceInfo->CloseCostInfo();
        OpenDeckTab(false);
        completeButton->GetObject()->SetActive(true);
        GreyReroll(false);
    }
    if (timerUI) timerUI->GetObject()->SetActive(true);
    isOpened = true;
}

bool InGameUI_BottomUI::IsOpenedAndStill() const {
    if (!isOpened) return false;
    if (!animator) return true;
    return !animator->IsTriggered("Open") && (animator->StateSeconds() <= 0 || animator->Progress() >= 1);
}

void InGameUI_BottomUI::OpenDeckTab(bool /*isTurnChangeOpen*/) {
    if (GameTurnBase::IsBattleTurn()) return;
    SoundManager::PlayUISfx("SFX_4009");
    if (emoticonDeckUI) emoticonDeckUI->Close();
    cardDeckUI->Open();
    // InGameUI_CardDeck::Open refreshes the cards only when the local player's info exists; this
    // call resets them without a refresh in either case.
    cardDeckUI->InitDeckState(false);
    if (monsterRoundUI) {
        monsterRoundUI->SetData(GameTurnBase::NowTurn());
        monsterRoundUI->Open();
    }
}

// UIBase::Close is not called: the Close trigger plays the leaving, and the timer bar is set
// active rather than hidden.
void InGameUI_BottomUI::Close() {
    CloseRoundAndDetail();
    if (animator) {
        animator->ClearTriggers({"Close"});
        animator->Trigger("Close");
    }
    completeButton->GetObject()->SetActive(false);
    GreyReroll(true);
    if (timerUI) timerUI->GetObject()->SetActive(true);
    isOpened = false;
}

void InGameUI_BottomUI::ResetHandCards() {
    // Rerolling is allowed only while cards can be placed, and the tutorial lock can hold it back
    // even then.
    if (!GameTurnBase::EqualsTurnState(EStateType::Allocateable)) return;
    if (uiManager && uiManager->IsLockedUI(UIManager_InGame::ELockUIType::RerollUI)) return;
    cardDeckUI->ResetHandCard();
    SoundManager::PlayUISfx("SFX_4011");
}

void InGameUI_BottomUI::OpenEmoticonTab() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (root && root->MatchType() == EMatchType::TUTORIAL) return;
    if (uiManager && uiManager->IsLockedUI(UIManager_InGame::ELockUIType::EmoticonUI)) return;
    SoundManager::PlayUISfx("SFX_4009");
    if (emoticonDeckUI) emoticonDeckUI->Open();
}

// A tap counts only when the turn intro has ended, the button is not locked and the turn is
// standby. A missing intro counts as ended.
void InGameUI_BottomUI::Complete() {
    const Ref<InGameUI_TurnChangeIntro> intro = uiManager ? uiManager->TurnChangeIntro() : nullptr;
    const bool isIntroEnd = !intro || intro->IsIntroEnd();
    if (!isIntroEnd || (uiManager && uiManager->IsLockedUI(UIManager_InGame::ELockUIType::CompleteUI))) {
        // Only the tutorial says why; elsewhere the tap does nothing.
        Ref<UIManager_InGame_Tutorial> guide;
        if (UIManagerBase::TryGetManager(guide))
            guide->ShowCenterMessage(UIManager_InGame_Tutorial::kCompleteLockedTextNo);
        return;
    }
    if (!GameTurnBase::IsStandbyTurn()) return;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (root) {
        // The command goes out for the local side, then the placement helper is marked complete
        // and its unit buttons are closed. Each part is skipped by itself when its object is
        // absent, so the view changes below still happen.
        if (const Ref<Player> player = root->GetPlayer(PlayerInfo::GetMyFieldType())) player->CallCmdStandbyEnd();
        if (root->allcateHelper) {
            root->allcateHelper->SetMyAllocateComplete(true);
            root->allcateHelper->CloseAllUnitBtns();
        }
    }
    if (const Ref<CameraScroll> camera = CameraScroll::Instance()) camera->ShowBattlePhaseView(kBattleViewDelaySeconds);
    FieldArea::SetActiveGrid(false);
    if (uiManager && uiManager->TopUI()) uiManager->TopUI()->OpenWaitingBattleReadyUI(kWaitingIndicatorDelaySeconds);
    // Closing hides the complete button, which keeps a second tap from sending the command again.
    Close();
}

}  // namespace duelgate
