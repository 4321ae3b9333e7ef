#pragma once

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class CustomButton;
class ScrollView;

/// The consent to push notifications, with one button that closes it; `IsApplied` once it has closed.
class PushNotificationTermsPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    bool IsApplied = false;

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override { IsApplied = true; }

private:
    Ref<CustomButton> applyBtn;
    Ref<ScrollView> scrollRect;
};

}  // namespace duelgate
