/*
 * Runs the life of a floating text: waking caches its rect and display time, and Open plays the
 * sound, resets the rotation where the subclass wants it and starts the timed Close. Subclasses
 * set the text themselves and vary the time and rotation through virtual methods.
 */
#include "game/ui/match/InGameUI_FloatingText.h"

#include "game/fx/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

void InGameUI_FloatingText::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("costIcon", costIcon);
    fields.Required("costTxt", costTxt);
    fields.Optional("animator", animator);
    fields.Optional("sfxKey", sfxKey);
}

void InGameUI_FloatingText::OnWake() {
    rtf = GetRect();
    // The time is read once here, so a changed DisplaySeconds result would not reach a text that
    // is already awake.
    duration = DisplaySeconds();
}

void InGameUI_FloatingText::Trigger(std::string_view trigger) {
    if (animator) animator->Trigger(trigger);
}

void InGameUI_FloatingText::Open() {
    UIBase::Open();
    isOpen = true;
    if (!sfxKey.empty()) SoundManager::PlayUISfx(sfxKey, false, SoundManager::kUISfxVolume);
    if (ResetsRotation()) GetObject()->SetLocalRotation(kNoRotation);
    // A display time of 0 or less closes the text within Open itself, without starting a routine.
    if (duration > 0) {
        StartRoutine(CloseLater());
    } else {
        Close();
    }
}

Routine InGameUI_FloatingText::CloseLater() {
    co_await Seconds(duration);
    Close();
}

void InGameUI_FloatingText::Close() {
    isOpen = false;
    UIBase::Close();
}

}  // namespace duelgate
