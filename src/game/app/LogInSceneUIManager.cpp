/*
 * Each button handler passes a fixed text to Say, which writes it to StateText. No handler reads
 * the ID, PW or EMAIL fields or sends a request.
 */
#include "game/app/LogInSceneUIManager.h"

#include "platform/object/Fields.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate {

void LogInSceneUIManager::Describe(Fields& fields) {
    fields.Optional("ID", ID);
    fields.Optional("PW", PW);
    fields.Optional("EMAIL", EMAIL);
    fields.Optional("StateText", StateText);
    // The scene reaches the handlers by these strings, so renaming a method leaves its string to
    // be kept as it is.
    fields.Action("OnClickSigninButton", &LogInSceneUIManager::OnClickSigninButton);
    fields.Action("OnClickLogInButton", &LogInSceneUIManager::OnClickLogInButton);
    fields.Action("OnClickGooglePlayLoginButton", &LogInSceneUIManager::OnClickGooglePlayLoginButton);
    fields.Action("OnClickGooglePlayLogoutButton", &LogInSceneUIManager::OnClickGooglePlayLogoutButton);
}

void LogInSceneUIManager::Say(const char* text) {
    // The label is an optional field; without it a press has no visible effect.
    if (StateText) StateText->SetText(text);
}

void LogInSceneUIManager::OnClickSigninButton() {
    Say("OnClickRegistButton");
}

void LogInSceneUIManager::OnClickLogInButton() {
    Say("OnClickLogInButton");
}

void LogInSceneUIManager::OnClickGooglePlayLoginButton() {
    Say("OnClickGooglePlayLoginButton");
}

void LogInSceneUIManager::OnClickGooglePlayLogoutButton() {
    Say("OnClickGooglePlayLogoutButton");
}

REGISTER_COMPONENT(LogInSceneUIManager);
// The marker component has no code of its own, so it is registered here beside the panel that
// shares its header.
REGISTER_COMPONENT(LoginSceneMessageUI);

}  // namespace duelgate
