/*
 * Shows one web page at a time in a pop-up. The openers work out an address and hand it to
 * OpenPage, which keeps it in targetURL and opens the pop-up; OnOpenPopUp then builds the web view
 * from that field. Closing the pop-up or pausing the app destroys the view but leaves targetURL as
 * it was, so a resume can build the same page again.
 */
#include "game/app/LobbyTermsAndConditionsPopUpUI.h"

#include "game/app/UIManager_Login.h"
#include "game/core/LocaleManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/device/WebView.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// Without a LocaleManager the code is "en", so the addresses that take a language still get one.
std::string LocaleCode() {
    const auto locale = LocaleManager::Instance();
    return locale ? locale->GetLocaleCode() : "en";
}

}  // namespace

void LobbyTermsAndConditionsPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("frame", page.frame);
    fields.Optional("address", page.address);
    fields.Optional("lead", page.lead);
    fields.Optional("privacyURL", privacyURL);
    fields.Optional("termsOfServiceURL", termsOfServiceURL);
    fields.Action("OpenOlvantraWebsite", &LobbyTermsAndConditionsPopUpUI::OpenOlvantraWebsite);
    fields.Action("OpenPrivacyWebsite", &LobbyTermsAndConditionsPopUpUI::OpenPrivacyWebsite);
    fields.Action("OpenTermsOfServiceWebsite", &LobbyTermsAndConditionsPopUpUI::OpenTermsOfServiceWebsite);
}

void LobbyTermsAndConditionsPopUpUI::OpenPage(std::string url, bool isPublisherPage, bool isCustomerCenter) {
    // Must be set before Open, because OnOpenPopUp takes the address from this field and not as an
    // argument.
    targetURL = std::move(url);
    isOlvantraPage = isPublisherPage;
    isCustomerCenterPage = isCustomerCenter;
    Open();
}

void LobbyTermsAndConditionsPopUpUI::OpenOlvantraWebsite() {
    OpenPage(UIManager_Login::AppPolicyAddress(LocaleCode()), true, false);
}

void LobbyTermsAndConditionsPopUpUI::OpenPrivacyWebsite() {
    OpenPage(Settings::GetText("pages.privacyPolicy", ""), false, false);
}

void LobbyTermsAndConditionsPopUpUI::OpenTermsOfServiceWebsite() {
    OpenPage(Settings::GetText("pages.termsOfService", ""), false, false);
}

void LobbyTermsAndConditionsPopUpUI::OpenCustomerCenterWebsite(std::string userID) {
    // Every account type other than GooglePlay goes into the address as "GUEST".
    const char* platform = UserInfo::Instance().accountType == EAccountType::GooglePlay ? "GOOGLE" : "GUEST";
    OpenPage(UIManager_Login::CustomerCenterAddress(platform, userID, LocaleCode()), true, true);
}

void LobbyTermsAndConditionsPopUpUI::OnOpenPopUp() {
    // The callback lets the page close this pop-up, and closing destroys the view through
    // OnClosePopUP.
    webView = page.Create(targetURL, WhileAlive(this, [this] {
                              Close();
                              return true;
                          }));
}

void LobbyTermsAndConditionsPopUpUI::UpdateUI() {
    // There is nothing to fit while the pop-up has no view, as after a pause.
    if (webView) page.Fit(*webView);
}

std::string LobbyTermsAndConditionsPopUpUI::GetLocale() const {
    if (const auto locale = LocaleManager::Instance()) locale->GetLocale();
    return {};
}

void LobbyTermsAndConditionsPopUpUI::OnClosePopUP() {
    DestroyWebview();
}

void LobbyTermsAndConditionsPopUpUI::DestroyWebview() {
    page.Destroy(webView);
}

void LobbyTermsAndConditionsPopUpUI::OnPause(bool paused) {
    if (paused) {
        isPaused = true;
        return DestroyWebview();
    }
    // A resume with no pause before it changes nothing, so a view that is still up is not built
    // twice.
    if (!isPaused) return;
    isPaused = false;
    if (!IsOpen())
        Open();
    else if (!webView)
        OnOpenPopUp();
}

REGISTER_COMPONENT(LobbyTermsAndConditionsPopUpUI);

}  // namespace duelgate
