/*
 * Gives buttons their click sound and, for one kind, a second picture while held. Waking adds the
 * sound as a listener to the event that a click raises, so code that raises the event itself is
 * heard too. Press, release and deactivation of the picture button meet in one method that sets
 * flag and picture together.
 */
#include "game/ui/framework/CustomButton.h"

#include "game/fx/SoundManager.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace duelgate {

REGISTER_COMPONENT(CustomButton);
REGISTER_COMPONENT(CustomButton_Ex);

void ClickButton::OnWake() {
    UIAnimation::OnWake();
    // `IsUnbound()` leaves this listener out: with it alone, `Count()` and `Has()` both give 1.
    OnClickEvent.Add(this, &ClickButton::PlayClickSound);
}

void ClickButton::PlayClickSound() {
    if (!SfxKey().empty()) SoundManager::PlayUISfx(SfxKey());
}

void CustomButton::Describe(Fields& fields) {
    UIAnimation::Describe(fields);
    fields.Optional("cliskSfxKey", cliskSfxKey);
    fields.Optional("OnClickEvent", OnClickEvent);
}

void CustomButton_Ex::Describe(Fields& fields) {
    UIAnimation::Describe(fields);
    fields.Optional("clickSfxKey", clickSfxKey);
    fields.Optional("targetImage", targetImage);
    fields.Optional("pressedImage", pressedImage);
    fields.Optional("normalImage", normalImage);
    fields.Optional("OnClickEvent", OnClickEvent);
}

void CustomButton_Ex::OnPointerDown(const PointerEvent& event) {
    UIAnimation::OnPointerDown(event);
    ShowPressed(true);
}

void CustomButton_Ex::OnPointerUp(const PointerEvent& event) {
    UIAnimation::OnPointerUp(event);
    ShowPressed(false);
}

void CustomButton_Ex::OnDeactivated() {
    UIAnimation::OnDeactivated();
    // Without this, a button hidden while held would keep the pressed picture.
    if (isPointDown) ShowPressed(false);
}

void CustomButton_Ex::ShowPressed(bool isPressed) {
    isPointDown = isPressed;
    if (targetImage) targetImage->SetSprite(isPressed ? pressedImage : normalImage);
}

}  // namespace duelgate
