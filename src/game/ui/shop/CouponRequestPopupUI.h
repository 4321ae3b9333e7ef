#pragma once

#include <memory>
#include <string>

#include "game/app/WebPageFrame.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class WebView;

/// The publisher's coupon page in a web view over a rectangle of the lobby. The address names the player by nickname
/// and proves that the game made it with a digest over the game code, the time and the nickname, mixed with two texts
/// agreed with the page's operator (settings `ciphers.couponFirst` and `ciphers.couponSecond`; the base address is
/// `pages.coupon`). Where the device has no page engine, the address shows with a button for the system's browser.
class CouponRequestPopupUI : public UIBase {
public:
    static constexpr int kGameCode = 81;
    static constexpr int kServer = 1;

    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;

    /// The address for the nickname at that moment, in whole seconds since 1970.
    static std::string CouponAddress(const std::string& nickname, int64_t hashtime, const std::string& localeCode);
    /// The digest of one address, as 64 lower-case digits.
    static std::string CouponDigest(const std::string& nickname, int64_t hashtime);
    /// "KOR", "JPN", "CHI" or "ENG".
    static std::string CouponLanguage(const std::string& localeCode);

    /// Opens the shown address in the system's browser.
    void OpenInBrowser();

    const std::shared_ptr<WebView>& View() const { return webView; }

protected:
    void OnPause(bool paused) override;

private:
    void SetCouponPage();
    void DestroyWebview();

    std::shared_ptr<WebView> webView;
    WebPageFrame page;
    bool isPaused = false;
};

}  // namespace duelgate
