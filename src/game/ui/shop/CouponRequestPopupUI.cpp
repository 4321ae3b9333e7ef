#include "game/ui/shop/CouponRequestPopupUI.h"

#include <cctype>

#include "game/core/Crypto.h"
#include "game/core/LocaleManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/device/DeviceScreen.h"
#include "platform/device/WebView.h"
#include "platform/object/Fields.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

/// Every byte but the unreserved ones as %XX, of the UTF-8 text.
std::string PercentEncoded(std::string_view text) {
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += Format("%{0:X2}", static_cast<int>(c));
        }
    }
    return encoded;
}

}  // namespace

REGISTER_COMPONENT(CouponRequestPopupUI);

void CouponRequestPopupUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("frame", page.frame);
    fields.Optional("address", page.address);
    fields.Action("OpenInBrowser", &CouponRequestPopupUI::OpenInBrowser);
}

std::string CouponRequestPopupUI::CouponDigest(const std::string& nickname, int64_t hashtime) {
    const std::string input = Format("{0}{1}{2}{3}{4}{5}", kGameCode, Settings::GetText("ciphers.couponFirst"),
                                     hashtime, Settings::GetText("ciphers.couponSecond"), nickname, kServer);
    return Crypto::SHA256Hash(input);
}

std::string CouponRequestPopupUI::CouponLanguage(const std::string& localeCode) {
    if (localeCode == "ko") return "KOR";
    if (localeCode == "ja") return "JPN";
    if (localeCode == "zh") return "CHI";
    return "ENG";
}

std::string CouponRequestPopupUI::CouponAddress(const std::string& nickname, int64_t hashtime,
                                                const std::string& localeCode) {
    const std::pair<std::string, std::string> query[] = {
        {"userid", nickname},
        {"gamecode", Format("{0}", kGameCode)},
        {"hashtime", Format("{0}", hashtime)},
        {"enc", CouponDigest(nickname, hashtime)},
        {"lang", CouponLanguage(localeCode)},
        {"server", Format("{0}", kServer)},
    };
    std::string address = Settings::GetText("pages.coupon", "") + "/inapp";
    bool first = true;
    for (const auto& [key, value] : query) {
        address += first ? "?" : "&";
        address += key + "=" + PercentEncoded(value);
        first = false;
    }
    return address;
}

void CouponRequestPopupUI::SetCouponPage() {
    const int64_t hashtime = Clock::UtcNow().ToUnixMilliseconds() / 1000;
    const auto& data = UserInfo::Instance().GetUserInfoData();
    const Ref<LocaleManager> locale = LocaleManager::Instance();
    webView->LoadURL(CouponAddress(data ? data->Nickname : "", hashtime, locale ? locale->GetLocaleCode() : ""));
    page.ShowAddress(webView->Url());
}

void CouponRequestPopupUI::Open() {
    const Ref<CouponRequestPopupUI> self(this);
    webView = page.Create("", [self] {
        if (self) self->Close();
        return true;
    });
    SetCouponPage();
    UIBase::Open();
}

void CouponRequestPopupUI::Close() {
    DestroyWebview();
    UIBase::Close();
}

void CouponRequestPopupUI::DestroyWebview() {
    page.Destroy(webView);
}

void CouponRequestPopupUI::OpenInBrowser() {
    if (webView) DeviceScreen::OpenURL(webView->Url());
}

void CouponRequestPopupUI::OnPause(bool paused) {
    if (!GetObject()->IsActiveInHierarchy()) return;
    if (paused) {
        isPaused = true;
        DestroyWebview();
    } else if (isPaused) {
        isPaused = false;
        Open();
    }
}

}  // namespace duelgate
