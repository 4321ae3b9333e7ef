/*
 * Two buttons that turn a two-valued state into looks and an event. SetButtonState stores the
 * state, updates whichever pictures and texts are assigned, and finally raises the event of that
 * state. Waking goes through the same path with the loaded state, so the event is raised then too.
 * Neither class compares the new state with the old one, so setting the same state twice raises
 * its event twice.
 */
#include "game/ui/framework/StateButtons.h"

#include "game/assets/ResourceHelper.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(SpriteButton);
REGISTER_COMPONENT(ActivatableButton);

void SpriteButton::Describe(Fields& fields) {
    CustomButton::Describe(fields);
    fields.Optional("state", state);
    fields.Optional("targetGraphic", targetGraphic);
    fields.Optional("enableSprite", enableSprite);
    fields.Optional("disableSprite", disableSprite);
    fields.Optional("OnEnableEvent", OnEnableEvent);
    fields.Optional("OnDisableEvent", OnDisableEvent);
    fields.Optional("targetText", targetText);
    fields.Optional("enableColor", enableColor);
    fields.Optional("disableColor", disableColor);
}

void SpriteButton::OnWake() {
    CustomButton::OnWake();
    SetButtonState(state);
}

void SpriteButton::SetButtonState(EState newState) {
    // The last argument is false when disabling, so the picture swaps its sprite but keeps the
    // colour it had, while the text does take disableColor.
    Show(newState, newState == EState::Enable ? enableColor : disableColor, newState == EState::Enable);
}

void SpriteButton::SetButtonState(EState newState, Color enabled, Color disabled) {
    Show(newState, newState == EState::Enable ? enabled : disabled, true);
}

void SpriteButton::Show(EState newState, Color color, bool tintsPicture) {
    // Stored before the event is raised, so a listener that calls State() reads the new value.
    state = newState;
    const bool isEnable = state == EState::Enable;
    // A value that is neither of the two is kept in state but changes no looks and raises no
    // event.
    if (!isEnable && state != EState::Disable) return;
    if (targetGraphic) targetGraphic->SetSprite(isEnable ? enableSprite : disableSprite);
    if (targetGraphic && tintsPicture) targetGraphic->SetColor(color);
    if (targetText) targetText->SetColor(color);
    (isEnable ? OnEnableEvent : OnDisableEvent).Raise();
}

void ActivatableButton::TextInfo::Describe(Fields& fields) {
    fields.Required("targetText", targetText);
    fields.Optional("activationColor", activationColor);
    fields.Optional("disabledColor", disabledColor);
}

void ActivatableButton::Describe(Fields& fields) {
    CustomButton::Describe(fields);
    fields.Optional("state", state);
    fields.Optional("targetGraphics", targetGraphics);
    fields.Optional("targetTexts", targetTexts);
    fields.Optional("OnActivation", OnActivation);
    fields.Optional("OnDisabled", OnDisabled);
}

void ActivatableButton::OnWake() {
    CustomButton::OnWake();
    SetButtonState(state);
}

void ActivatableButton::SetButtonState(EState newState) {
    state = newState;
    const bool isActivation = state == EState::Activation;
    if (!isActivation && state != EState::Disabled) return;
    for (const Ref<Image> image : targetGraphics) {
        // Grey comes from a material, so the picture's sprite and colour stay untouched; a null
        // material takes the grey away again.
        if (image) image->SetMaterial(isActivation ? nullptr : ResourceHelper::GetSpriteGrayScaleMaterial());
    }
    for (const TextInfo& text : targetTexts) {
        // Both colours default to white, so a text with neither set looks the same in both states.
        if (text.targetText) text.targetText->SetColor(isActivation ? text.activationColor : text.disabledColor);
    }
    (isActivation ? OnActivation : OnDisabled).Raise();
}

}  // namespace duelgate
