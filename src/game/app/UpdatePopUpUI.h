#pragma once

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

/// Tells the player that this version of the game is too old. Its button opens the store's page of the game, and
/// closing it quits.
class UpdatePopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void OpenURL();

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override;
};

}  // namespace duelgate
