/*
 * Plays an emoticon by loading its animator controller on Open and starting a routine at the next
 * layout callback. The hasBegun flag passes control between the two: Open clears it, and the first
 * OnAfterLayout sets it and starts Animating. Disabling the view stops the routine and clears the
 * flag again, so a later layout callback starts the play anew.
 */
#include "game/ui/deck/EmoticonUI.h"

#include "game/assets/ResourceManager.h"
#include "game/ui/framework/AnimatorUtility.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/text/Parse.h"
#include "platform/ui/Image.h"

namespace duelgate {
namespace {

constexpr float kTimeOutSeconds = 2.5f;
constexpr float kPauseBeforeCloseSeconds = 0.1f;

}  // namespace

REGISTER_COMPONENT(EmoticonUI);

void EmoticonUI::Describe(Fields& fields) {
    fields.Optional("emoticonAnimator", emoticonAnimator);
    fields.Optional("emoticonImg", emoticonImg);
    UIBase::Describe(fields);
}

void EmoticonUI::OnWake() {
    if (!emoticonAnimator) Log::Info("{0} : Animator not found", ClassName());
    if (!emoticonImg) Log::Info("{0} : EmoticonImg not found", ClassName());
}

void EmoticonUI::SetData(std::string newEmoticonId, bool newIsLooping, bool newUseNotClose,
                         std::function<void()> newOnClose) {
    emoticonId = std::move(newEmoticonId);
    isLooping = newIsLooping;
    useNotClose = newUseNotClose;
    onClose = std::move(newOnClose);
}

void EmoticonUI::Open() {
    StopAnimating();
    const auto controller = ResourceManager::Instance().GetEmoticonAnimatorController(emoticonId);
    // The running play has already been stopped by now, so an unknown id ends it without starting
    // another.
    if (!controller) return Log::Info("{0}, AnimationClip({1}) not found", Here(), emoticonId);

    // Only the last character selects the animation: an id ending in "12" gives 2, and one ending
    // in a letter falls back to 1.
    animationId = TryParse<int>(emoticonId.substr(emoticonId.size() - 1)).value_or(1);
    emoticonAnimator->SetController(controller);
    emoticonImg->SetEnabled(false);  // Until the animator has put the new picture on it.
    UIBase::Open();
}

void EmoticonUI::OnAfterLayout() {
    // The exchange returns the old flag, so repeated layout callbacks do not start a second
    // routine.
    if (!std::exchange(hasBegun, true)) StartRoutine(Animating());
}

void EmoticonUI::StopAnimating() {
    StopAllRoutines();
    hasBegun = false;
}

Routine EmoticonUI::Animating() {
    do {
        emoticonAnimator->SetNumber("id", animationId);
        emoticonAnimator->Trigger("refresh");
        co_await EndOfFrame();
        emoticonImg->SetEnabled(true);
        co_await AnimatorUtility::WaitForEnd(emoticonAnimator, kTimeOutSeconds);
    } while (isLooping);

    co_await Seconds(kPauseBeforeCloseSeconds);
    // The callback is copied first, so it may call SetData and replace onClose while it runs.
    if (const auto callback = onClose) callback();
}

}  // namespace duelgate
