/*
 * Holds the player at the terms, shown as a web page, until they are agreed to. The agreement
 * button flips isAgreed, UpdateUI shows it on both buttons and the mark, and Close refuses while
 * it is false. The web page follows the pop-up and the app: opening creates it, closing or pausing
 * destroys it, and resuming creates it again.
 */
#include "game/app/TermsAndConditionsPopUpUI.h"

#include "game/app/EventTrackingHelper.h"
#include "game/app/UIManager_Login.h"
#include "game/core/LocaleManager.h"
#include "game/ui/framework/StateButtons.h"
#include "platform/assets/Asset.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

void TermsAndConditionsPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("TOP_HEIGHT", TOP_HEIGHT);
    fields.Optional("BOTTOM_HEIGHT", BOTTOM_HEIGHT);
    fields.Optional("LEFT_WIDTH", LEFT_WIDTH);
    fields.Optional("RIGHT_WIDTH", RIGHT_WIDTH);
    fields.Required("applyBtn", applyBtn);
    fields.Required("agreeBtn", agreeBtn);
    fields.Required("markImage", markImage);
    fields.Required("markSprite", markSprite);
    fields.Optional("frame", page.frame);
    fields.Optional("address", page.address);
    fields.Optional("lead", page.lead);
}

void TermsAndConditionsPopUpUI::OnWake() {
    IsApplied = false;
    applyBtn->OnClickEvent.RemoveAll();
    agreeBtn->OnClickEvent.RemoveAll();
    applyBtn->OnClickEvent.Add(this, &TermsAndConditionsPopUpUI::Close);
    agreeBtn->OnClickEvent.Add(this, &TermsAndConditionsPopUpUI::ToggleAgreement);
}

void TermsAndConditionsPopUpUI::ToggleAgreement() {
    isAgreed = !isAgreed;
    UpdateUI();
}

void TermsAndConditionsPopUpUI::OnOpenPopUp() {
    CreateWebView();
    UpdateUI();
}

void TermsAndConditionsPopUpUI::CreateWebView() {
    // A second call keeps the existing page. OnPause relies on this, as it calls here even after
    // an Open that may have made the page already.
    if (webView) return;
    const auto locale = LocaleManager::Instance();
    webView = page.Create(UIManager_Login::AppPolicyAddress(locale ? locale->GetLocaleCode() : "en"),
                          [] { return false; });  // The back key does not close the terms.
}

std::string TermsAndConditionsPopUpUI::GetLocale() const {
    if (const auto locale = LocaleManager::Instance()) locale->GetLocale();
    return {};
}

void TermsAndConditionsPopUpUI::UpdateUI() {
    const auto state = isAgreed ? SpriteButton::EState::Enable : SpriteButton::EState::Disable;
    applyBtn->SetButtonState(state);
    agreeBtn->SetButtonState(state);
    // The order of the sprites matters: index 0 is the unticked mark, 1 the ticked one.
    markImage->SetSprite(markSprite[isAgreed ? 1 : 0]);
    if (webView) page.Fit(*webView);
}

void TermsAndConditionsPopUpUI::Close() {
    Log::Info("Is Agree?  {0}", isAgreed);
    // Without agreement the call ends here, whoever made it, so the tracking below reports agreed
    // closings only.
    if (!isAgreed) return;
    EventTrackingHelper::TermsAgreeTracking();
    PopUpUI::Close();
}

void TermsAndConditionsPopUpUI::OnClosePopUP() {
    IsApplied = true;
    DestroyWebview();
}

void TermsAndConditionsPopUpUI::DestroyWebview() {
    page.Destroy(webView);
}

void TermsAndConditionsPopUpUI::OnPause(bool paused) {
    if (paused) {
        isPaused = true;
        DestroyWebview();
        return;
    }
    // A resume counts only after a pause seen here; one that comes without it changes nothing.
    if (!isPaused) return;
    isPaused = false;
    if (!IsOpen()) Open();
    CreateWebView();
}

void TermsAndConditionsPopUpUI::OnQuit() {
    // A quit is reported only when it happens with the terms on show.
    if (IsActiveInHierarchy()) EventTrackingHelper::TermsApplicationQuitTracking();
}

REGISTER_COMPONENT(TermsAndConditionsPopUpUI);

}  // namespace duelgate
