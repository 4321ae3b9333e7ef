#include "game/ui/match/UIManager_InGame.h"

#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/match/InGameUI_AllocInfo.h"
#include "game/ui/match/InGameUI_AllocatingSpellStone.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_GameMenu.h"
#include "game/ui/match/InGameUI_NexusHpBar.h"
#include "game/ui/match/InGameUI_Reconnect.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/InGameUI_UserInfo.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(UIManager_InGame);

void UIManager_InGame::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    fields.Required("mainCanvas", mainCanvas);
    fields.Required("mainCanvasRtf", mainCanvasRtf);
    fields.Optional("animator", animator);
    fields.Optional("turnStateText", turnStateText);
    fields.Optional("HpUiLayer", HpUiLayer);
    fields.Optional("OffenceButtonLayer", OffenceButtonLayer);
    fields.Optional("CostEffectLayer", CostEffectLayer);
    fields.Optional("TopPriorityUiFxLayer", TopPriorityUiFxLayer);
    fields.Optional("allocatingSpellStoneUI", allocatingSpellStoneUI);
    fields.Optional("turnChangeIntro", turnChangeIntro);
    fields.Optional("bottomUI", bottomUI);
    fields.Optional("topUI", topUI);
    fields.Optional("nexusHpBar", nexusHpBar);
    fields.Optional("myEmoticonPannel", myEmoticonPannel);
    fields.Optional("myEmoticonUI", myEmoticonUI);
    fields.Optional("otherEmoticonPannel", otherEmoticonPannel);
    fields.Optional("otherEmoticonUI", otherEmoticonUI);
    fields.Optional("resourceInfoUI", resourceInfoUI);
    fields.Optional("reconnectUI", reconnectUI);
    fields.Optional("myUserInfo", myUserInfo);
    fields.Optional("otherUserInfo", otherUserInfo);
    fields.Optional("allocObjInfo", allocObjInfo);
    fields.Optional("surrenderPopUp", surrenderPopUp);
    fields.Optional("bossHpBar", bossHpBar);
    fields.Optional("ufx_SpawnBoss", ufx_SpawnBoss);
    fields.Optional("ufx_CreateBossHp", ufx_CreateBossHp);
    fields.Optional("ufx_DestroyBossHp", ufx_DestroyBossHp);
    fields.Optional("ufx_BossWin", ufx_BossWin);
    fields.Optional("ufx_BossLose", ufx_BossLose);
}

void UIManager_InGame::OnStart() {
    TakeMainCamera();
}

void UIManager_InGame::OnEnable() {
    TakeMainCamera();
}

void UIManager_InGame::OnDisable() {
    StopAllRoutines();
    if (ufx_SpawnBoss) ufx_SpawnBoss->SetActive(false);
    if (ufx_CreateBossHp) ufx_CreateBossHp->SetActive(false);
}

void UIManager_InGame::TakeMainCamera() {
    if (mainCanvas) mainCanvas->SetCamera(Camera::Main());
}

void UIManager_InGame::LockUI(int32_t mask) {
    lockUIType |= mask;
}

void UIManager_InGame::UnlockUI(int32_t mask) {
    lockUIType &= ~mask;
}

bool UIManager_InGame::IsLockedUI(int32_t mask) const {
    return (lockUIType & mask) == mask;
}

void UIManager_InGame::SetForcedUnlockCard(std::string cardKey) {
    forcedUnlockedCardKey = std::move(cardKey);
}

// PENDING: the floating numbers; the units, the nexus and the sides call these already.

void UIManager_InGame::ShowDamageUI(int /*dmg*/, DamageType /*dmgType*/, Vec3 /*worldPos*/, bool /*isCriticalDmg*/,
                                    bool /*isMine*/) {}
void UIManager_InGame::ShowHealUI(int /*healAmount*/, Vec3 /*worldPos*/) {}
void UIManager_InGame::ShowTakeCostUI(int /*takeCost*/, Vec3 /*worldPos*/) {}
void UIManager_InGame::ShowTakeIncomeUI_OnField(int /*takeIncome*/, Vec3 /*worldPos*/) {}
void UIManager_InGame::ShowTakeIncomeUI(int /*takeIncome*/) {}

}  // namespace duelgate
