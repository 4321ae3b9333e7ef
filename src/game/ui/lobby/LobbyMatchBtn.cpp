#include "game/ui/lobby/LobbyMatchBtn.h"

#include "game/assets/ResourceHelper.h"
#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/Scenes.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

bool IsMatchmakerBusy() {
    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    const Ref<NewGameLiftClientManager> matchmaker = lobby ? lobby->Matchmaker() : nullptr;
    return matchmaker && matchmaker->isRequesting();
}

constexpr float kDotStepSeconds = 0.5F;
constexpr int kMostDots = 3;
constexpr std::string_view kMatchingTextNo = "00246";
constexpr std::string_view kCancelTextNo = "00245";
constexpr std::string_view kLockCancelTextNo = "00312";
/// The adventure's departure, which the wait overlay shows in place of the search.
constexpr std::string_view kDepartingTextNo = "25450";

}  // namespace

REGISTER_COMPONENT(LobbyMatchBtn);
REGISTER_COMPONENT(MatchingPopUpUI);
REGISTER_COMPONENT(MatchingUI);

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
    if (isMatching || IsMatchmakerBusy()) {
        if (!isDelay) RequestMatchCancel();
        return;
    }
    SetButtonState(EState::Disable);
    RequestMatching();
    isDelay = true;
}

void LobbyMatchBtn::RequestMatching() {
    if (IsMatchmakerBusy()) return;
    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    if (!lobby) return;
    if (user.tutorialFlag == static_cast<int>(ETutorialStep::Ingame2) && user.GetCurrentDeck().isFilled()) {
        lobby->InGameTutorialProc();
    } else {
        lobby->RequestPersonalMatch();
    }
}

void LobbyMatchBtn::RequestMatchCancel() {
    if (!IsMatchmakerBusy() || isLock) return;
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->RequestCancelPersonalMatch();
}

void LobbyMatchBtn::OnFrame() {
    SpriteButton::OnFrame();
    if (!isDelay) return;
    elapsedTime += Clock::Delta();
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
    if (IsMatchmakerBusy()) {
        SetCaption(UIText("00625"));
    } else {
        UnlockCancel();
    }
}

void LobbyMatchBtn::OnDisable() {
    SpriteButton::OnDisable();
    isMatching = false;
}

// --- The older wait screens.

void MatchingWaitLook::Describe(Fields& fields) {
    fields.Required("matchingText", matchingText);
    fields.Required("cancelBtn", cancelBtn);
    fields.Optional("matchingPs", matchingPs);
    fields.Optional("matchingSfxKey", matchingSfxKey);
    fields.Optional("cancelPs", cancelPs);
    fields.Optional("cancelSfxKey", cancelSfxKey);
    fields.Optional("matchingColor", matchingColor);
    fields.Optional("cancelColor", cancelColor);
}

void MatchingWaitLook::ReadTexts(std::string_view matching, std::string_view cancel, std::string_view lockCancel) {
    originMatchingTxt = std::string(matching);
    originCancelTxt = std::string(cancel);
    originLockCancelTxt = std::string(lockCancel);
}

void MatchingWaitLook::Draw() {
    matchingText->SetText(curTxt + std::string(static_cast<size_t>(dotCount), '.'));
    matchingText->SetColor(curColor);
}

Routine MatchingWaitLook::TextAnimation() {
    for (int halfSeconds = 0;; ++halfSeconds) {
        Draw();
        co_await Seconds(kDotStepSeconds);
        if (halfSeconds % 2 == 1) dotCount = (dotCount + 1) % (kMostDots + 1);
    }
}

void MatchingWaitLook::StartMatching(Component& host) {
    curColor = matchingColor;
    dotCount = 1;
    curTxt = originMatchingTxt;
    host.StopAllRoutines();
    host.StartRoutine(TextAnimation());
    if (matchingPs) {
        matchingPs->GetObject()->SetActive(true);
        matchingPs->Play();
        const Ref<ParticleEmitter> particles = matchingPs;
        SoundManager::PlayUISfx_Loop(matchingSfxKey, [particles] { return !particles || !particles->IsPlaying(); });
    }
    if (cancelPs) {
        cancelPs->Stop(ParticleStop::Clear);
        cancelPs->GetObject()->SetActive(false);
    }
}

