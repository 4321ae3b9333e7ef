#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/lobby/data/Listener.h"
#include "game/ui/framework/PopUpUI.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class CustomButton;
class Label;
class TextField;

/// The login screen's log-in with a developer's id and password. On the development and QA targets its quick buttons
/// log the test accounts of the setting "client.quickLogins" in.
class LoginPopUpUI : public PopUpUI, public IListener<std::string> {
public:
    NAMED_MEMBER_ENUM(ELoginType, Treskelmo, NAVER, GOOGLE);

    struct IDButton {
        Ref<CustomButton> idBtn;
        Ref<Label> idText;
        std::string idName;
    };

    void Describe(Fields& fields) override;

    void SetPopUpName(std::string name);
    void Login();
    void Listen(const std::string& message) override;

    ELoginType loginType = ELoginType::Treskelmo;

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<TextField> loginIDField;
    Ref<TextField> loginPWField;
    Ref<Label> popupName;
    /// The quick buttons as the template lists them; each caption is the label inside.
    std::vector<Ref<CustomButton>> idButtons;
    std::vector<IDButton> idBtns;
};

/// Registers a developer's id and password. Each field shows a mark once it passes its check; only the id and the
/// password go to the channel.
class SignInPopUpUI : public PopUpUI, public IListener<std::string> {
public:
    void Describe(Fields& fields) override;

    void signinNicknameChange(const std::string& text);
    void signinIdChange(const std::string& text);
    void signinPassChange(const std::string& text);
    void signinPassCheckChange(const std::string& text);
    void Confirm();
    void SignResult(bool isSuccess, std::string message);
    bool CheckCanSignIn() const;
    void InitializeField();
    void Listen(const std::string& message) override;

    /// Whether the text holds that many word characters in a row, anywhere: letters and digits of any script, and "_".
    static bool HasWordRun(std::string_view text, int length);

protected:
    void OnWake() override;
    void OnOpenPopUp() override { InitializeField(); }
    void OnClosePopUP() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int kIdRun = 6;
    static constexpr int kPasswordRun = 6;
    static constexpr int kNicknameRun = 2;

    void CheckRepetition();
    static bool IsShown(const Ref<Object>& mark);
    static void Show(const Ref<Object>& mark, bool shown);

    Ref<TextField> signinNicknameField;
    Ref<TextField> signinIdField;
    Ref<TextField> signinPassField;
    Ref<TextField> signinPassCheckField;
    Ref<Object> emailOK;
    Ref<Object> nicknameOK;
    Ref<Object> idOK;
    Ref<Object> passOK;
    Ref<Object> passcheckOK;
};

}  // namespace duelgate
