#pragma once

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

/// Tells that a newer version must be installed: its button opens the store's page, and closing it quits.
// PENDING: all but the declaration that the start-up updater opens.
class UpdatePopUpUI : public PopUpUI {
protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
};

}  // namespace duelgate
