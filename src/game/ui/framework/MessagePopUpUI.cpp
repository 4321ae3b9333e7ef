/*
 * Fills a yes/no window, wires its two buttons and wipes both again on closing, which leaves the
 * instance ready for another question. The setters take effect at once, and Open then adds this
 * class's Close to each button, behind the caller's action. Close clears the texts and actions,
 * lets the base class hide the window, and only then reports to the caller.
 */
#include "game/ui/framework/MessagePopUpUI.h"

#include "game/core/UITextManager.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(MessagePopUpUI);

void MessagePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("yesBtn", yesBtn);
    fields.Required("yesBtnLabel", yesBtnLabel);
    fields.Required("noBtn", noBtn);
    fields.Required("noBtnLabel", noBtnLabel);
    fields.Required("titleTxt", titleTxt);
    fields.Required("messageTxt", messageTxt);
    fields.Optional("popupCloseBtn", popupCloseBtn);
}

void MessagePopUpUI::SetOptions(bool newRegistReturnAction, bool usePopUpCloseBtn) {
    registReturnAction = newRegistReturnAction;
    if (popupCloseBtn) popupCloseBtn->SetActive(usePopUpCloseBtn);
}

void MessagePopUpUI::SetLabels(std::string title, std::string message) {
    SetLabels(std::move(title), std::move(message), UIText("00030"), UIText("00031"));
}

void MessagePopUpUI::SetLabels(std::string title, std::string message, std::string yesLabel, std::string noLabel) {
    titleTxt->SetText(std::move(title));
    messageTxt->SetText(std::move(message));
    yesBtnLabel->SetText(std::move(yesLabel));
    noBtnLabel->SetText(std::move(noLabel));
}

void MessagePopUpUI::SetActions(Action onClickYes, Action onClickNo, Action onClose) {
    // Both lists are emptied, including the Close that Open adds, so this has to run before Open.
    yesBtn->OnClickEvent.RemoveAll();
    noBtn->OnClickEvent.RemoveAll();
    onCloseEvent = std::move(onClose);
    if (onClickYes) yesBtn->OnClickEvent.Add(std::move(onClickYes));
    if (onClickNo) noBtn->OnClickEvent.Add(std::move(onClickNo));
}

void MessagePopUpUI::Open() {
    PopUpUI::Open();
    yesBtn->OnClickEvent.Add(this, &MessagePopUpUI::Close);
    noBtn->OnClickEvent.Add(this, &MessagePopUpUI::Close);
}

void MessagePopUpUI::Close() {
    const Ref self = this;
    // Taken out first, because SetActions({}) below overwrites onCloseEvent with an empty
    // function.
    const Action onClose = std::move(onCloseEvent);
    SetLabels("", "", "", "");
    SetActions({});
    PopUpUI::Close();
    // With a close animation the base call returns once the animation has started, so this can run
    // while the window is still visible.
    if (onClose) onClose();
    // The callback may have destroyed the window, so its members are touched again only if it is
    // still there.
    if (self) SetOptions(true, true);
}

}  // namespace duelgate
