/*
 * Handles logging in and registering with an id and password. The login pop-up checks its two
 * fields and sends them to the login channel; on the development and QA targets it also offers
 * buttons that fill in a configured account and log in at once. The registration pop-up tests each
 * field as it changes and keeps the result in the visible state of a mark, which `Confirm` reads
 * before it sends anything. Both listen to keyboard messages only while enabled: Tab moves the
 * focus and Escape closes.
 */
#include "game/app/IdPasswordPopUps.h"

#include "game/core/UITextManager.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InputBroadcaster.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/storage/DataNode.h"
#include "platform/storage/Settings.h"
#include "platform/text/Regex.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate {
namespace {

constexpr float kToastSeconds = 1;

// One configured account. A button's handler keeps its own copy.
struct QuickLogin {
    std::string id;
    std::string password;
};

/// The test accounts of a target; none for the live ones.
std::vector<QuickLogin> QuickLogins(EConnectTargetServer target) {
    std::vector<QuickLogin> accounts;
    // The target's name is the last part of the settings key, so each target has its own list. A
    // target without a list gives no accounts, and its buttons stay hidden.
    const DataNode* list = Settings::Find(Format("client.quickLogins.{0}", NameOf(target)));
    if (!list) return accounts;
    for (const DataNode& item : list->Items())
        accounts.push_back({item.At("id").AsText(), item.At("password").AsText()});
    return accounts;
}

// Needs the network hub to exist, so it is for use from handlers that run after the hub is up.
Ref<SocketIOManager_Login> Channel() {
    return NetworkManager::Instance()->LoginRequester();
}

void Toast(std::string message) {
    ForwardCanvasHelper::ShowMessageByString(std::move(message), kToastSeconds);
}

/// Moves the focus to the next field of the cycle after the one that holds it; nothing if none does.
void FocusNext(const std::vector<Ref<TextField>>& cycle) {
    for (size_t index = 0; index < cycle.size(); ++index) {
        if (!cycle[index] || !cycle[index]->HasFocus()) continue;
        // The remainder wraps the end to the start: in a cycle of two with the focus at index 1,
        // (1 + 1) % 2 is 0, the first field. If the next entry is unassigned, the focus stays
        // where it is.
        if (const Ref<TextField> next = cycle[(index + 1) % cycle.size()]) next->TakeFocus();
        return;
    }
}

}  // namespace

REGISTER_COMPONENT(LoginPopUpUI);
REGISTER_COMPONENT(SignInPopUpUI);

// LoginPopUpUI.

void LoginPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("loginIDField", loginIDField);
    fields.Required("loginPWField", loginPWField);
    fields.Optional("popupName", popupName);
    fields.Optional("idBtns", idButtons);
    fields.Action("Login", &LoginPopUpUI::Login);
}

void LoginPopUpUI::OnWake() {
    // An entry is made even for an unassigned button, so positions here match those in the account
    // list. The label is looked up once and may be missing; later uses check both.
    for (const Ref<CustomButton>& button : idButtons)
        idBtns.push_back({button, button ? button->FindInChildren<Label>() : Ref<Label>(), ""});
}

