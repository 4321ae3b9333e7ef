/*
 * Shows the game's options and carries out what their buttons ask. OnWake ties buttons to
 * handlers; those that change a setting do so through GameOptionManager or a queued request and
 * then call UpdateButtons, which redraws the pop-up from the stored state. Other buttons open
 * lobby pop-ups by name, sign out, or lead to support and legal pages. LanguagePopUpUI, also here,
 * asks for confirmation, stores the language and restarts the app.
 */
#include "game/ui/popups/OptionPopUpUI.h"

#include <cstdio>

#include "game/app/FBManager.h"
#include "game/app/GPGSManager.h"
#include "game/app/LobbyTermsAndConditionsPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/device/AppInfo.h"
#include "platform/device/DeviceScreen.h"
#include "platform/device/SystemInfo.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate {
namespace {

// Only the presence of these two keys counts; their values are not read here.
constexpr const char* kGooglePlayKey = "GooglePlayLogined";
constexpr const char* kFacebookKey = "FacebookLogined";
constexpr const char* kStorePlatform = "Google";
// {0} is the opening text, {1} the device model and {2} the system; the line breaks are escaped
// together with the filled-in text.
constexpr const char* kMailBody = "{0}\n\n\n\n________\n DeviceModel : {1}\n\n Device OS : {2} \n\n________\n";

Ref<LobbyTermsAndConditionsPopUpUI> LobbyTermsPopUp() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<UIBase> found = lobby ? lobby->FindUIObject("TermsAndConditionsPopUpUI") : nullptr;
    return found.As<LobbyTermsAndConditionsPopUpUI>();
}

// Where this holds, support opens a website instead of a mail, and the terms and privacy buttons
// and the bottom part are hidden.
bool IsKorea() {
    return UIManager_Login::DeviceCountry() == "KR";
}

}  // namespace

REGISTER_COMPONENT(OptionPopUpUI);

// None of the parts is required, which is why the methods below test a reference before using it.
void OptionPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("btnSearchable", btnSearchable);
    fields.Optional("btnBGM", btnBGM);
    fields.Optional("btnSE", btnSE);
    fields.Optional("btnSocialLink", btnSocialLink);
    fields.Optional("btnLanguage", btnLanguage);
    fields.Optional("btnAlarm", btnAlarm);
    fields.Optional("appVersionText", appVersionText);
    fields.Optional("targetOSLabel", targetOSLabel);
    fields.Optional("labelLaguageBtn", labelLaguageBtn);
    fields.Optional("btnLogout", btnLogout);
    fields.Optional("btnShowCrew", btnShowCrew);
    fields.Optional("btnCustomerCenter", btnCustomerCenter);
    fields.Optional("promotionInputField", promotionInputField);
    fields.Optional("promotionReqBtn", promotionReqBtn);
    fields.Optional("topObj", topObj);
    fields.Optional("bottomObj", bottomObj);
    fields.Optional("couponBtn", couponBtn);
    fields.Optional("tosBtn", tosBtn);
    fields.Optional("privacyBtn", privacyBtn);
    fields.Optional("m_FirstSocialLinkExplain", m_FirstSocialLinkExplain);
    fields.Optional("m_SocialLinkIcon", m_SocialLinkIcon);
    fields.Optional("m_SocialLinkCheckIcon", m_SocialLinkCheckIcon);
    fields.Optional("m_SocialLinkIconSprites", m_SocialLinkIconSprites);
    fields.Optional("m_SocialLinkCheckIconSprites", m_SocialLinkCheckIconSprites);
}

