#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class CustomButton;
class Label;
class SpriteButton;

/// The lobby's link of the account to a Google Play Games or a Facebook account, which the options open. It signs in
/// with the service and sends the link; the channel's answer does the rest. It closes after every attempt.
class SocialLinkPopUp : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void ConnectToGoogle();
    void ConnectToFacebook();

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override {}

private:
    Routine CConnectToGoogle();
    Routine CConnectToFacebook();

    Ref<CustomButton> m_GoogleBtn;
    Ref<Label> m_GoogleBtnText;
    Ref<CustomButton> m_FacebookBtn;
    Ref<Object> waitForConnectUI;
};

/// A second link pop-up, whose buttons show which services this device has not linked yet.
class LobbySocialLoginPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override { PopUpUI::Close(); }

    void ConnectToGoogle();
    void ConnectToFacebook();
    void UpdateUI();

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Routine CConnectToGoogle();
    Routine CConnectToFacebook();

    Ref<Object> waitForLoginResultUI;
    Ref<Label> loginTargetText;
    Ref<SpriteButton> googleBtn;
    Ref<SpriteButton> gameCenterBtn;
    Ref<SpriteButton> facebookBtn;
};

/// Tells that the chosen social account belongs to another game account, by its nickname, and offers to switch to it.
class AlreadySocialLinkedPopUpUI : public PopUpUI {
public:
    using Action = std::function<void()>;

    void Describe(Fields& fields) override;

    /// Either action may be empty. Cancel also closes; ok does not.
    void SetData(std::string nickname, Action okEvent, Action cancelEvent);

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    Ref<CustomButton> OkBtn;
    Ref<CustomButton> CancelBtn;
    Ref<Label> Nickname;
};

}  // namespace duelgate
