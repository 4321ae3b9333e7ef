/*
 * Turns presses of the battle button into match or cancel requests to LobbyManager, and gives the
 * button its matching, locked and idle looks. A press runs through ClickEvent to RequestMatching
 * or RequestMatchCancel, while the open, close, lock and unlock methods change the look and, in
 * part, the banner's text. Three flags steer this: isMatching marks the matching look, isLock
 * swallows presses, and isDelay holds back a cancel for a short time after a request.
 */
#include "game/ui/lobby/LobbyMatchBtn.h"

#include "game/assets/ResourceHelper.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
REGISTER_COMPONENT(LobbyMatchBtn);

void LobbyMatchBtn::Describe(Fields& fields) {
    SpriteButton::Describe(fields);
    fields.Optional("matchColor", matchColor);
    fields.Optional("cancelColor", cancelColor);
    fields.Required("waitText", waitText);
}

void LobbyMatchBtn::OnWake() {
    SpriteButton::OnWake();
    OnClickEvent.Add(this, &LobbyMatchBtn::ClickEvent);
    isLock = false;
}

void LobbyMatchBtn::SetCaption(std::string_view words) {
    waitText->SetText(std::string(words));
}

void LobbyMatchBtn::ClickEvent() {
    if (isLock) return;
    // isMatching alone only keeps a second request from going out: RequestMatchCancel sends
    // nothing unless the client itself is matchmaking.
    if (isMatching || LobbyManager::IsMatchmaking()) {
        if (!isDelay) RequestMatchCancel();
        return;
    }
    SetButtonState(EState::Disable);
    RequestMatching();
    isDelay = true;
}

void LobbyMatchBtn::RequestMatching() {
    if (LobbyManager::IsMatchmaking()) return;
    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    if (!lobby) return;
    // At step Ingame2 a filled deck leads into the tutorial's own procedure; with an unfilled one
    // the press asks for a ranked match.
    if (user.tutorialFlag == static_cast<int>(ETutorialStep::Ingame2) && user.GetCurrentDeck().isFilled()) {
        lobby->InGameTutorialProc();
    } else {
        lobby->RequestPersonalMatch();
    }
}

void LobbyMatchBtn::RequestMatchCancel() {
    if (!LobbyManager::IsMatchmaking() || isLock) return;
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->RequestCancelPersonalMatch();
}

void LobbyMatchBtn::OnFrame() {
    SpriteButton::OnFrame();
    if (!isDelay) return;
    elapsedTime += Clock::Delta();
    // Four frames of 0.5 s add up to 2 and lift the guard. The sum returns to 0 so that the next
    // request gets its full wait.
    if (elapsedTime >= matchWaitTargetDelay) {
        elapsedTime = 0;
        isDelay = false;
    }
}

void LobbyMatchBtn::OpenMatchingUI() {
    isMatching = true;
    SetCaption(UIText("00625"));
    MainLobbyLayeredUIHelper::MatchingMessageOpen(UIText("00246"), matchColor);
}

void LobbyMatchBtn::CloseMatchingUI() {
    isMatching = false;
    LockCancel(cancelColor, UIText("00245"));
}

void LobbyMatchBtn::LockCancel(Color color, std::string message) {
    LockCancel();
    MainLobbyLayeredUIHelper::MatchingMessageSetText(std::move(message), color);
}

// The lock holds until UnlockCancel, which OnEnable also runs when no matchmaking is under way.
void LobbyMatchBtn::LockCancel() {
    if (targetGraphic) targetGraphic->SetMaterial(ResourceHelper::GetSpriteGrayScaleMaterial());
    SetCaption(UIText("00625"));
    isLock = true;
    SetAnimationType(EType::NONE);
}

void LobbyMatchBtn::UnlockCancel() {
    SetCaption(UIText("00624"));
    if (targetGraphic) targetGraphic->SetMaterial(nullptr);
    isLock = false;
    SetAnimationType(EType::BASIC);
}

void LobbyMatchBtn::Close() {
    Log::Info("lobbyMatchBtn close");
    isMatching = false;
    SetButtonState(EState::Enable);
    SetCaption(UIText("00624"));
    MainLobbyLayeredUIHelper::MatchingMessageClose();
}

void LobbyMatchBtn::OnEnable() {
    SpriteButton::OnEnable();
    if (LobbyManager::IsMatchmaking()) {
        SetCaption(UIText("00625"));
    } else {
        UnlockCancel();
    }
}

void LobbyMatchBtn::OnDisable() {
    SpriteButton::OnDisable();
    // OnEnable does not restore this flag; a search still running is then recognised through
    // LobbyManager::IsMatchmaking.
    isMatching = false;
}

}  // namespace duelgate
