/*
 * Lets the player take Zir buff rewards one tap at a time and runs a separate speech bubble that
 * stays locked for a while. The pop-up draws from two shared stores, the remaining count in
 * LobbyDataManager and the games played in UserInfo. A tap queues two network steps: the first
 * sends the request, and the second acts on isConfirmed, which RequestZirBuffRewardResult sets.
 * The bubble needs SetData first, then counts down in OnFrame until a tap may close it.
 */
#include "game/ui/community/ZirBuffPopUpUI.h"

#include <algorithm>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(ZirBuffPopUpUI);
REGISTER_COMPONENT(ZirUI);

namespace {

// Counts as zero when there is no lobby store, so the pop-up then behaves as if no reward were
// left.
int RemainCount() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store ? store->zirBuffRemainCount : 0;
}

int TotalGameCount() {
    const auto& data = UserInfo::Instance().GetUserInfoData();
    return data ? data->totalGameCount : 0;
}

}  // namespace

void ZirBuffPopUpUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("zirBuffAnim", zirBuffAnim);
    fields.Optional("zirMessageUI", zirMessageUI);
    fields.Optional("zirBoxObj", zirBoxObj);
    fields.Optional("msgText", msgText);
    fields.Optional("zirBuffCountText", zirBuffCountText);
}

std::string ZirBuffPopUpUI::MessageText() {
    // The subtraction is clamped at zero: 7 games played gives 3, and 12 played gives 0 rather
    // than -2.
    return Text::Replace(UIText("00362"), "[data1]", std::to_string(std::max(kGamesForBuff - TotalGameCount(), 0)));
}

void ZirBuffPopUpUI::OnWake() {
    if (msgText) msgText->SetText(MessageText());
}

// Hides the message here as well, since a press may be cut short by the pop-up going away before
// any release arrives.
void ZirBuffPopUpUI::OnDisable() {
    if (zirMessageUI) zirMessageUI->SetActive(false);
}

void ZirBuffPopUpUI::SetTrigger(const char* trigger) {
    if (zirBuffAnim) zirBuffAnim->Trigger(trigger);
}

// Clears the four triggers this class uses, so that a request left over from an earlier state
// cannot compete with the one set next.
void ZirBuffPopUpUI::ResetAllTriggers() {
    if (!zirBuffAnim) return;
    for (const char* trigger : {"Close", "Idle", "Open", "BoxIdle"}) zirBuffAnim->ClearTrigger(trigger);
}

void ZirBuffPopUpUI::CreateAnimation() {
    UIBase::Open();
    ResetAllTriggers();
    SetTrigger("Open");
    UpdateUI();
}

void ZirBuffPopUpUI::Close() {
    ResetAllTriggers();
    SetTrigger("Close");
    UIBase::Close();
}

void ZirBuffPopUpUI::UpdateUI() {
    if (msgText) msgText->SetText(MessageText());
    if (zirBuffCountText) zirBuffCountText->SetText(std::to_string(RemainCount()));
    ResetAllTriggers();
    // A count of 0 chooses Idle, while 1 or more chooses BoxIdle.
    SetTrigger(RemainCount() < 1 ? "Idle" : "BoxIdle");
}

// The message shows only while the button is held and no reward remains; releasing or leaving
// hides it again.
void ZirBuffPopUpUI::OnPointerDown(const PointerEvent&) {
    if (RemainCount() < 1 && zirMessageUI) zirMessageUI->SetActive(true);
}

void ZirBuffPopUpUI::OnPointerUp(const PointerEvent&) {
    if (zirMessageUI) zirMessageUI->SetActive(false);
}

void ZirBuffPopUpUI::OnPointerExit(const PointerEvent&) {
    if (zirMessageUI) zirMessageUI->SetActive(false);
}

void ZirBuffPopUpUI::OnPointerClick(const PointerEvent&) {
    if (RemainCount() < 1) return;
    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    const Ref<NewGameLiftClientManager> matchmaker = lobby ? lobby->Matchmaker() : nullptr;
    // A running matchmaking request is answered with a message, whereas another pending network
    // request just makes the tap do nothing.
    if (matchmaker && matchmaker->isRequesting()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    if (NetworkManager::IsRequesting()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([self = Ref(this)] {
        OpenRequestWait();
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), self);
        hub->CommonRequester()->RequestZirBuffReward(UserInfo::Instance().Id, true);
    });
    hub->EnqueueNA([self = Ref(this)] {
        if (self && self->isConfirmed) {
            const Ref<UIManager_MainLobby> ui = UIManagerBase::GetManager<UIManager_MainLobby>();
            if (const Ref<TakeRewardUI> screen = ui ? ui->RewardUI() : nullptr) screen->Open();
            // Reset at once, because a later request that fails would otherwise find the old
            // confirmation and pay out on screen again.
            self->isConfirmed = false;
            if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) {
                // Lowers the local count by one, say from 3 to 2, so UpdateUI below draws the new
                // number without fetching it.
                store->SetZirBuffRemainCount(store->zirBuffRemainCount - 1);
            }
            self->UpdateUI();
            if (TotalGameCount() > kGamesForBuff && RemainCount() < 1) self->Close();
        }
        // Outside the condition, so the wait screen also goes away after a refusal or when the
        // pop-up no longer exists.
        CloseRequestWait();
    });
    hub->InvokeNA();
}

// --- The speech bubble.

void ZirUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("zirMsgTxt", zirMsgTxt);
    fields.Optional("noticeTxt", noticeTxt);
}

// The lock starts at the given seconds; zero or less means a tap can close the bubble immediately.
void ZirUI::SetData(std::string text, float lockSeconds, std::function<void()> onClose) {
    zirMsgTxt->SetText(std::move(text));
    touchLockTime = lockSeconds;
    timer = lockSeconds;
    onCloseEvent = std::move(onClose);
}

void ZirUI::OnFrame() {
    if (timer <= 0) return;
    timer -= Clock::Delta();
    // Reached once per countdown: with a lock of 1 second and frames of 0.5, the second frame
    // brings the timer to 0 and shows the notice, and later frames return at the top.
    if (timer <= 0 && noticeTxt) noticeTxt->SetActive(true);
}

void ZirUI::Close() {
    if (noticeTxt) noticeTxt->SetActive(false);
    UIBase::Close();
    // The callback is moved out before it runs, so closing again cannot call it twice, and it may
    // itself set a new one through SetData.
    if (auto action = std::exchange(onCloseEvent, {})) action();
}

void ZirUI::OnPointerClick(const PointerEvent&) {
    if (timer <= 0) Close();
}

}  // namespace duelgate
