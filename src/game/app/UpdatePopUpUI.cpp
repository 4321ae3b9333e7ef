/*
 * The scene's button reaches its handler through the action name "OpenURL"; opening the store
 * leaves the pop-up open, so the player can still close it and quit.
 */
#include "game/app/UpdatePopUpUI.h"

#include "platform/device/DeviceScreen.h"
#include "platform/loop/FrameLoop.h"
#include "platform/object/Fields.h"
#include "platform/storage/Settings.h"

namespace duelgate {

void UpdatePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Action("OpenURL", &UpdatePopUpUI::OpenURL);
}

void UpdatePopUpUI::OpenURL() {
    DeviceScreen::OpenURL(Settings::GetText("pages.appStore", ""));
}

void UpdatePopUpUI::OnClosePopUP() {
    FrameLoop::Quit();
}

REGISTER_COMPONENT(UpdatePopUpUI);

}  // namespace duelgate
