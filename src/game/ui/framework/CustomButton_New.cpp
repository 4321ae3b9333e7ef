/*
 * Sends a click down one of two paths, by whether the button is enabled, and keeps the picture and
 * text of the on/off kind in step with its state. That kind flips itself first and then hands the
 * click to its base, which plays the sound and raises the event. Label, content object and image
 * may each be absent, and are then passed over.
 */
#include "game/ui/framework/CustomButton_New.h"

#include "game/fx/SoundManager.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(CustomButton_New);
REGISTER_COMPONENT(CustomButton_OnOff);

void CustomButton_New::Describe(Fields& fields) {
    UIAnimation::Describe(fields);
    fields.Optional("cliskSfxKey", cliskSfxKey);
    fields.Optional("m_ContentObj", m_ContentObj);
    fields.Optional("m_ContentLabel", m_ContentLabel);
    fields.Optional("onClickEvent", onClickEvent);
    fields.Optional("onDisableEvent", onDisableEvent);
}

void CustomButton_New::OnWake() {
    UIAnimation::OnWake();
    // Overwrites a `DisableButton()` made before waking, so disabling has to come after it.
    EnableButton();
}

void CustomButton_New::OnPointerClick(const PointerEvent&) {
    if (!IsEnable) return onDisableEvent.Raise();
    if (!cliskSfxKey.empty()) SoundManager::PlayUISfx(cliskSfxKey);
    onClickEvent.Raise();
}

void CustomButton_New::SetActiveLabel(bool isShown) {
    if (m_ContentLabel) m_ContentLabel->SetActive(isShown);
    if (m_ContentObj) m_ContentObj->SetActive(isShown);
}

void CustomButton_New::SetContentText(std::string content) {
    if (m_ContentLabel) m_ContentLabel->SetText(std::move(content));
}

void CustomButton_OnOff::Describe(Fields& fields) {
    CustomButton_New::Describe(fields);
    fields.Optional("m_IsActive", m_IsActive);
    fields.Optional("onText", onText);
    fields.Optional("offText", offText);
    fields.Optional("m_EnableSprite", m_EnableSprite);
    fields.Optional("m_DisableSprite", m_DisableSprite);
    fields.Optional("m_TargetImage", m_TargetImage);
}

void CustomButton_OnOff::OnPointerClick(const PointerEvent& event) {
    // Flips before the base raises `onClickEvent`, so a listener that asks `IsActiveButton()` gets
    // the new state. A disabled button keeps its state.
    if (IsEnable) SetActiveButton(!m_IsActive);
    CustomButton_New::OnPointerClick(event);
}

void CustomButton_OnOff::SetActiveButton(bool isOn) {
    m_IsActive = isOn;
    UpdateUI();
}

void CustomButton_OnOff::UpdateUI() {
    if (m_TargetImage) m_TargetImage->SetSprite(m_IsActive ? m_EnableSprite : m_DisableSprite);
    SetContentText(m_IsActive ? onText : offText);
}

}  // namespace duelgate
