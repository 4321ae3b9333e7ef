#pragma once

#include <string>

#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Image;
class Label;

/// Blocks touches while a request runs, unseen. If that takes long it says so, and then offers a restart.
class WaitForRequestDataUI : public UIBase, public IForwardCanvasKey, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;
    void OnPointerClick(const PointerEvent&) override {}

    /// Whether it has come to show its text.
    bool isOnUI = false;

protected:
    void OnWake() override;

private:
    Routine CountDots();
    void ShowText();
    Routine OfferRestart();

    float onTxtUIDelay = 12;
    float onReconBtnDelay = 14;
    Ref<Image> background;
    Ref<Object> txtObj;
    Ref<CustomButton> reconnectBtn;
    Ref<Label> message;
    std::string originMessage;
};

}  // namespace duelgate
