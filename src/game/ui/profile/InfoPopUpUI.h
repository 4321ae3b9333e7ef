#pragma once

#include <string>

#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/Tabs.h"

namespace duelgate {

class MyGameRecordUI_New;
class UserInfoPopUpUI_InfoPage;

/// Another player's profile, which friend, search, request and ranking rows open with the player's id. It opens on
/// the season tab.
class InfoPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void SetUserID(std::string id) { userID = std::move(id); }
    const std::string& GetUserID() const { return userID; }
    void Open() override;
    Ref<UserInfoPopUpUI_InfoPage> InfoPage() const { return infoPage; }

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    std::string userID;
    Ref<UserInfoPopUpUI_InfoPage> infoPage;
};

/// The signed-in player's profile, "MyInfoPopUpUI": the profile page and the match record list, as tabs.
class MyInfoPopUpUI : public PopUpUI_Tab {
public:
    void Describe(Fields& fields) override;
    void Open() override;

    Ref<UserInfoPopUpUI_InfoPage> InfoPage() const { return infoPage; }
    Ref<MyGameRecordUI_New> RecordPage() const { return recordPage; }

private:
    Ref<UserInfoPopUpUI_InfoPage> infoPage;
    Ref<MyGameRecordUI_New> recordPage;
};

}  // namespace duelgate
