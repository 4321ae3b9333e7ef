#pragma once

#include <string>
#include <string_view>

#include "game/ui/framework/UIManager_ForwardCanvas.h"

namespace duelgate {

class BattleIntroUI;
class CardInfoPopUpUI;
class InteractionPopUpUI_2;
class LoadingUI;
class MessagePopUpUI;
class TooltipUI;
class UITouchPannel;
class WaitForRequestDataUI;
class XmlNoticePopUpUI;

/// The way to the common overlays. A getter brings its overlay to the front and does not open it. Without an overlay
/// canvas, getters answer empty and the rest do nothing.
class ForwardCanvasHelper {
public:
    using Manager = Ref<UIManager_ForwardCanvas>;

    // Toasts. A later one takes the place of one that still shows.
    static void ShowMessageByTextNo(std::string_view textNo, float duration = 1) {
        ShowMessageByTextNo(Find(), textNo, duration);
    }
    static void ShowMessageByTextNo(Manager manager, std::string_view textNo, float duration);
    static void ShowMessageByString(std::string message, float duration = 1) {
        ShowMessageByString(Find(), std::move(message), duration);
    }
    static void ShowMessageByString(Manager manager, std::string message, float duration);

    static Ref<LoadingUI> GetLoadingUI(Manager manager = Find());
    /// The match intro screen, built on first use.
    static Ref<BattleIntroUI> GetBattleIntroUI();
    static Ref<WaitForRequestDataUI> GetNetworkDelayUI(Manager manager = Find());
    static Ref<MessagePopUpUI> GetMessagePopUpUI();
    static Ref<InteractionPopUpUI_2> GetGenericInteractionPopUpUI();
    static Ref<UITouchPannel> GetUITouchPannel();
    static Ref<TooltipUI> GetTooltipUI();
    /// The card information pop-up of the overlay, built from "CardInfoPopUp" on first use.
    static Ref<CardInfoPopUpUI> GetCardInfoUI();
    /// A card in detail, as anyone has it at that level.
    static void ShowCardInfo(const std::string& cardKey, int level);

    /// The one-button pop-up, filled in as the notice that the game must restart.
    static Ref<InteractionPopUpUI_2> GetAppRestartPopUpUI();
    static void OpenAppRestartPopUpUI();

    /// The notice that blocks the game until its end time, whose button quits.
    static Ref<XmlNoticePopUpUI> GetXmlNoticePopUpUI(Manager manager = Find());
    static void OpenXmlNoticePopUpUI(std::string title, std::string content, std::string startTime,
                                     std::string endTime);

private:
    static Manager Find() { return UIManagerBase::GetManager<UIManager_ForwardCanvas>(); }
};

/// Shows, or hides, the overlay that covers the screen while a request to the backend is out; nothing without an
/// overlay canvas.
void OpenRequestWait();
void CloseRequestWait();

}  // namespace duelgate
