#pragma once

#include <memory>
#include <string>

#include "game/app/WebPageFrame.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class WebView;

/// The lobby's web pages: the terms of service, the privacy policy, the customer-report page and the app policy. The
/// page may close itself.
class LobbyTermsAndConditionsPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void OpenOlvantraWebsite();
    void OpenPrivacyWebsite();
    void OpenTermsOfServiceWebsite();
    void OpenCustomerCenterWebsite(std::string userID);

    void UpdateUI();
    void DestroyWebview();
    /// Asks the device's country and answers nothing; no code needs it.
    std::string GetLocale() const;

    const std::shared_ptr<WebView>& PageView() const { return webView; }

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
    void OnPause(bool isPaused) override;

private:
    void OpenPage(std::string url, bool isPublisherPage, bool isCustomerCenter);

    WebPageFrame page;
    // Set in the scene and read by no code: the addresses are settings.
    std::string privacyURL;
    std::string termsOfServiceURL;
    std::string targetURL;
    bool isOlvantraPage = false;
    bool isCustomerCenterPage = false;
    std::shared_ptr<WebView> webView;
    bool isPaused = false;
};

}  // namespace duelgate
