/*
 * Plays the credits as one timed routine. Open starts ShowCrew, which prepares and plays the film,
 * hands each team to ShowTeam, shows the thanks and then calls Close. Open and Close share the
 * handle sequence: both stop it first, so a new opening does not run beside an old one. Only the
 * close button is required; the steps skip scene references that are not set.
 */
#include "game/ui/popups/CrewInfoPopUpUI.h"

#include "game/tutorial/HandUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/audio/SoundSource.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/TextureImage.h"
#include "platform/video/VideoPlayer.h"

namespace duelgate {

REGISTER_COMPONENT(CrewInfoPopUpUI);

void CrewInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("quibrennaGO", quibrennaGO);
    fields.Optional("quibrennaMembers", quibrennaMembers);
    fields.Optional("treskelmoGO", treskelmoGO);
    fields.Optional("treskelmoMembers", treskelmoMembers);
    fields.Optional("specialThankText", specialThankText);
    fields.Optional("renderImage", renderImage);
    fields.Optional("videoPlayer", videoPlayer);
    fields.Optional("audio", audio);
    fields.Required("closeBtn", closeBtn);
    fields.Optional("videoName", videoName);
}

void CrewInfoPopUpUI::OnWake() {
    closeBtn->OnClickEvent.Add(this, &CrewInfoPopUpUI::Close);
    // Neither the film nor its sound may start by itself: ShowCrew starts the film once it is
    // prepared.
    if (videoPlayer) videoPlayer->SetPlaysOnAwake(false);
    if (audio) {
        audio->SetPlaysOnEnable(false);
        audio->Pause();
    }
}

void CrewInfoPopUpUI::OnEnable() {
    PopUpUI::OnEnable();
    eventClearResult = false;
}

void CrewInfoPopUpUI::Open() {
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        // The lobby's hand would otherwise stay open during the credits; Close calls SetTutorialUI
        // afterwards.
        if (const Ref<HandUI> hand = lobby->LobbyHandUI()) hand->Close();
    }
    PopUpUI::Open();
    sequence.Stop();
    sequence = StartRoutine(ShowCrew());
}

void CrewInfoPopUpUI::Close() {
    sequence.Stop();
    // The next opening plays the film from its start.
    if (videoPlayer) videoPlayer->Stop();
    PopUpUI::Close();
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) lobby->SetTutorialUI();
}

Routine CrewInfoPopUpUI::ShowCrew() {
    if (videoPlayer) {
        UIHelper::SetBGSkinVideoURL(videoPlayer, Format("{0}.mp4", videoName));
        videoPlayer->SetAudioOutput(audio);
        // Readiness is looked at once a second, so a film ready after 0.2 s starts about 1 s in.
        videoPlayer->Prepare();
        // A film that is missing or cannot be read must not hold the names back.
        while (!videoPlayer->IsPrepared() && !videoPlayer->HasFailed()) co_await Seconds(kPrepareCheckSeconds);
        if (videoPlayer->IsPrepared()) {
            if (renderImage) {
                renderImage->SetTexture(videoPlayer->GetTexture());
                renderImage->SetActive(true);
            }
            videoPlayer->Play();
            while (videoPlayer->IsPlaying()) co_await NextFrame();
            if (renderImage) renderImage->SetActive(false);
        }
    }
    if (videoPlayer) {
        videoPlayer->Stop();
        videoPlayer->SetUrl("");
    }
    co_await Seconds(kPauseSeconds);
    co_await ShowTeam(quibrennaGO, quibrennaMembers);
    co_await ShowTeam(treskelmoGO, treskelmoMembers);
    if (specialThankText) specialThankText->SetActive(true);
    co_await Seconds(kTeamSeconds);
    if (specialThankText) specialThankText->SetActive(false);
    Close();
}

// The group appears at once, its members follow one by one, and all stay 2 s before a 1 s gap.
// Four members take about 4 x 0.5 + 2 + 1 = 5 s.
Routine CrewInfoPopUpUI::ShowTeam(Ref<Object> group, std::vector<Ref<Object>> members) {
    if (group) group->SetActive(true);
    // The list is this routine's own copy, so dropping empty references leaves the field as it
    // was; an empty one would fail at SetActive below.
    std::erase_if(members, [](const Ref<Object>& member) { return !member; });
    // Counted in frame times, so that each member shows on the frame that reaches its half second.
    float waited = 0;
    for (size_t shown = 0; shown < members.size();) {
        co_await NextFrame();
        waited += Clock::Delta();
        if (waited < kMemberSeconds) continue;
        // Set to zero instead of reduced by the half second, so at most one member appears per
        // frame: with 0.2 s frames each takes three, 0.6 s.
        waited = 0;
        members[shown++]->SetActive(true);
    }
    co_await NextFrame();
    co_await Seconds(kTeamSeconds);
    for (const Ref<Object>& member : members) {
        if (member) member->SetActive(false);
    }
    if (group) group->SetActive(false);
    co_await Seconds(kPauseSeconds);
}

}  // namespace duelgate
