/*
 * Looks up the shared overlays by name on the overlay canvas and hands them out under their own
 * types. Lookups run through Overlay, and the toast, loading and request-wait overlays go through
 * FixedOverlay, which also gives them a fixed slot. The functions that show something build on the
 * getters: they fetch the overlay, fill it in if it takes data, and open it last. An empty result
 * is passed along without a report, so each of them tests it before use.
 */
#include "game/ui/framework/ForwardCanvasHelper.h"

#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "game/ui/framework/LoadingUI.h"
#include "game/ui/framework/LobbyMessageUI.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/TooltipUI.h"
#include "game/ui/framework/UITouchPannel.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/match/BattleIntroUI.h"

namespace duelgate {
namespace {

// The numbers 0, 1 and 2 go to SetFixedChildUI as they are, so reordering the names moves the
// overlays to other slots.
enum Slot { kWaitSlot, kLoadingSlot, kToastSlot };

template <class T>
Ref<T> Overlay(ForwardCanvasHelper::Manager manager, std::string_view name) {
    return manager ? manager->AccessUIObject<T>(name) : nullptr;
}

template <class T>
Ref<T> FixedOverlay(ForwardCanvasHelper::Manager manager, const std::string& name, Slot slot) {
    const Ref<T> overlay = Overlay<T>(manager, name);
    // The overlay is tested first, because that also rules out an empty manager.
    // ContainFixedChildUI keeps a repeated access from registering the same name again.
    if (overlay && !manager->ContainFixedChildUI(name)) manager->SetFixedChildUI(slot, name, overlay);
    return overlay;
}

}  // namespace

void ForwardCanvasHelper::ShowMessageByTextNo(Manager manager, std::string_view textNo, float duration) {
    if (manager) ShowMessageByString(manager, UIText(textNo), duration);
}

void ForwardCanvasHelper::ShowMessageByString(Manager manager, std::string message, float duration) {
    const auto toast = FixedOverlay<LobbyMessageUI>(manager, "LobbyMessageUI", kToastSlot);
    if (!toast) return;
    toast->SetMessageText(std::move(message));
    toast->Open(duration);
}

Ref<LoadingUI> ForwardCanvasHelper::GetLoadingUI(Manager manager) {
    return FixedOverlay<LoadingUI>(manager, "LoadingUI", kLoadingSlot);
}

Ref<BattleIntroUI> ForwardCanvasHelper::GetBattleIntroUI() {
    return Overlay<BattleIntroUI>(Find(), "BattleIntroUI");
}

Ref<WaitForRequestDataUI> ForwardCanvasHelper::GetNetworkDelayUI(Manager manager) {
    return FixedOverlay<WaitForRequestDataUI>(manager, "WaitForRequestDataUI", kWaitSlot);
}

void OpenRequestWait() {
    if (const Ref<WaitForRequestDataUI> wait = ForwardCanvasHelper::GetNetworkDelayUI()) wait->Open();
}

void CloseRequestWait() {
    if (const Ref<WaitForRequestDataUI> wait = ForwardCanvasHelper::GetNetworkDelayUI()) wait->Close();
}

Ref<MessagePopUpUI> ForwardCanvasHelper::GetMessagePopUpUI() {
    return Overlay<MessagePopUpUI>(Find(), "MessagePopUpUI");
}

Ref<InteractionPopUpUI_2> ForwardCanvasHelper::GetGenericInteractionPopUpUI() {
    // This name lacks the type's underscore, and OpenAppRestartPopUpUI looks for the template
    // under the same spelling, so the two must change together.
    return Overlay<InteractionPopUpUI_2>(Find(), "InteractionPopUpUI2");
}

Ref<UITouchPannel> ForwardCanvasHelper::GetUITouchPannel() {
    return Overlay<UITouchPannel>(Find(), "UITouchPannel");
}

Ref<TooltipUI> ForwardCanvasHelper::GetTooltipUI() {
    return Overlay<TooltipUI>(Find(), "TooltipUI");
}

Ref<CardInfoPopUpUI> ForwardCanvasHelper::GetCardInfoUI() {
    return Overlay<CardInfoPopUpUI>(Find(), "CardInfoPopUp");
}

void ForwardCanvasHelper::ShowCardInfo(const std::string& cardKey, int level) {
    const Ref<CardInfoPopUpUI> popUp = GetCardInfoUI();
    if (!popUp) return;
    popUp->SetData("", cardKey, 0, level, CardInfoUI::EStyle::Deck);
    popUp->Open();
}

Ref<InteractionPopUpUI_2> ForwardCanvasHelper::GetAppRestartPopUpUI() {
    const auto popUp = GetGenericInteractionPopUpUI();
    // This refills the same pop-up that GetGenericInteractionPopUpUI hands out, so calling the
    // getter alone already replaces the texts and the button action set there before.
    if (popUp) popUp->SetData(UIText("00020"), UIText("00252"), UIText("00214"), &NetworkManager::RestartApp);
    return popUp;
}

void ForwardCanvasHelper::OpenAppRestartPopUpUI() {
    // The start-up loads the overlays after the login, whose own checks tell the player meanwhile.
    if (!ResourceManager::Instance().GetTemplate("InteractionPopUpUI2"))
        return Log::Warning("The restart notice is not loaded yet.");
    if (const auto popUp = GetAppRestartPopUpUI()) popUp->Open();
}

}  // namespace duelgate
