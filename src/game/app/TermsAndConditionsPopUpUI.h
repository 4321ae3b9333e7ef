#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/app/WebPageFrame.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class Image;
class Sprite;
class SpriteButton;
class WebView;

/// The terms of the login screen, which players in Korea must agree to. It closes only once the player has ticked the
/// agreement, and reports `IsApplied` when it has closed.
class TermsAndConditionsPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Close() override;
    void UpdateUI();
    void CreateWebView();
    void DestroyWebview();
    void ToggleAgreement();
    /// Asks the device's country and answers nothing; no code needs it.
    std::string GetLocale() const;

    // Margins of the scene, which the page does not use: it is laid over `frame`.
    float TOP_HEIGHT = 0;
    float BOTTOM_HEIGHT = 0;
    float LEFT_WIDTH = 0;
    float RIGHT_WIDTH = 0;

    bool isAgreed = false;
    bool IsApplied = false;

    const std::shared_ptr<WebView>& PageView() const { return webView; }

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
    void OnPause(bool isPaused) override;
    void OnQuit() override;

private:
    Ref<SpriteButton> applyBtn;
    Ref<SpriteButton> agreeBtn;
    Ref<Image> markImage;
    std::array<Ref<Sprite>, 2> markSprite;
    WebPageFrame page;
    std::shared_ptr<WebView> webView;
    bool isPaused = false;
};

}  // namespace duelgate
