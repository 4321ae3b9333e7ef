/*
 * Wires two kinds of button to their effect on a click. The close button looks up its pop-up once,
 * on waking, and from then on its click event calls that pop-up's Close. The on/off button keeps
 * its state in isOn, redraws from it on waking and on a click, and then passes the click to the
 * base class.
 */
#include "game/ui/framework/PopUpButtons.h"

#include "game/ui/framework/PopUpUI.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(PopUpUI_CloseButton);
REGISTER_COMPONENT(PopUpUI_OnOffButton);

void PopUpUI_CloseButton::OnWake() {
    CustomButton::OnWake();
    targetPopUpUI = FindInParents<PopUpUI>();
    if (!targetPopUpUI) return Log::Error("{0} : {1}, PopUpUI not found!", ClassName(), ThisMethod());
    // Close is virtual, so inside a MessagePopUpUI this runs that class's override, with its
    // clean-up and callback.
    OnClickEvent.Add(targetPopUpUI.Get(), &PopUpUI::Close);
}

void PopUpUI_OnOffButton::Describe(Fields& fields) {
    CustomButton::Describe(fields);
    fields.Required("onSprite", onSprite);
    fields.Required("offSprite", offSprite);
    fields.Required("btnImage", btnImage);
    fields.Optional("contentText", contentText);
    fields.Optional("onText", onText);
    fields.Optional("offText", offText);
    fields.Optional("isOn", isOn);
    fields.Optional("isLock", isLock);
}

void PopUpUI_OnOffButton::OnWake() {
    CustomButton::OnWake();
    UpdateUI();
}

void PopUpUI_OnOffButton::UpdateUI() {
    btnImage->SetSprite(isOn ? onSprite : offSprite);
    // A backslash followed by an n in the stored text becomes a real line break.
    if (contentText) contentText->SetText(Text::Replace(isOn ? onText : offText, "\\n", "\n"));
}

void PopUpUI_OnOffButton::OnPointerClick(const PointerEvent& event) {
    // Returning before the base call keeps the click from it as well, not just from isOn.
    if (isLock) return;
    isOn = !isOn;
    UpdateUI();
    CustomButton::OnPointerClick(event);
}

}  // namespace duelgate
