#pragma once

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

// PENDING: the nickname entry, its check and its registration.

/// The overlay "EditUserNicknamePopUp", where a new player chooses a nickname. Only a registration closes it.
class EditUserNicknamePopUpUI : public PopUpUI, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void CheckNickname();
    void RegistUserNickNameAndClose();
    /// The backend's answer to the check: whether the name is free.
    void CheckOverlapResult(bool free);

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
};

}  // namespace duelgate
