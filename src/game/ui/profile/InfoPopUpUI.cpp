/*
 * Opens profile pop-ups that hand a user id to an info page. For another player the id has to be
 * stored with SetUserID before Open, which checks it; the signed-in player's id is read from
 * UserInfo instead. Open ends with a message and without opening when a precondition fails.
 */
#include "game/ui/profile/InfoPopUpUI.h"

#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/profile/MyGameRecordUI_New.h"
#include "game/ui/profile/UserInfoPopUpUI_InfoPage.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(InfoPopUpUI);
REGISTER_COMPONENT(MyInfoPopUpUI);

void InfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("infoPage", infoPage);
}

void InfoPopUpUI::Open() {
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    // The player's own id is turned away here, since MyInfoPopUpUI serves that profile.
    if (userID == UserInfo::Instance().Id) return ForwardCanvasHelper::ShowMessageByTextNo("00167", 1);
    PopUpUI::Open();
}

void InfoPopUpUI::OnOpenPopUp() {
    infoPage->SetDefaultPageIndex(1);
    infoPage->SetData(userID);
    infoPage->Open();
}

void InfoPopUpUI::OnClosePopUP() {
    infoPage->Close();
}

void MyInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI_Tab::Describe(fields);
    fields.Required("infoPage", infoPage);
    fields.Required("recordPage", recordPage);
}

void MyInfoPopUpUI::Open() {
    UserInfo& user = UserInfo::Instance();
    if (!user.isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    if (LobbyManager::IsMatchmaking()) return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    // Start tab and id are set before the base class opens the tabs.
    infoPage->SetDefaultPageIndex(0);
    infoPage->SetData(user.Id);
    PopUpUI_Tab::Open();
}

}  // namespace duelgate
