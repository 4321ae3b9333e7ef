/*
 * Keeps three push toggles in step with the options stored in GameOptionManager. A tap turns the
 * toggle's state into one or two changes, Send queues them as requests, and UpdateUI then redraws
 * from the stored options and not from what was tapped. The "all" toggle has no stored option of
 * its own: it is on when notice and night are both on. Night pushes depend on notice pushes, and
 * the handlers keep that rule.
 */
#include "game/app/PushPopUpUI.h"

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/PopUpButtons.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/OptionPopUpUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

struct PushOptions {
    bool notice = false;
    bool night = false;
};

PushOptions Stored() {
    const Ref<GameOptionManager> options = GameOptionManager::CreateInstance();
    return {options->IsActiveNoticePush(), options->IsActiveNightPush()};
}

// The toggles are optional fields, so a missing one is skipped.
void Redraw(const Ref<PopUpUI_OnOffButton>& toggle, bool isOn) {
    if (!toggle) return;
    toggle->isOn = isOn;
    toggle->UpdateUI();
}

}  // namespace

REGISTER_COMPONENT(PushPopUpUI);

void PushPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("m_AllAlarmBtn", m_AllAlarmBtn);
    fields.Optional("m_NoticeAlarmBtn", m_NoticeAlarmBtn);
    fields.Optional("m_NightAlarmBtn", m_NightAlarmBtn);
}

void PushPopUpUI::OnWake() {
    for (const Ref<PopUpUI_OnOffButton>& toggle : {m_AllAlarmBtn, m_NoticeAlarmBtn, m_NightAlarmBtn}) {
        if (!toggle) continue;
        // The captions must be in place before UpdateUI draws the toggle.
        toggle->onText = UIText("00431");
        toggle->offText = UIText("00432");
        toggle->UpdateUI();
    }
    // A handler is attached only to a toggle that exists, which is why it can read its own toggle
    // without a null check.
    if (m_AllAlarmBtn) m_AllAlarmBtn->OnClickEvent.Add(this, &PushPopUpUI::ChangeOnOffAllAlarm);
    if (m_NoticeAlarmBtn) m_NoticeAlarmBtn->OnClickEvent.Add(this, &PushPopUpUI::ChangeOnOffNoticeAlarm);
    if (m_NightAlarmBtn) m_NightAlarmBtn->OnClickEvent.Add(this, &PushPopUpUI::ChangeOnOffNightAlarm);
}

void PushPopUpUI::UpdateUI() {
    const PushOptions stored = Stored();
    Redraw(m_NoticeAlarmBtn, stored.notice);
    Redraw(m_NightAlarmBtn, stored.night);
    // With notice on and night off this shows off, and a tap that turns it on then asks for both.
    Redraw(m_AllAlarmBtn, stored.notice && stored.night);
    // The option screen shows push settings too, so its buttons are refreshed as well. Lobby,
    // screen and component may each be absent, and then this part is skipped.
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UIBase> screen = lobby ? lobby->FindUIObject("OptionPopUp") : Ref<UIBase>();
    if (const auto options = screen ? screen->GetObject()->FindComponent<OptionPopUpUI>() : Ref<OptionPopUpUI>())
        options->UpdateButtons();
}

// A tap that sends nothing still redraws, so that no toggle shows a setting that is not stored.
void PushPopUpUI::ChangeOnOffAllAlarm() {
    if (NetworkManager::IsRequesting()) return UpdateUI();
    const bool value = m_AllAlarmBtn->isOn;
    Send({{EPushType::NotiPush, value}, {EPushType::NightPush, value}});
}

void PushPopUpUI::ChangeOnOffNoticeAlarm() {
    if (NetworkManager::IsRequesting()) return UpdateUI();
    const bool value = m_NoticeAlarmBtn->isOn;
    std::vector<Change> changes{{EPushType::NotiPush, value}};
    // Turning notice off takes night with it: with both on, the tap sends NotiPush false and
    // NightPush false. Turning notice on leaves night alone.
    if (m_NightAlarmBtn && m_NightAlarmBtn->isOn && !value) changes.push_back({EPushType::NightPush, false});
    Send(std::move(changes));
}

void PushPopUpUI::ChangeOnOffNightAlarm() {
    // Night cannot be changed while the stored notice option is off; the redraw puts the toggle
    // back.
    if (NetworkManager::IsRequesting() || !Stored().notice) return UpdateUI();
    Send({{EPushType::NightPush, m_NightAlarmBtn->isOn}});
}

void PushPopUpUI::Send(std::vector<Change> changes) {
    const auto hub = NetworkManager::Instance();
    // The changes are captured by value, because the queued step must not depend on this call's
    // parameter.
    hub->EnqueueNA(WhileAlive(this, [hub, changes] {
        OpenRequestWait();
        for (const Change& change : changes) {
            // The enum's number is what is sent, so renumbering EPushType would change the
            // request.
            hub->CommonRequester()->RequestSetPushOption(UserInfo::Instance().Id, static_cast<int>(change.type),
                                                         change.value, true);
        }
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        // Redrawing from the stored options returns a toggle to its old state if its change was
        // not stored.
        UpdateUI();
    }));
    hub->InvokeNA();
}

}  // namespace duelgate