void LoginPopUpUI::OnEnable() {
    PopUpUI::OnEnable();
    // A quick button shows only with a test account on it, rather than as a blank "-".
    for (const IDButton& button : idBtns) {
        if (button.idBtn) button.idBtn->GetObject()->SetActive(false);
    }
    // Read at every showing, so a target changed in between brings its own accounts.
    const EConnectTargetServer target = NetworkManager::Instance()->connectTargetServer;
    if (target == EConnectTargetServer::DevServer || target == EConnectTargetServer::QAServer) {
        const std::vector<QuickLogin> accounts = QuickLogins(target);
        // Only the development target writes the tapped id to the log; the QA target does not.
        const bool logsTheId = target == EConnectTargetServer::DevServer;
        // Stops at the shorter list: five buttons and three accounts show three buttons, while
        // three buttons and five accounts use the first three accounts. An unassigned button uses
        // up its account, which does not move on to the next one.
        for (size_t index = 0; index < idBtns.size() && index < accounts.size(); ++index) {
            IDButton& button = idBtns[index];
            if (!button.idBtn) continue;
            button.idBtn->GetObject()->SetActive(true);
            button.idName = accounts[index].id;
            if (button.idText) button.idText->SetLiteralText(button.idName);
            // One action for each button, however often the pop-up is shown.
            button.idBtn->OnClickEvent.RemoveAllOf(this);
            // The account is captured by value because the list is local to this method and gone
            // by the time of the tap.
            button.idBtn->OnClickEvent.Add(this, [this, account = accounts[index], logsTheId] {
                if (logsTheId) Log::Info("ID {0}", account.id);
                // Tested at the tap, not when the button is set up, so a change of `loginType`
                // while the pop-up is open counts.
                if (loginType != ELoginType::Treskelmo) return;
                // The fields are filled first and the request reads them back, so what is sent is
                // what the player sees in them.
                loginIDField->SetText(account.id);
                loginPWField->SetText(account.password);
                Channel()->RequestLogInToIDPW(loginIDField->Text(), loginPWField->Text());
            });
        }
    }
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::INPUT_KEY_MESSAGE, this);
}

void LoginPopUpUI::OnDisable() {
    PopUpUI::OnDisable();
    // Matches the registration in `OnEnable`. Without it a hidden pop-up would still react to Tab
    // and Escape.
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::INPUT_KEY_MESSAGE, this);
}

void LoginPopUpUI::SetPopUpName(std::string name) {
    if (popupName) popupName->SetLiteralText(std::move(name));
}

void LoginPopUpUI::Login() {
    const std::string& id = loginIDField->Text();
    const std::string& password = loginPWField->Text();
    // The checks run in order and each one returns, so a tap shows one message at most: two empty
    // fields bring up only the one for the id. The login type is looked at last, when both fields
    // are filled.
    if (id.empty()) return ForwardCanvasHelper::ShowMessageByTextNo("00051", kToastSeconds);
    if (password.empty()) return ForwardCanvasHelper::ShowMessageByTextNo("00052", kToastSeconds);
    if (loginType == ELoginType::GOOGLE) return ForwardCanvasHelper::ShowMessageByTextNo("00146", kToastSeconds);
    if (loginType == ELoginType::Treskelmo) Channel()->RequestLogInToIDPW(id, password);
}

void LoginPopUpUI::Listen(const std::string& message) {
    // With two fields in the cycle, each Tab switches between the id and the password.
    if (message == InputKeyMessage::Tab) return FocusNext({loginIDField, loginPWField});
    if (message == InputKeyMessage::Escape) Close();
}

// SignInPopUpUI.

void SignInPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("signinNicknameField", signinNicknameField);
    fields.Required("signinIdField", signinIdField);
    fields.Required("signinPassField", signinPassField);
    fields.Required("signinPassCheckField", signinPassCheckField);
    fields.Optional("emailOK", emailOK);
    fields.Required("nicknameOK", nicknameOK);
    fields.Required("idOK", idOK);
    fields.Required("passOK", passOK);
    fields.Required("passcheckOK", passcheckOK);
    fields.Action("Confirm", &SignInPopUpUI::Confirm);
}

void SignInPopUpUI::OnWake() {
    // The handlers are added once for the component's life, unlike the key listener, which comes
    // and goes with the pop-up's visibility.
    signinNicknameField->onChanged.Add(this, &SignInPopUpUI::signinNicknameChange);
    signinIdField->onChanged.Add(this, &SignInPopUpUI::signinIdChange);
    signinPassField->onChanged.Add(this, &SignInPopUpUI::signinPassChange);
    signinPassCheckField->onChanged.Add(this, &SignInPopUpUI::signinPassCheckChange);
}

void SignInPopUpUI::OnEnable() {
    PopUpUI::OnEnable();
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::INPUT_KEY_MESSAGE, this);
}

void SignInPopUpUI::OnDisable() {
    PopUpUI::OnDisable();
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::INPUT_KEY_MESSAGE, this);
}

