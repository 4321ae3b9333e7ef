#pragma once

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class CustomButton;
class Label;

/// In the login scene: asks before a guest account is made. Yes signs the guest in and leaves the pop-up open until
/// the channel answers; no only closes it.
class GuestLoginCheckPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    void SignInAsGuest();

    Ref<CustomButton> yesBtn;
    Ref<CustomButton> noBtn;
};

/// Reminds a guest that the account can be linked, and leads to the options, where it is.
class GuestLoginNoticePopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Close() override { PopUpUI::Close(); }
    void Reconnect();

    bool isReconnecting = false;

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    Routine Reconnecting();

    Ref<Label> message;
    Ref<CustomButton> reconnectBtn;
    Ref<Label> reconnectBtnLabel;
    Ref<CustomButton> okBtn;
};

/// A notice to a guest whose two buttons close it; the back key does not.
class GuestLoginPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Close() override {}
    void Reconnect();
    void GuestLogin() { PopUpUI::Close(); }

    bool isReconnecting = false;

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Routine Reconnecting();

    Ref<Label> message;
    Ref<CustomButton> reconnectBtn;
    Ref<Label> reconnectBtnLabel;
    Ref<CustomButton> guestLoginBtn;
};

/// Asks whether to go on or to start the game again; the back key does not close it.
class GuestOverlappingNoticePopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Close() override {}
    void Overlapping();
    void NotOverlapping();

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

private:
    Ref<Label> message;
    Ref<CustomButton> overlappingBtn;
    Ref<CustomButton> notOverlappingBtn;
};

/// The home screen's mark of a guest account: shown while the player plays as a guest, and a tap on it opens the
/// lobby's notice of what a guest account risks.
class GuestBadge : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnWake() override;
    void OnEnable() override { Follow(); }
    void OnFrame() override { Follow(); }

private:
    void Follow();
    void OpenNotice();

    Ref<CustomButton> badge;
};

}  // namespace duelgate
