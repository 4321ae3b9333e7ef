#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Label;

/// A notice with one button, which the back key does not close. Call `SetData` before every `Open`.
class InteractionPopUpUI_2 : public UIBase, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;

    /// It closes after `onClick`, which may be empty.
    void SetData(std::string title, std::string message, std::string btnLabel, std::function<void()> onClick);
    void Open() override;

protected:
    void OnDisable() override { btn->OnClickEvent.RemoveAll(); }

private:
    Ref<CustomButton> btn;
    Ref<Label> titleTxt;
    Ref<Label> messageTxt;
    Ref<Label> btnTxt;
};

}  // namespace duelgate
