/*
 * Shows the question that belongs to a guild action and, on confirmation, runs that action's steps
 * through the network queue. A caller sets the interaction type and the target ids, then opens the
 * pop-up. CloseAfterInteraction picks the request for the type, and the requests share Confirm,
 * which queues the steps and starts them. Closing wipes the type and the targets, so both must be
 * set again before the next opening.
 */
#include "game/ui/community/MyGuildInteractionPopUpUI.h"

#include "game/core/UITextManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(MyGuildInteractionPopUpUI);

namespace {

using enum MyGuildInteractionPopUpUI::EInteractionType;

// NONE falls to the default, and the empty view tells UpdateText to blank the label instead of
// looking up a text.
std::string_view QuestionOf(MyGuildInteractionPopUpUI::EInteractionType type) {
    switch (type) {
        case DESTROY: return "00108";
        case JOIN: return "00109";
        case LEAVE: return "24828";
        case ACCEPT_ALL: return "24804";
        case REFUSE_ALL: return "00118";
        default: return {};
    }
}

bool Busy(std::string_view method) {
    if (!NetworkManager::IsRequesting()) return false;
    Log::Info("{0} : {1}, NetworkManager is requesing..", "MyGuildInteractionPopUpUI", method);
    return true;
}

}  // namespace

void MyGuildInteractionPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("message", message);
    fields.Action("CloseAfterInteraction", &MyGuildInteractionPopUpUI::CloseAfterInteraction);
}

void MyGuildInteractionPopUpUI::SetInteractionType(EInteractionType type) {
    interactionType = type;
    UpdateText();
}

void MyGuildInteractionPopUpUI::UpdateText() {
    if (!message) return;
    const std::string_view question = QuestionOf(interactionType);
    message->SetText(question.empty() ? std::string() : UIText(question));
}

void MyGuildInteractionPopUpUI::Initialize() {
    interactionType = NONE;
    UpdateText();
    if (message) message->SetText("");
    targetID.clear();
}

void MyGuildInteractionPopUpUI::Open() {
    if (interactionType == NONE) return Log::Info("{0} : set the action before opening", "MyGuildInteractionPopUpUI");
    // TargetID is the first id, so a list that starts with an empty id is refused just as an empty
    // list is.
    if (TargetID().empty()) return Log::Info("{0} : set the target id before opening", "MyGuildInteractionPopUpUI");
    PopUpUI::Open();
    UpdateText();
}

void MyGuildInteractionPopUpUI::Close() {
    Initialize();
    PopUpUI::Close();
}

void MyGuildInteractionPopUpUI::CloseAfterInteraction() {
    if (Busy("CloseAfterInteraction") || !message) return;
    switch (interactionType) {
        case NONE: return Close();
        case DESTROY: return RequestDestroyGuild();
        case JOIN: return RequestJoinTheGuild();
        case LEAVE: return RequestLeaveTheGuild();
        case ACCEPT_ALL: return RequestAcceptAll();
        case REFUSE_ALL: return RequestRefuseAll();
    }
}

void MyGuildInteractionPopUpUI::Confirm(std::string_view method, std::function<void()> after) {
    if (Busy(method)) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([] { OpenRequestWait(); });
    // The pop-up may be gone by the time this step runs, so the reference is checked before use.
    // `after` comes last, when Close has already reset the type and the targets; an action that
    // needs them must copy them beforehand.
    hub->EnqueueNA([self = Ref(this), after = std::move(after)] {
        CloseRequestWait();
        if (self) self->Close();
        if (after) after();
    });
    hub->InvokeNA();
}

void MyGuildInteractionPopUpUI::RequestDestroyGuild() {
    Confirm("RequestDestroyGuild", [] {
        BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, {"DestroyGuild"});
    });
}

void MyGuildInteractionPopUpUI::RequestJoinTheGuild() {
    Confirm("RequestJoinTheGuild", [] { ForwardCanvasHelper::ShowMessageByTextNo("00227", 1); });
}

void MyGuildInteractionPopUpUI::RequestLeaveTheGuild() {
    Confirm("RequestLeaveTheGuild", [] {
        BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, {"LeaveTheGuild"});
    });
}

void MyGuildInteractionPopUpUI::RequestAcceptAll() {
    // Checked before the targets, so that a running request is what gets logged when both checks
    // would fail.
    if (Busy("RequestAcceptAll")) return;
    if (targetID.empty())
        return Log::Info("{0} : {1}, TargetIDs nod found", "MyGuildInteractionPopUpUI", "RequestAcceptAll");
    Confirm("RequestAcceptAll", {});
}

void MyGuildInteractionPopUpUI::RequestRefuseAll() {
    if (Busy("RequestRefuseAll")) return;
    if (targetID.empty())
        return Log::Info("{0} : {1}, TargetIDs nod found", "MyGuildInteractionPopUpUI", "RequestRefuseAll");
    // The empty function makes Confirm end with the closing of the pop-up, and nothing is
    // broadcast.
    Confirm("RequestRefuseAll", {});
}

}  // namespace duelgate
