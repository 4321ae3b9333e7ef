/*
 * The button closes the pop-up, and the close hook sets IsApplied, so any other way of closing
 * that runs the hook counts as well.
 */
#include "game/app/PushNotificationTermsPopUpUI.h"

#include "game/ui/framework/CustomButton.h"
#include "platform/object/Fields.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

void PushNotificationTermsPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("applyBtn", applyBtn);
    fields.Optional("scrollRect", scrollRect);
}

void PushNotificationTermsPopUpUI::OnWake() {
    IsApplied = false;
    // Drops earlier listeners, so one press calls Close once.
    applyBtn->OnClickEvent.RemoveAll();
    applyBtn->OnClickEvent.Add(this, &PushNotificationTermsPopUpUI::Close);
}

void PushNotificationTermsPopUpUI::OnOpenPopUp() {
    if (scrollRect) scrollRect->SetVerticalPosition(1);
}

REGISTER_COMPONENT(PushNotificationTermsPopUpUI);

}  // namespace duelgate
