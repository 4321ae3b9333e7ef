#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Label;

/// Asks before the player gives up the match.
class InGameUI_GameMenu : public UIBase {
public:
    void Describe(Fields& fields) override;

    void ClickSurrenderBtn();
    void ClickCloseBtn();
    /// Sends the surrender through the own side's player object and hides the panel.
    void ClickSurrenderDesicionBtn();

protected:
    void OnStart() override;

private:
    Ref<Label> surrenderPanelTitle;
    Ref<Label> surrenderPanelContents;
    Ref<Label> surrenderDesicionBtnContents;
    Ref<Label> surrenderCancelBtnContents;
};

}  // namespace duelgate
