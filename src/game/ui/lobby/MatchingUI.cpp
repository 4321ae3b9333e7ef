/*
 * Drives two wait screens, a lobby pop-up and an overlay, that share one routine writing a status
 * text with counting dots. Showing a screen sets the text, color and dot count and starts the
 * routine, which reads them afresh at each write; a cancel changes them and leaves it to the
 * running routine to show the result. The cancel request goes to the lobby manager, and the
 * searching particles give way to the cancelling ones. The pop-up starts and cleans up as it is
 * enabled and disabled, the overlay in its Open and Close.
 */
#include "game/ui/lobby/MatchingUI.h"

#include <algorithm>

#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/tutorial/HandUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/object/Fields.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// Each dot count lasts two of these, so the full round of 1, 2, 3 and 0 dots takes 4 x 2 x 0.5 = 4
// s.
constexpr float kDotSeconds = 0.5f;
// One dot, two, three, none, and again.
constexpr int kDotKinds = 4;

void WriteDots(Label& text, const std::string& words, Color color, int dotCount) {
    text.SetText(words + std::string(std::max(0, dotCount), '.'));
    text.SetColor(color);
}

/// Shows and plays the particles, with their sound looped for as long as they play.
void PlayLooped(const Ref<ParticleEmitter>& particles, const std::string& sfxKey) {
    if (!particles) return;
    particles->GetObject()->SetActive(true);
    particles->Play();
    if (sfxKey.empty()) return;
    // The loop carries its own end condition: it is over once the particles are gone, hidden or no
    // longer playing. That is why StopAndHide makes no call for the sound.
    SoundManager::PlayUISfx_Loop(
        sfxKey, [particles] { return !particles || !particles->IsActiveInHierarchy() || !particles->IsPlaying(); });
}

void StopAndHide(const Ref<ParticleEmitter>& particles) {
    if (!particles) return;
    particles->Stop(ParticleStop::Clear);
    particles->GetObject()->SetActive(false);
}

void ShowButton(const Ref<CustomButton>& button, bool shown) {
    if (button) button->GetObject()->SetActive(shown);
}

void AskLobbyToCancel() {
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->RequestCancelPersonalMatch();
}

}  // namespace

REGISTER_COMPONENT(MatchingPopUpUI);
REGISTER_COMPONENT(MatchingUI);

void MatchingPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    // Both are required because TextAnimation and OnWake use them without a null test.
    fields.Required("matchingText", matchingText);
    fields.Required("cancelBtn", cancelBtn);
    fields.Optional("matchingPs", matchingPs);
    fields.Optional("matchingSfxKey", matchingSfxKey);
    fields.Optional("cancelPs", cancelPs);
    fields.Optional("cancelSfxKey", cancelSfxKey);
    fields.Optional("matchingColor", matchingColor);
    fields.Optional("cancelColor", cancelColor);
}

void MatchingPopUpUI::OnWake() {
    PopUpUI::OnWake();
    originMatchingTxt = UIText("00246");
    originLockCancelTxt = UIText("00312");
    originCancelTxt = UIText("00245");
    cancelBtn->OnClickEvent.Add(this, &MatchingPopUpUI::RequestCancel);
}

void MatchingPopUpUI::OnEnable() {
    PopUpUI::OnEnable();
    curColor = matchingColor;
    dotCount = 1;
    curTxt = originMatchingTxt;
    ShowButton(cancelBtn, true);
    // Stopping the earlier routine keeps a single one writing to the label. The text, color and
    // dot count are set before the start so that the first write finds them.
    textAnimation.Stop();
    textAnimation = StartRoutine(TextAnimation());
    PlayLooped(matchingPs, matchingSfxKey);
    StopAndHide(cancelPs);
}