void OptionPopUpUI::OnWake() {
    const auto bind = [this](const auto& button, void (OptionPopUpUI::*action)()) {
        if (button) button->OnClickEvent.Add(this, action);
    };
    bind(btnSearchable, &OptionPopUpUI::SetSearchableOption);
    bind(btnBGM, &OptionPopUpUI::ChangeOnOffBGN);
    bind(btnSE, &OptionPopUpUI::ChangeOnSoundEffect);
    bind(btnLogout, &OptionPopUpUI::Logout);
    bind(btnSocialLink, &OptionPopUpUI::OpenSocialLinkPopUp);
    bind(btnLanguage, &OptionPopUpUI::OpenLanguagePopUp);
    bind(btnShowCrew, &OptionPopUpUI::ShowCrewInfoPopUp);
    bind(btnAlarm, &OptionPopUpUI::OpenPushPopUp);
    bind(btnCustomerCenter, &OptionPopUpUI::OpenCustomerCenter);
    bind(tosBtn, &OptionPopUpUI::OpenTermsOfService);
    bind(privacyBtn, &OptionPopUpUI::OpenPrivacyPolicy);
    bind(promotionReqBtn, &OptionPopUpUI::RequestPromotion);
}

void OptionPopUpUI::Open() {
    // Until the tutorial is done the player gets a message, and since PopUpUI::Open is not reached
    // the pop-up stays closed.
    if (!UserInfo::Instance().isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    PopUpUI::Open();
}

void OptionPopUpUI::OnOpenPopUp() {
    isReconnecting = false;
    // Applied again, so that the music and the sounds follow what is stored even if something changed them.
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    options->SetOnBGM(options->IsOnBGM());
    options->SetOnSoundEffect(options->IsOnSoundEffect());
    UpdateButtons();
}

void OptionPopUpUI::Close() {
    PopUpUI::Close();
    // Text left in the field would otherwise still be there at the next opening.
    if (promotionInputField) promotionInputField->SetText("");
}

void OptionPopUpUI::ShowOnOff(Ref<SpriteButton> button, bool isOn) {
    if (!button) return;
    button->SetButtonState(isOn ? SpriteButton::EState::Enable : SpriteButton::EState::Disable);
    if (button->targetText) button->targetText->SetText(UIText(isOn ? kOnTextNo : kOffTextNo));
}

// Reads everything anew and changes no setting, so handlers call it after a change instead of
// touching single buttons.
void OptionPopUpUI::UpdateButtons() {
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    ShowOnOff(btnSearchable, UserInfo::Instance().isSearchable);
    ShowOnOff(btnBGM, options->IsOnBGM());
    ShowOnOff(btnSE, options->IsOnSoundEffect());
    if (labelLaguageBtn) labelLaguageBtn->SetText(options->GetLanguageUIText());

    if (btnAlarm) {
        const bool notices = options->IsActiveNoticePush();
        // Notices on with night notices off gives "00460" and the on text; notices on with night
        // on gives "00002" and the on text. With notices off it is "00002" and the off text,
        // whatever the night setting says.
        const char* name = notices && !options->IsActiveNightPush() ? "00460" : "00002";
        btnAlarm->SetButtonState(notices ? SpriteButton::EState::Enable : SpriteButton::EState::Disable);
        if (const Ref<Label> label = btnAlarm->GetObject()->FindInChildren<Label>())
            label->SetText(Format("{0} {1}", UIText(name), UIText(notices ? kOnTextNo : kOffTextNo)));
    }
    if (targetOSLabel) targetOSLabel->SetText(kStorePlatform);

    // Either kind of link counts: a device that linked its Facebook account is not offered the link again.
    const bool linked = Preferences::Has(kGooglePlayKey) || Preferences::Has(kFacebookKey);
    if (btnSocialLink) {
        // A linked device only has the button hidden, so caption and state matter just in this
        // case.
        if (!linked) {
            if (btnSocialLink->targetText) btnSocialLink->targetText->SetText(UIText("00100"));
            btnSocialLink->SetButtonState(SpriteButton::EState::Disable);
        }
        btnSocialLink->SetActive(!linked);
    }
    if (btnLogout) btnLogout->SetActive(linked);
    // linked serves as the index: 0 picks the unlinked sprite, 1 the linked one, so both lists
    // need two entries in that order.
    if (m_SocialLinkIcon && m_SocialLinkIconSprites[linked])
        m_SocialLinkIcon->SetSprite(m_SocialLinkIconSprites[linked]);
    if (m_SocialLinkCheckIcon && m_SocialLinkCheckIconSprites[linked])
        m_SocialLinkCheckIcon->SetSprite(m_SocialLinkCheckIconSprites[linked]);
    if (m_FirstSocialLinkExplain) m_FirstSocialLinkExplain->SetActive(!UserInfo::Instance().socialRewardFlag);

    if (topObj) topObj->SetActive(true);
    if (couponBtn) couponBtn->SetActive(true);
    const bool korea = IsKorea();
    // tosBtn and privacyBtn are turned into their objects so that they go through one loop with
    // bottomObj; a missing button becomes null and is skipped.
    for (const Ref<Object> part :
         {tosBtn ? tosBtn->GetObject() : nullptr, privacyBtn ? privacyBtn->GetObject() : nullptr, bottomObj}) {
        if (part) part->SetActive(!korea);
    }
    if (appVersionText) appVersionText->SetText(AppInfo::Version());
}

// True means that the caller must stop; the reason goes to the log under the name in what, and the
// player sees nothing.
bool OptionPopUpUI::RefusedWhileRequesting(const char* what) const {
    if (!NetworkManager::IsRequesting()) return false;
    Log::Info("{0}, NetworkManager is requesting..", what);
    return true;
}

void OptionPopUpUI::ChangeOnOffBGN() {
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    options->SetOnBGM(!options->IsOnBGM());
    UpdateButtons();
}

void OptionPopUpUI::ChangeOnSoundEffect() {
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    options->SetOnSoundEffect(!options->IsOnSoundEffect());
    UpdateButtons();
}

void OptionPopUpUI::ChangeLobbyGuildChat() {
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    options->SetOnLobbyGuildChat(!options->IsOnLobbyGuildChat());
    UpdateButtons();
}

void OptionPopUpUI::SetSearchableOption() {
    if (RefusedWhileRequesting("ConnectToGoogle")) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [hub] {
        OpenRequestWait();
        // The opposite of the current value is worked out when this step runs, not when the button
        // is pressed.
        hub->CommonRequester()->RequestSetSearchableOption(UserInfo::Instance().Id, !UserInfo::Instance().isSearchable);
    }));
    // Drawn from what UserInfo holds by then, not from the value that was asked for.
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        UpdateButtons();
    }));
    hub->InvokeNA();
}

