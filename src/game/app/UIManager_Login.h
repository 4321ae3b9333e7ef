#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/app/ETermsAndConditionApplyState.h"
#include "game/ui/framework/UIManagerBase.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class Label;
class LobbyMessageUI;
class MessagePopUpUI;
class ServerCheckPopUpUI;
class TextField;
class UiRect;
class WebView;

/// The login screen. It shows the version with the start-up's step, chooses the language on a first start, and signs
/// the player in: the stored account if the backend still knows it, else a new guest. The start-up updater starts
/// `ReadyToLogin` once the channel is connected, and waits for `isValidRequesting` and `validTerms`; the answers of
/// the backend and the channel set the flags below or call `LoginResult`.
class UIManager_Login : public UIManagerBase {
public:
    void Describe(Fields& fields) override;

    // --- Start-up and the automatic login.

    /// Lays the screen out once its canvas has a height; runs when the manager first runs.
    Routine CheckEndLogo();

    /// Signs the stored account in, or a new guest. The updater starts it on its own object, once in a scene's life.
    Routine ReadyToLogin();

    /// Settles whether the account has agreed to the terms, asking the player in "KR".
    Routine WaitApplyTermsAndCondition(std::string ID);

    /// The first start's choice of language: Korean in "KR", else English.
    void SettingLanguage();

    // --- What a sign-in came to.

    /// On failure `message` is what to tell the player; on success it is the account's kind word, or empty for the
    /// developer login.
    void LoginResult(bool isSuccess, std::string message);
    /// The log-in of a stored account: `message` is its kind word, `isWhite` whether it passes a maintenance block.
    void LoginResult(bool isSuccess, std::string ID, std::string message, bool isWhite);

    /// Shows a message in the screen's toast for 2 seconds.
    void OpenLineMsg(std::string msg);

    /// Tells the player that the account could not log in or sign up, until they restart the game or end it: nothing
    /// else moves the start-up on after such a refusal. Waits for a question that the message pop-up holds.
    void ShowLogInFailure(std::string message);

    /// Asks before a download; no quits the game.
    void OpenMsgPopUp(std::string fileSizeMsg, std::function<void()> onClickYes);

    /// Forgets the stored account. "SocialID" and "FacebookLogined" stay.
    void RemovePlayerPrefs();

    // --- The version label. Without a login screen these do nothing.

    static void SetVersionLabel(std::string version);
    static void SetProcessingStep(std::string step);

    // --- The buttons of the screen.

    void LogInToGoogle();
    void LoginToFacebook();
    void LoginToGuest();
    void OpenLoginPopUpWithTreskelmo();
    /// With true, forgets the stored account and both social marks.
    void EnableLoginButton(bool cleanPrefs);
    void OpenTermsWebView(int left, int top, int right, int bottom, std::string language);
    void OpenCustomerCenterWebView(std::string platform, std::string userID, std::string language);
    void CloseWebView();

    /// The address of the customer-report page; the user id is a key of its query, as the page expects.
    static std::string CustomerCenterAddress(std::string_view platform, std::string_view userID,
                                             std::string_view language);
    static std::string AppPolicyAddress(std::string_view language);

    /// The device's country, such as "KR".
    static std::string DeviceCountry();

    // --- For the updater.

    Ref<Object> UpdateProgressGobj() const { return updateProgressGobj; }
    Ref<MessagePopUpUI> MsgPopUpUp() const { return msgPopUpUI; }

    const std::string& version() const { return versionText; }
    void version(std::string value) { versionText = std::move(value); }
    const std::string& step() const { return stepText; }
    void step(std::string value) { stepText = std::move(value); }

    // --- Set in the scene.

    Ref<UiRect> loginCanvasRtf;
    std::vector<Ref<Object>> hideGobjs;
    Ref<Object> TreskelmoLoginBtnGobj;
    Ref<Object> GameCenterLoginBtnObj;
    Ref<Object> GoogleLoginBtnObj;
    Ref<Object> FBLoginBtnGobj;
    Ref<Object> GuestLoginBtnGobj;
    Ref<Object> backgroundObject;
    Ref<UiRect> backgroundRtf;
    Ref<TextField> loginIdField;
    Ref<TextField> loginPassField;
    Ref<LobbyMessageUI> lineMessageUI;
    Ref<Label> TreskelmoLoginLabel;
    Ref<Label> VersionLabel;
    Ref<ServerCheckPopUpUI> serverCheckPopUpObj;
    Ref<Object> updateProgressGobj;
    Ref<MessagePopUpUI> msgPopUpUI;
    Ref<Object> canvasSafeArea;

    // --- What the backend and the channel answered.

    ETermsAndConditionApplyState termsAndConditionApplyState = ETermsAndConditionApplyState::NONE;
    ETermsAndConditionApplyState successUpdateApplyState = ETermsAndConditionApplyState::NONE;
    bool bannedAccount = false;
    DateTime bannedStartDate;
    DateTime bannedEndDate;
    bool IsWhiteUser = false;
    bool validAccount = false;
    bool validTerms = false;
    bool isValidRequesting = false;
    bool isRequesting = false;
    bool SucceedSocialLogin = false;
    bool ReLoginFlag = false;
    bool SucceedJoin = false;
    std::string tempEmail;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    Routine CLogInToGoogle();
    Routine CLogInToFacebook();
    Routine ShowBanNotice(std::shared_ptr<bool> shown);
    Routine AskHowToGetBackIn();
    Routine AskToRestart(std::string message);
    void OpenSocialRetryPopUp(const char* messageTextNo);
    void OpenConnectionFailed();
    std::string BanNoticeText() const;

    std::shared_ptr<WebView> webViewObject;
    std::string versionText;
    std::string stepText;
};

}  // namespace duelgate
