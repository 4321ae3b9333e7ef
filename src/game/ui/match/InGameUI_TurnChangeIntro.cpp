/*
 * Fills a banner with a title and a description, plays its sound, fires an animator trigger and
 * waits for the animation to run out. The phase banner and the final wave both end in `Show`,
 * which starts the watching routine; once that sees the animation finished, it closes the banner
 * and sends an end sign through the local player. `Open` clears the finished flag and `Close` sets
 * it.
 */
#include "game/ui/match/InGameUI_TurnChangeIntro.h"

#include <algorithm>

#include "game/core/UITextManager.h"
#include "game/fx/SoundManager.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

// Each name serves twice: as the trigger fired and as the animator state that `WatchEnd` waits
// for. The animator therefore needs a state named like its trigger.
constexpr std::string_view kReadyTrigger = "openReadyTurnUI";
constexpr std::string_view kWaveTrigger = "openWaveTurnUI";
constexpr std::string_view kMonsterTrigger = "openMonsterTurnUI";

void PlayBannerSound(const std::string& key) {
    if (!key.empty()) SoundManager::PlayUISfx(key, false, SoundManager::kUISfxVolume);
}

}  // namespace

REGISTER_COMPONENT(InGameUI_TurnChangeIntro);

void InGameUI_TurnChangeIntro::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("TurnText", TurnText);
    fields.Required("descriptText", descriptText);
    fields.Optional("animator", animator);
    fields.Optional("readyTurnSfxKey", readyTurnSfxKey);
    fields.Optional("waveTurnSfxKey", waveTurnSfxKey);
}

void InGameUI_TurnChangeIntro::OnStart() {
    FindAnimator();
}

void InGameUI_TurnChangeIntro::FindAnimator() {
    if (!animator) animator = FindComponent<Animator>();
}

std::string InGameUI_TurnChangeIntro::TitleText(EStateType type, bool isSuddenDeath, int turn) {
    // Allocateable is tested first, so a type that also has MonsterPhase still reads READY. `Open`
    // tests in the same order, which keeps title, sound and trigger in step.
    const std::string_view word = HasAny(type, EStateType::Allocateable)   ? "READY"
                                  : HasAll(type, EStateType::MonsterPhase) ? "MONSTER"
                                                                           : "BATTLE";
    if (isSuddenDeath) {
        return Format("<size=80>{0}</size>\n<color=red><size=55>Sudden Death</size></color>\n<size=70>{1}</size>", word,
                      turn);
    }
    return Format("<size=80>{0}</size>\n<size=70>{1}</size>", word, turn);
}

std::string InGameUI_TurnChangeIntro::IncomeText(int income) {
    // Splits the tenths with whole numbers: 37 gives 3 and 7, shown as +3.7, and 0 gives +0.0.
    return Format("<color=white>{0}</color> <color=#D42FF4FF>+{1}.{2}</color>", UIText("00037"), income / 10,
                  income % 10);
}

void InGameUI_TurnChangeIntro::Open(EStateType type, bool isSuddenDeath) {
    FindAnimator();
    isIntroEnd = false;
    // Only the title uses this raised number; the income below is looked up by the turn as it is.
    // At turn 0 the title says 1 and the income is that of turn 0.
    const int turn = std::max(GameTurnBase::NowTurn(), 1);
    std::string_view trigger;
    if (HasAny(type, EStateType::Allocateable)) {
        const Ref<PlayerInfo> mine = PlayerInfo::GetMyPlayerInfoAtClient();
        descriptText->SetText(IncomeText(mine ? mine->GetClientIncomeByTurn(GameTurnBase::NowTurn()) : 0));
        PlayBannerSound(readyTurnSfxKey);
        trigger = kReadyTrigger;
    } else if (HasAll(type, EStateType::MonsterPhase)) {
        // Emptied so that the income of an earlier READY banner does not stay on the screen.
        descriptText->SetText("");
        PlayBannerSound(readyTurnSfxKey);
        trigger = kMonsterTrigger;
    } else {
        descriptText->SetText("");
        PlayBannerSound(waveTurnSfxKey);
        trigger = kWaveTrigger;
    }
    TurnText->SetText(TitleText(type, isSuddenDeath, turn));
    Show(std::string(trigger));
}

void InGameUI_TurnChangeIntro::FinalOffence() {
    FindAnimator();
    descriptText->SetText("");
    PlayBannerSound(waveTurnSfxKey);
    TurnText->SetText("<size=80>FINAL</size>\nWAVE");
    Show(std::string(kWaveTrigger));
}

void InGameUI_TurnChangeIntro::Show(const std::string& trigger) {
    SetActive(true);
    if (animator) animator->Trigger(trigger);
    // A banner opened over a running one drops the older watch, which could otherwise close the
    // new banner and send a second end sign.
    endWatch.Stop();
    endWatch = StartRoutine(WatchEnd(trigger));
}

// The name is taken by value because the routine outlives the temporary string that the callers of
// `Show` pass in. Progress counts only while the animator is in that state, so the progress of
// another state cannot end the banner early.
Routine InGameUI_TurnChangeIntro::WatchEnd(std::string stateName) {
    while (!animator || !animator->IsIn(stateName) || animator->Progress() <= 1) co_await NextFrame();
    co_await NextFrame();
    Close();
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        if (const Ref<Player> player = root->GetPlayer(PlayerInfo::GetMyFieldType())) player->CallCmdSendEndSign(true);
    }
}

void InGameUI_TurnChangeIntro::Close() {
    UIBase::Close();
    isIntroEnd = true;
}

}  // namespace duelgate