// The one sign-out button serves the kind that is linked; a Facebook account asks first.
void OptionPopUpUI::Logout() {
    if (RefusedWhileRequesting("Logout")) return;
    // With both keys present Google Play is signed out first and the Facebook key stays, so a
    // later press reaches the question for Facebook.
    if (!Preferences::Has(kGooglePlayKey) && Preferences::Has(kFacebookKey)) return FacebookLogout();
    if (Preferences::Has(kGooglePlayKey)) {
        Preferences::Delete(kGooglePlayKey);
        Preferences::Save();
        GPGSManager::CreateInstance()->LogOut();
        ForwardCanvasHelper::ShowMessageByTextNo("00393", 1);
    }
    Close();
}

void OptionPopUpUI::FacebookLogout() {
    if (RefusedWhileRequesting("Logout")) return;
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!question) return;
    question->SetLabels(UIText("00020"), UIText("00048"));
    // The answer comes later, so the action is tied to this pop-up by WhileAlive and looks for the
    // key once more.
    question->SetActions(WhileAlive(this, [this] {
        if (Preferences::Has(kFacebookKey)) {
            Preferences::Delete(kFacebookKey);
            Preferences::Save();
            FBManager::CreateInstance()->FBLogout();
            ForwardCanvasHelper::ShowMessageByTextNo("00393", 1);
        }
        Close();
    }));
    question->Open();
}

void OptionPopUpUI::OpenLobbyPopUp(std::string_view name) const {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    if (!lobby) return;
    // Open is virtual, so "CrewInfoPopUp" gets its own Open with the film; a name not found only
    // leaves a warning.
    if (const Ref<UIBase> popUp = lobby->FindUIObject(name)) return popUp->Open();
    Log::Warning("{0} : the lobby has no {1}", "OptionPopUpUI", name);
}

void OptionPopUpUI::OpenSocialLinkPopUp() {
    OpenLobbyPopUp("SocialLinkPopUp");
}

void OptionPopUpUI::OpenLanguagePopUp() {
    OpenLobbyPopUp("LanguagePopUp");
}

