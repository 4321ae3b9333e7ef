#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/core/GameOptionManager.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class CustomButton;
class Image;
class Label;
class Sprite;
class SpriteButton;
class TextField;

/// The lobby's options, "OptionPopUp": whether others find the player by nickname, music and sound effects, the
/// language, push notices, the account link and its sign-out, the credits, customer support, the terms and privacy
/// pages and the version. The push-notice pop-up and the account link's result redraw it.
class OptionPopUpUI : public PopUpUI {
public:
    static constexpr std::string_view kOnTextNo = "00431";
    static constexpr std::string_view kOffTextNo = "00432";

    void Describe(Fields& fields) override;

    /// Only once every tutorial is done.
    void Open() override;
    void Close() override;

    void UpdateButtons();

    void SetSearchableOption();
    void ChangeOnOffBGN();
    void ChangeOnSoundEffect();
    void ChangeLobbyGuildChat();
    void Logout();
    void FacebookLogout();
    void OpenSocialLinkPopUp();
    void OpenLanguagePopUp();
    void ShowCrewInfoPopUp();
    void OpenPushPopUp();
    void OpenCustomerCenter();
    void OpenTermsOfService();
    void OpenPrivacyPolicy();
    void RequestPromotion() {}
    /// Closes the pop-up a frame later.
    void Reconnect();

    bool IsReconnecting() const { return isReconnecting; }
    void SetReconnecting(bool value) { isReconnecting = value; }

    /// The support mail with its subject and a body that names the device.
    static std::string CustomerMailAddress(std::string_view address, std::string_view subject, std::string_view intro,
                                           std::string_view model, std::string_view os);
    /// URL form encoding, with every blank as "%20" rather than "+".
    static std::string EscapeForMail(std::string_view text);

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override {}

private:
    bool RefusedWhileRequesting(const char* what) const;
    void OpenLobbyPopUp(std::string_view name) const;
    static void ShowOnOff(Ref<SpriteButton> button, bool isOn);
    Routine ReconnectSequence();

    Ref<SpriteButton> btnSearchable;
    Ref<SpriteButton> btnBGM;
    Ref<SpriteButton> btnSE;
    Ref<SpriteButton> btnSocialLink;
    Ref<CustomButton> btnLanguage;
    Ref<SpriteButton> btnAlarm;
    Ref<Label> appVersionText;
    Ref<Label> targetOSLabel;
    Ref<Label> labelLaguageBtn;
    Ref<CustomButton> btnLogout;
    Ref<CustomButton> btnShowCrew;
    Ref<CustomButton> btnCustomerCenter;
    Ref<TextField> promotionInputField;
    Ref<CustomButton> promotionReqBtn;
    Ref<Object> topObj;
    Ref<Object> bottomObj;
    Ref<CustomButton> couponBtn;
    Ref<CustomButton> tosBtn;
    Ref<CustomButton> privacyBtn;
    Ref<Object> m_FirstSocialLinkExplain;
    Ref<Image> m_SocialLinkIcon;
    Ref<Image> m_SocialLinkCheckIcon;
    std::array<Ref<Sprite>, 2> m_SocialLinkIconSprites;
    std::array<Ref<Sprite>, 2> m_SocialLinkCheckIconSprites;

    bool isReconnecting = false;
};

/// "LanguagePopUp": Korean or English, which takes effect by restarting the game.
class LanguagePopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void SetKorean();
    void SetEnglish();

protected:
    void OnStart() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    void Choose(ELanguageType language);

    Ref<CustomButton> koreanBtn;
    Ref<CustomButton> englishBtn;
};

}  // namespace duelgate