void MatchingWaitLook::StartCancel() {
    curTxt = originCancelTxt;
    curColor = cancelColor;
    Draw();
    if (matchingPs) {
        matchingPs->Stop(ParticleStop::Clear);
        matchingPs->GetObject()->SetActive(false);
    }
    if (cancelPs) {
        cancelPs->GetObject()->SetActive(true);
        cancelPs->Play();
        const Ref<ParticleEmitter> particles = cancelPs;
        SoundManager::PlayUISfx_Loop(cancelSfxKey, [particles] { return !particles || !particles->IsPlaying(); });
    }
}

void MatchingWaitLook::StopParticles() {
    for (const Ref<ParticleEmitter>& particles : {matchingPs, cancelPs}) {
        if (!particles) continue;
        particles->Stop(ParticleStop::Clear);
        particles->GetObject()->SetActive(false);
    }
}

void MatchingWaitLook::ShowCancelButton(bool shown) {
    cancelBtn->GetObject()->SetActive(shown);
}

void MatchingPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    look.Describe(fields);
}

void MatchingPopUpUI::OnWake() {
    PopUpUI::OnWake();
    look.ReadTexts(UIText(kMatchingTextNo), UIText(kCancelTextNo), UIText(kLockCancelTextNo));
    look.cancelBtn->OnClickEvent.Add(this, &MatchingPopUpUI::RequestCancel);
}

void MatchingPopUpUI::OnEnable() {
    PopUpUI::OnEnable();
    look.ShowCancelButton(true);
    look.StartMatching(*this);
}

void MatchingPopUpUI::OnDisable() {
    PopUpUI::OnDisable();
    look.StopParticles();
    StopAllRoutines();
}

void MatchingPopUpUI::Open() {
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        if (const Ref<HandUI> hand = lobby->LobbyHandUI()) hand->Close();
    }
    PopUpUI::Open();
    UnlockCancel();
}

void MatchingPopUpUI::Close() {
    PopUpUI::Close();
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) lobby->SetTutorialUI();
}

void MatchingPopUpUI::UnlockCancel() {
    look.ShowCancelButton(true);
}

void MatchingPopUpUI::LockCancel() {
    look.ShowCancelButton(false);
    if (look.cancelPs && look.cancelPs->GetObject()->IsActive()) return;
    look.curTxt = look.originLockCancelTxt;
    look.Draw();
}

void MatchingPopUpUI::RequestCancel() {
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->RequestCancelPersonalMatch();
    look.StartCancel();
    look.ShowCancelButton(false);
}

void MatchingUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    look.Describe(fields);
}

void MatchingUI::OnWake() {
    UIBase::OnWake();
    look.cancelBtn->OnClickEvent.Add(this, &MatchingUI::RequestCancel);
    for (const Ref<ParticleEmitter>& particles : {look.matchingPs, look.cancelPs}) {
        if (particles) Scenes::Keep(particles->GetObject());
    }
}

void MatchingUI::SetData(EType type) {
    curType = type;
    if (type == EType::PersonalMatch) {
        look.ReadTexts(UIText(kMatchingTextNo), UIText(kCancelTextNo));
    } else {
        look.ReadTexts(UIText(kDepartingTextNo), {});
    }
}

void MatchingUI::Open() {
    UIBase::Open();
    if (curType == EType::PersonalMatch) {
        OpenPersonalMatchUI();
    } else {
        OpenAdventureUI();
    }
}

void MatchingUI::OpenPersonalMatchUI() {
    look.ShowCancelButton(true);
    look.StartMatching(*this);
}

void MatchingUI::OpenAdventureUI() {
    look.ShowCancelButton(false);
    look.StartMatching(*this);
}

void MatchingUI::RequestCancel() {
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->RequestCancelPersonalMatch();
    look.StartCancel();
    look.ShowCancelButton(false);
}

void MatchingUI::Close() {
    StopAllRoutines();
    look.StopParticles();
    look.ShowCancelButton(false);
    UIBase::Close();
}

}  // namespace duelgate
