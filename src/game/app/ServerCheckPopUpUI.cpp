/*
 * Shows one message and leaves the player no way on but to quit. The button quits directly, while
 * the back key goes through Close, which logs first.
 */
#include "game/app/ServerCheckPopUpUI.h"

#include "game/core/UITextManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

void ServerCheckPopUpUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("btn", btn);
    fields.Required("msg", msg);
}

void ServerCheckPopUpUI::OnWake() {
    btn->OnClickEvent.RemoveAll();
    btn->OnClickEvent.Add(this, [] { FrameLoop::Quit(); });
}

// The back key has nothing behind this pop-up to go back to.
void ServerCheckPopUpUI::OnEnable() {
    InputBroadcaster::Instance()->PushReturnActionListener(this, [this] { Close(); });
}

// Pairs with the push in OnEnable, so the back key belongs to this pop-up only while it is
// enabled.
void ServerCheckPopUpUI::OnDisable() {
    InputBroadcaster::PopReturnActionListener(this);
}

// The two strings are joined with nothing between them, so a space or line break has to come
// inside one of them.
void ServerCheckPopUpUI::SetData(std::string message, std::string dateMsg) {
    msg->SetText(message + dateMsg);
}

void ServerCheckPopUpUI::SetFailedMessage() {
    msg->SetText(UIText("00276"));
}

void ServerCheckPopUpUI::Open() {
    SetActive(true);
}

void ServerCheckPopUpUI::Close() {
    Log::Info("ServerCheckPopUpUI : the game ends.");
    FrameLoop::Quit();
}

const std::string& ServerCheckPopUpUI::Message() const {
    return msg->Text();
}

REGISTER_COMPONENT(ServerCheckPopUpUI);

}  // namespace duelgate
