/*
 * Fills a one-button notice and wires its button anew for each showing. SetData installs the
 * caller's action, Open adds the closing, and hiding removes both, so neither carries over to the
 * next notice.
 */
#include "game/ui/framework/InteractionPopUpUI_2.h"

#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InteractionPopUpUI_2);

void InteractionPopUpUI_2::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("btn", btn);
    fields.Required("titleTxt", titleTxt);
    fields.Required("messageTxt", messageTxt);
    fields.Required("btnTxt", btnTxt);
}

void InteractionPopUpUI_2::SetData(std::string title, std::string message, std::string btnLabel,
                                   std::function<void()> onClick) {
    // Without this, a second SetData before hiding would leave the earlier action on the button as
    // well.
    btn->OnClickEvent.RemoveAll();
    titleTxt->SetText(std::move(title));
    messageTxt->SetText(std::move(message));
    btnTxt->SetText(std::move(btnLabel));
    if (onClick) btn->OnClickEvent.Add(std::move(onClick));
}

void InteractionPopUpUI_2::Open() {
    Log::Info("InteractionPopUpUI_2 Open 1");
    UIBase::Open();
    Log::Info("InteractionPopUpUI_2 Open 2");
    // Added after the caller's action, to keep the closing last.
    btn->OnClickEvent.Add(this, &InteractionPopUpUI_2::Close);
    Log::Info("InteractionPopUpUI_2 Open 3");
}

}  // namespace duelgate