bool SignInPopUpUI::HasWordRun(std::string_view text, int length) {
    // Builds the pattern from the length: 4 gives "[\w]{4,}". The bound is inclusive, so "abcd"
    // passes and "abc" does not.
    return Regex("[\\w]{" + std::to_string(length) + ",}").IsMatch(text);
}

bool SignInPopUpUI::IsShown(const Ref<Object>& mark) {
    // A mark's active state is the stored result of its check, not just decoration. An unassigned
    // mark counts as a failed check.
    return mark && mark->IsActive();
}

void SignInPopUpUI::Show(const Ref<Object>& mark, bool shown) {
    // Tolerates an unassigned mark, which the optional `emailOK` may be.
    if (mark) mark->SetActive(shown);
}

void SignInPopUpUI::signinNicknameChange(const std::string& text) {
    Show(nicknameOK, HasWordRun(text, kNicknameRun));
}

void SignInPopUpUI::signinIdChange(const std::string& text) {
    Show(idOK, HasWordRun(text, kIdRun));
}

// A changed password is tested against its repetition again, so that a password that was never repeated cannot keep
// the mark of the one before.
void SignInPopUpUI::signinPassChange(const std::string& text) {
    // The password's own mark is set before `CheckRepetition`, which reads it. In the other order
    // the repetition would be judged by the previous password's result.
    Show(passOK, HasWordRun(text, kPasswordRun));
    CheckRepetition();
}

void SignInPopUpUI::signinPassCheckChange(const std::string&) {
    // The new text is not needed from the argument, because `CheckRepetition` reads both fields
    // itself.
    CheckRepetition();
}

void SignInPopUpUI::CheckRepetition() {
    // Equality alone is not enough: two equal passwords that are too short leave `passOK` hidden,
    // and so this mark too.
    Show(passcheckOK, signinPassCheckField->Text() == signinPassField->Text() && IsShown(passOK));
}

// Each refusal names the check that failed: the password's own before its repetition.
void SignInPopUpUI::Confirm() {
    // A tap during a running request is only logged, so no second registration is sent and no
    // message is shown.
    if (NetworkManager::IsRequesting()) return Log::Warning("SignInPopUpUI : a request is in progress");
    if (!IsShown(nicknameOK)) return SignResult(false, UIText("00081"));
    if (!IsShown(idOK)) return SignResult(false, "아이디가 올바르지 않습니다.");
    if (!IsShown(passOK)) return SignResult(false, "비밀번호의 보안이 약합니다.");
    if (!IsShown(passcheckOK)) return SignResult(false, "비밀번호 재입력이 올바르지 않습니다.");
    Channel()->RequestSigninToIDPW(signinIdField->Text(), signinPassField->Text(), "");
}

void SignInPopUpUI::SignResult(bool isSuccess, std::string message) {
    // Success closes the pop-up and drops the message. A failure leaves it open with the player's
    // input, so that it can be corrected.
    if (isSuccess) return Close();
    Toast(std::move(message));
}

bool SignInPopUpUI::CheckCanSignIn() const {
    // Tests the same four marks as `Confirm` but does not tell which one failed. A new check has
    // to be added in both places.
    return IsShown(nicknameOK) && IsShown(idOK) && IsShown(passcheckOK) && IsShown(passOK);
}

void SignInPopUpUI::InitializeField() {
    for (const Ref<TextField>& field : {signinIdField, signinNicknameField, signinPassCheckField, signinPassField})
        field->SetText("");
    // The marks are hidden after the fields are emptied, so a change handler that runs while a
    // field is being emptied cannot leave one of these showing.
    for (const Ref<Object>& mark : {emailOK, idOK, passcheckOK, passOK}) Show(mark, false);
}

void SignInPopUpUI::Listen(const std::string& message) {
    if (message == InputKeyMessage::Tab)
        return FocusNext({signinNicknameField, signinIdField, signinPassField, signinPassCheckField});
    if (message == InputKeyMessage::Escape) Close();
}

}  // namespace duelgate
