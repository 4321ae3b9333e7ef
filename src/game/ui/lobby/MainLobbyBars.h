#pragma once

#include <string>

#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Label;
class MyGameMoneyUI;
class UIManager_MainLobby;

/// The button that takes the player from a page back to the home screen. While it shows, it is also the back key's.
class ReturnBtnUI : public CustomButton {
public:
    void Describe(Fields& fields) override;

    void SetLabel(std::string text);
    Ref<class Label> Label() const { return label; }
    void ReturnScene();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<class Label> label;
};

/// The lobby's bottom bar.
class MainLobbyUI_BottomPannel : public UIBase {
public:
    void Describe(Fields& fields) override;
    Ref<ReturnBtnUI> ReturnBtn() const { return returnBtn; }

private:
    Ref<ReturnBtnUI> returnBtn;
};

/// The lobby's top bar. Its own handlers do nothing; the scene binds its buttons.
class MainLobbyUI_TopPannel : public UIBase {
public:
    void Describe(Fields& fields) override;

    Ref<MyGameMoneyUI> MyMoneyUI() const { return myMoneyUI; }
    Ref<CustomButton> SettingBtn() const { return settingBtn; }
    Ref<CustomButton> RankingBtn() const { return rankingBtn; }
    Ref<CustomButton> EmoticonBtn() const { return emoticonBtn; }
    Ref<CustomButton> BGSkinBtn() const { return bgSkinBtn; }
    Ref<CustomButton> GiftInventoryBtn() const { return giftInventoryBtn; }

    void OpenSettingPopUp() {}
    void OpenRankingPopUp() {}
    void OpenEmoticonPopUp() {}
    void OpenBackgroundSkinPopUp() {}
    void OpenGiftInventoryPopUp() {}

private:
    Ref<MyGameMoneyUI> myMoneyUI;
    Ref<CustomButton> settingBtn;
    Ref<CustomButton> rankingBtn;
    Ref<CustomButton> emoticonBtn;
    Ref<CustomButton> bgSkinBtn;
    Ref<CustomButton> giftInventoryBtn;
};

/// A selection mark of the lobby, which does nothing.
class MainLobbyUI_SelectMark : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetSelectMark(Ref<Object> /*toObj*/) {}

private:
    Ref<UIManager_MainLobby> mainLobbyManager;
    Ref<Object> imageScript;
    std::string sceneName;
};

}  // namespace duelgate
