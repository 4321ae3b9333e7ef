#pragma once

#include "platform/object/Component.h"

namespace duelgate {

class Label;
class TextField;

/// A test panel of the login scene: its four buttons only say which of them was pressed.
class LogInSceneUIManager : public Component {
public:
    static inline Ref<LogInSceneUIManager> Instance;

    void Describe(Fields& fields) override;

    void OnClickSigninButton();
    void OnClickLogInButton();
    void OnClickGooglePlayLoginButton();
    void OnClickGooglePlayLogoutButton();

    Ref<TextField> ID;
    Ref<TextField> PW;
    Ref<TextField> EMAIL;
    Ref<Label> StateText;

protected:
    void OnWake() override { Instance = this; }

private:
    void Say(const char* text);
};

/// A marker of the login scene's message area; it does nothing.
class LoginSceneMessageUI : public Component {};

}  // namespace duelgate
