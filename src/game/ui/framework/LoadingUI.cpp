/*
 * Shows an emoticon and a looping message animation while the overlay is up. Open and the two
 * closing methods switch the emoticon along with the overlay, and isOpened makes a repeated Open
 * harmless. The animation instead follows enabling and disabling, so Initialize alone does not
 * stop it.
 */
#include "game/ui/framework/LoadingUI.h"

#include "game/app/EventTrackingHelper.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/AnimatorUtility.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

constexpr int kEmoticonPacks = 11;
constexpr int kEmoticonsInAPack = 3;
constexpr float kMessageTimeOutSeconds = 0.9f;

std::string RandomEmoticonId() {
    const int index = Random::Shared().Int(0, kEmoticonPacks * kEmoticonsInAPack);
    // Both parts count from 1: index 7 gives 7 / 3 + 1 = 3 and 7 % 3 + 1 = 2, hence "EMC003_2".
    return Format("EMC{0:000}_{1}", index / kEmoticonsInAPack + 1, index % kEmoticonsInAPack + 1);
}

}  // namespace

REGISTER_COMPONENT(LoadingUI);

void LoadingUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("loadingAnimator", loadingAnimator);
    fields.Required("emoticonUI", emoticonUI);
}

void LoadingUI::Verify() const {
    if (loadingAnimator) loadingAnimator->Require({.triggers = {"Refresh", "Idle"}});
}

void LoadingUI::Open() {
    Log::Info("LoadingUI Open");
    if (isOpened) return;
    // The exchange is false only on the first Open, so later ones keep the emoticon picked then.
    if (!std::exchange(isSetData, true)) emoticonUI->SetData(RandomEmoticonId(), true);
    emoticonUI->Open();
    UIBase::Open();
    isOpened = true;
}

void LoadingUI::Close() {
    Log::Info("LoadingUI Close");
    Log::Info("#$#!$!@Loading Close");
    Initialize();
    UIBase::Close();
}

void LoadingUI::DirectClose() {
    Log::Info("#$#!$!@Loading Direct Close");
    Initialize();
    UIBase::Close();
}

void LoadingUI::Initialize() {
    emoticonUI->Close();
    isOpened = false;
}

void LoadingUI::ResetAllTrigger() {
    if (loadingAnimator) loadingAnimator->ClearTriggers();
}

Routine LoadingUI::AnimateMessage() {
    for (;; co_await NextFrame()) {
        ResetAllTrigger();
        // In this loop, continue still awaits NextFrame, so a missing animator does not make it
        // spin.
        if (!loadingAnimator) continue;
        loadingAnimator->Trigger("Refresh");
        // The wait keeps the two triggers from being set in the same step.
        co_await EndOfFrame();
        loadingAnimator->Trigger("Idle");
        co_await AnimatorUtility::WaitForEnd(loadingAnimator, kMessageTimeOutSeconds);
    }
}

void LoadingUI::OnQuit() {
    if (isOpened) EventTrackingHelper::FirstLoadingApplicationQuitTracking();
}

}  // namespace duelgate
