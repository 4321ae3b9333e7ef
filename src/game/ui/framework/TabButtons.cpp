/*
 * Tab buttons that compare their own index with the chosen one and swap sprite and name colour to
 * match. The chosen index reaches them in two ways: a PopUpUI_TabButton reads it from the owner
 * given to Initialize, and a TabButton asks an ITabButton found on its target object. Clicking the
 * former opens a page through the owner; the latter only redraws, on messages from the broadcast
 * manager.
 */
#include "game/ui/framework/TabButtons.h"

#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/Tabs.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(PopUpUI_TabButton);
REGISTER_COMPONENT(PageUI_TabButton);
REGISTER_COMPONENT(TabButton);

void TabButtonBase::Describe(Fields& fields) {
    CustomButton::Describe(fields);
    fields.Optional("tabIndex", tabIndex);
    fields.Optional("disableSprite", disableSprite);
    fields.Optional("enableSprite", enableSprite);
    fields.Optional("tabImage", tabImage);
    fields.Optional("tabName", tabName);
    fields.Optional("enableNameColor", enableNameColor);
    fields.Optional("disableNameColor", disableNameColor);
}

void TabButtonBase::UpdateUI(int currentIndex) {
    const bool isChosen = currentIndex == tabIndex;
    if (tabImage) tabImage->SetSprite(isChosen ? enableSprite : disableSprite);
    if (tabName) tabName->SetColor(isChosen ? enableNameColor : disableNameColor);
}

void PopUpUI_TabButton::Initialize(int idx, Ref<TabOwner> owner, Ref<UIBase> page) {
    tabIndex = idx;
    parentUI = owner;
    openUI = page;
    // An owner wakes before its tabs, so they add their click sound after this.
    OnClickEvent.RemoveAll();
    // Choose is virtual, so a PageUI_TabButton set up here runs its own check first.
    OnClickEvent.Add(this, &PopUpUI_TabButton::Choose);
}

void PopUpUI_TabButton::UpdateUI() {
    // Without an owner this does nothing; such a tab is drawn through UpdateUI(int).
    if (parentUI) UpdateUI(parentUI->currentPageIndex);
}

void PopUpUI_TabButton::Choose() {
    // Relies on Initialize having been given an owner, as parentUI is not tested here.
    parentUI->OpenPage(tabIndex);
}

void PageUI_TabButton::Choose() {
    if (UserInfo::Instance().isCompletedAllTutorial()) {
        PopUpUI_TabButton::Choose();
    } else {
        // OpenPage is not called on this path, so the owner stays on its current page.
        ForwardCanvasHelper::ShowMessageByTextNo("00177");
    }
}

void TabButton::Describe(Fields& fields) {
    TabButtonBase::Describe(fields);
    fields.Required("TargetGobj", TargetGobj);
}

void TabButton::OnWake() {
    CustomButton::OnWake();
    cliskSfxKey = "SFX_5006";
    // If the target has no ITabButton, this stays null and UpdateUI leaves the looks alone.
    tabInterface = TargetGobj->FindComponent<ITabButton>();
}

void TabButton::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    // Messages sent while the tab was disabled did not reach it, so it redraws at once by handing
    // itself one that it accepts.
    Listen("TabButton");
}

void TabButton::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void TabButton::Listen(const std::string& message) {
    if (message == "Info" || message == "Button" || message == "TabButton") UpdateUI();
}

void TabButton::UpdateUI() {
    // The index is read at this moment, so the owner has to change it before the message goes out.
    if (tabInterface) TabButtonBase::UpdateUI(tabInterface->GetCurrentTabIndex());
}

}  // namespace duelgate
