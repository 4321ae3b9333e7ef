/*
 * Gives one button either the surrender or the tutorial skip, depending on the kind of match found
 * at start, and runs the sign that the opponent is still placing. The surrender tap is passed to
 * the game menu, while the skip tap first asks through a message pop-up. The sign is run by a
 * routine whose handle is kept, so that a new request replaces the one before; the routine checks
 * the turn state each frame to know when to stop.
 */
#include "game/ui/match/InGameUI_TopUI.h"

#include "game/core/UITextManager.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/match/InGameUI_GameMenu.h"
#include "game/ui/match/InGameUI_SurrenderFlag.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

constexpr float kWaitingTextSeconds = 0.5f;

bool IsTutorialMatch() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root && root->ManagerType() == EGameManagerType::InGameManager_Tutorial;
}

}  // namespace

REGISTER_COMPONENT(InGameUI_TopUI);

void InGameUI_TopUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("surrenderBtn", surrenderBtn);
    fields.Optional("surrenderBtnImg", surrenderBtnImg);
    fields.Optional("tutorialSkipBtnSprite", tutorialSkipBtnSprite);
    fields.Optional("surrenderFlag", surrenderFlag);
    fields.Optional("otherWaitingBattleReadyUI", otherWaitingBattleReadyUI);
    fields.Optional("otherWaitingBattleReadyUIText", otherWaitingBattleReadyUIText);
    fields.Optional("otherWaitingBattleReadyUIAnimator", otherWaitingBattleReadyUIAnimator);
}

void InGameUI_TopUI::OnStart() {
    surrenderBtn->OnClickEvent.RemoveAllOf(this);
    if (IsTutorialMatch()) {
        if (surrenderBtnImg && tutorialSkipBtnSprite) surrenderBtnImg->SetSprite(tutorialSkipBtnSprite);
        surrenderBtn->OnClickEvent.Add(this, &InGameUI_TopUI::OnClickTutorialSkipBtn);
    } else {
        surrenderBtn->OnClickEvent.Add(this, &InGameUI_TopUI::OnClickSurrenderBtn);
    }
}

void InGameUI_TopUI::OnClickSurrenderBtn() {
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        if (const Ref<InGameUI_GameMenu> menu = ui->SurrenderPopUp()) menu->ClickSurrenderBtn();
    }
}

void InGameUI_TopUI::OnClickTutorialSkipBtn() {
    const Ref<MessagePopUpUI> popUp = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!popUp) return;
    popUp->SetLabels(UIText("00020"), UIText("00034"), UIText("00061"), UIText("00062"));
    popUp->SetActions(WhileAlive(this, &InGameUI_TopUI::SkipTutorial));
    popUp->Open();
}

void InGameUI_TopUI::SkipTutorial() {
    if (const Ref<PlayerInfo> mine = PlayerInfo::GetMyPlayerInfoAtClient()) mine->SkipTutorial();
    surrenderBtn->GetObject()->SetActive(false);
}

void InGameUI_TopUI::OpenWaitingBattleReadyUI(float delay) {
    // Two routines at once would write the same label and switch the same object, so the older one
    // ends first.
    waiting.Stop();
    waiting = StartRoutine(WaitingBattleReady(delay));
}

void InGameUI_TopUI::CloseWaitingBattleReadyUI() {
    if (otherWaitingBattleReadyUI) otherWaitingBattleReadyUI->SetActive(false);
}

Routine InGameUI_TopUI::WaitingBattleReady(float delay) {
    float timer = delay;
    // A delay of 0 or less skips this loop. The battle check follows each frame's wait, so a
    // battle that begins meanwhile ends the routine before it switches the sign on.
    while (timer > 0) {
        co_await NextFrame();
        timer -= Clock::Delta();
        if (GameTurnBase::IsBattleTurn()) co_return;
    }
    const std::string base = UIText("00434");
    const std::string texts[] = {base, base + ".", base + "..", base + "..."};
    if (otherWaitingBattleReadyUI) otherWaitingBattleReadyUI->SetActive(true);
    // Starting at 0 makes the first pass write a text at once. Then, at 0.2 seconds a frame, the
    // timer goes 0.5, 0.3, 0.1, -0.1, and the pass after that writes the next text.
    float textTimer = 0;
    size_t next = 0;
    // If the standby is already over here, the loop never runs and the sign is switched off again
    // with no frame in between.
    while (GameTurnBase::IsStandbyTurn()) {
        if (textTimer <= 0) {
            if (otherWaitingBattleReadyUIText) otherWaitingBattleReadyUIText->SetText(texts[next]);
            // Wraps from three dots back to none: 0, 1, 2, 3, 0.
            next = (next + 1) % std::size(texts);
            textTimer = kWaitingTextSeconds;
        } else {
            textTimer -= Clock::Delta();
        }
        co_await NextFrame();
    }
    CloseWaitingBattleReadyUI();
}

}  // namespace duelgate
