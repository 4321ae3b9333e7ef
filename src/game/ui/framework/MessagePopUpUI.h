#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/PopUpButtons.h"
#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

/// Asks for a yes or a no. Call `SetOptions` if need be, then `SetLabels`, `SetActions` and `Open`; closing forgets all
/// of it.
class MessagePopUpUI : public PopUpUI, public IForwardCanvasKey {
public:
    using Action = std::function<void()>;

    void Describe(Fields& fields) override;

    void SetOptions(bool newRegistReturnAction, bool usePopUpCloseBtn);
    void SetLabels(std::string title, std::string message);
    void SetLabels(std::string title, std::string message, std::string yesLabel, std::string noLabel);

    /// Each may be empty. The pop-up closes after a button's action; `onClose` runs however it closes.
    void SetActions(Action onClickYes, Action onClickNo = {}, Action onClose = {});

    void Open() override;
    void Close() override;

    void DoYes() { yesBtn->OnClickEvent.Raise(); }
    void DoNo() { noBtn->OnClickEvent.Raise(); }

    Ref<CustomButton> YesBtn() const { return yesBtn; }
    Ref<CustomButton> NoBtn() const { return noBtn; }
    Ref<PopUpUI_CloseButton> PopUpCloseBtn() const { return popupCloseBtn; }

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Ref<CustomButton> yesBtn;
    Ref<Label> yesBtnLabel;
    Ref<CustomButton> noBtn;
    Ref<Label> noBtnLabel;
    Ref<Label> titleTxt;
    Ref<Label> messageTxt;
    Ref<PopUpUI_CloseButton> popupCloseBtn;
    Action onCloseEvent;
};

}  // namespace duelgate