void MatchingPopUpUI::OnDisable() {
    textAnimation.Stop();
    StopAndHide(matchingPs);
    StopAndHide(cancelPs);
    PopUpUI::OnDisable();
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

Routine MatchingWaitLook::TextAnimation() {
    for (;;) {
        // Writing twice per dot count lets a change of curTxt or curColor show within half a
        // second instead of a full one.
        for (int half = 0; half < 2; ++half) {
            WriteDots(*matchingText, curTxt, curColor, dotCount);
            co_await Seconds(kDotSeconds);
        }
        dotCount = (dotCount + 1) % kDotKinds;
    }
}

void MatchingPopUpUI::UnlockCancel() {
    ShowButton(cancelBtn, true);
}

void MatchingPopUpUI::LockCancel() {
    ShowButton(cancelBtn, false);
    // Active cancel particles mean that RequestCancel has already run, so its text is kept.
    if (cancelPs && cancelPs->GetObject()->IsActive()) return;
    curTxt = originLockCancelTxt;
}

// Changes only the state behind the text: the running TextAnimation shows the new words and color
// at its next write, and the pop-up stays open meanwhile.
void MatchingPopUpUI::RequestCancel() {
    AskLobbyToCancel();
    curTxt = originCancelTxt;
    curColor = cancelColor;
    StopAndHide(matchingPs);
    PlayLooped(cancelPs, cancelSfxKey);
    ShowButton(cancelBtn, false);
}

void MatchingUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("matchingText", matchingText);
    fields.Required("cancelBtn", cancelBtn);
    fields.Optional("matchingPs", matchingPs);
    fields.Optional("matchingSfxKey", matchingSfxKey);
    fields.Optional("cancelPs", cancelPs);
    fields.Optional("cancelSfxKey", cancelSfxKey);
    fields.Optional("matchingColor", matchingColor);
    fields.Optional("cancelColor", cancelColor);
}

void MatchingUI::OnWake() {
    cancelBtn->OnClickEvent.Add(this, &MatchingUI::RequestCancel);
    // Until `SetData` says otherwise, it waits for a ranked match.
    if (originMatchingTxt.empty()) SetData(curType);
    // The particles stay in the overlay, which the overlay canvas keeps across scene changes: taken out of it they
    // would no longer be drawn.
}

// Leaves the text on screen alone: the new words appear when Open next starts the animation, so
// call this before Open.
void MatchingUI::SetData(EType type) {
    curType = type;
    if (type == EType::Adventure) {
        originMatchingTxt = UIText("25520");
        // The adventure can do without a cancel text because OpenAdventureUI hides the cancel
        // button.
        originCancelTxt.clear();
    } else {
        originMatchingTxt = UIText("00246");
        originCancelTxt = UIText("00245");
    }
}

void MatchingUI::Open() {
    UIBase::Open();
    PlayLooped(matchingPs, matchingSfxKey);
    if (curType == EType::Adventure) {
        OpenAdventureUI();
    } else {
        OpenPersonalMatchUI();
    }
}

void MatchingUI::OpenPersonalMatchUI() {
    ShowButton(cancelBtn, true);
    StartTextAnimation();
}

void MatchingUI::OpenAdventureUI() {
    ShowButton(cancelBtn, false);
    StartTextAnimation();
}

void MatchingUI::StartTextAnimation() {
    curColor = matchingColor;
    dotCount = 1;
    curTxt = originMatchingTxt;
    // Reopening without a Close in between would otherwise leave two routines advancing the same
    // dotCount.
    textAnimation.Stop();
    textAnimation = StartRoutine(TextAnimation());
}

void MatchingUI::RequestCancel() {
    AskLobbyToCancel();
    curTxt = originCancelTxt;
    curColor = cancelColor;
    StopAndHide(matchingPs);
    PlayLooped(cancelPs, cancelSfxKey);
    ShowButton(cancelBtn, false);
}

void MatchingUI::Close() {
    textAnimation.Stop();
    StopAndHide(matchingPs);
    StopAndHide(cancelPs);
    ShowButton(cancelBtn, false);
    UIBase::Close();
}

}  // namespace duelgate
