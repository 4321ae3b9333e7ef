#pragma once

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class PopUpUI_OnOffButton;

/// The lobby's switches of push messages: all, notices and night. The backend keeps them; the options change, and the
/// toggles follow them, only once it has agreed.
class PushPopUpUI : public PopUpUI {
public:
    /// The kinds of push message that the backend switches.
    enum class EPushType { NotiPush = 1, NightPush = 2 };

    void Describe(Fields& fields) override;

    /// Draws the toggles from the options, and the option pop-up's push label.
    void UpdateUI();
    void ChangeOnOffAllAlarm();
    void ChangeOnOffNoticeAlarm();
    void ChangeOnOffNightAlarm();

protected:
    void OnWake() override;
    void OnOpenPopUp() override { UpdateUI(); }
    void OnClosePopUP() override {}

private:
    struct Change {
        EPushType type;
        bool value;
    };

    /// Sends each change as a counted request, then draws the toggles from the options once all are answered.
    void Send(std::vector<Change> changes);

    Ref<PopUpUI_OnOffButton> m_AllAlarmBtn;
    Ref<PopUpUI_OnOffButton> m_NoticeAlarmBtn;
    Ref<PopUpUI_OnOffButton> m_NightAlarmBtn;
};

}  // namespace duelgate