void OptionPopUpUI::ShowCrewInfoPopUp() {
    OpenLobbyPopUp("CrewInfoPopUp");
}

void OptionPopUpUI::OpenPushPopUp() {
    OpenLobbyPopUp("PushPopUp");
}

void OptionPopUpUI::OpenCustomerCenter() {
    if (IsKorea()) {
        const auto& record = UserInfo::Instance().GetUserInfoData();
        // With no user record the website gets an empty name. The return below applies even
        // without the terms pop-up, so this branch never goes on to the mail.
        if (const auto terms = LobbyTermsPopUp()) terms->OpenCustomerCenterWebsite(record ? record->Nickname : "");
        return;
    }
    DeviceScreen::OpenURL(CustomerMailAddress(Settings::GetText("client.supportMail", ""), UIText("24662"),
                                              UIText("24663"), SystemInfo::DeviceModel(),
                                              SystemInfo::OperatingSystem()));
}

void OptionPopUpUI::OpenTermsOfService() {
    if (const auto terms = LobbyTermsPopUp()) terms->OpenTermsOfServiceWebsite();
}

void OptionPopUpUI::OpenPrivacyPolicy() {
    if (const auto terms = LobbyTermsPopUp()) terms->OpenPrivacyWebsite();
}

void OptionPopUpUI::Reconnect() {
    StartRoutine(ReconnectSequence());
}

// Raises isReconnecting for one frame and then closes; OnOpenPopUp lowers the flag too, which
// covers a routine that was cut short.
Routine OptionPopUpUI::ReconnectSequence() {
    isReconnecting = true;
    co_await NextFrame();
    isReconnecting = false;
    Close();
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several codes: a blank gives
// %20, a line break %0A, and é gives %C3%A9.
std::string OptionPopUpUI::EscapeForMail(std::string_view text) {
    std::string escaped;
    for (const char each : text) {
        // A plain char may be negative: isalnum is undefined for that, and %02X would widen C3 to
        // FFFFFFC3.
        const auto byte = static_cast<unsigned char>(each);
        if (std::isalnum(byte) || each == '-' || each == '_' || each == '.' || each == '*') {
            escaped += each;
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            escaped += code;
        }
    }
    return escaped;
}

// Subject and body are escaped because a bare & or line break would end the field early; the
// address goes in unchanged. The body is filled in first and escaped afterwards, so the template's
// own breaks are covered too.
std::string OptionPopUpUI::CustomerMailAddress(std::string_view address, std::string_view subject,
                                               std::string_view intro, std::string_view model, std::string_view os) {
    return Format("mailto:{0}?subject={1}&body={2}", address, EscapeForMail(subject),
                  EscapeForMail(Format(kMailBody, intro, model, os)));
}

REGISTER_COMPONENT(LanguagePopUpUI);

// Both buttons are required, so OnStart uses them without a test.
void LanguagePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("koreanBtn", koreanBtn);
    fields.Required("englishBtn", englishBtn);
}

void LanguagePopUpUI::OnStart() {
    koreanBtn->OnClickEvent.Add(this, &LanguagePopUpUI::SetKorean);
    englishBtn->OnClickEvent.Add(this, &LanguagePopUpUI::SetEnglish);
}

void LanguagePopUpUI::SetKorean() {
    Choose(ELanguageType::KOREAN);
}

void LanguagePopUpUI::SetEnglish() {
    Choose(ELanguageType::ENGLISH);
}

// Nothing changes until the player confirms, and without a message pop-up the choice is dropped.
void LanguagePopUpUI::Choose(ELanguageType language) {
    if (NetworkManager::IsRequesting()) return Log::Info("NetworkManager is requesting..");
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!question) return;
    question->SetLabels(UIText("00020"), UIText("00077"));
    // The action holds only the language, not this pop-up, so it does not need WhileAlive. The
    // language is stored before the restart, so that the app can come up with it.
    question->SetActions([language] {
        GameOptionManager::Instance()->SetLanguageName(language);
        NetworkManager::RestartApp();
    });
    question->Open();
}

}  // namespace duelgate
