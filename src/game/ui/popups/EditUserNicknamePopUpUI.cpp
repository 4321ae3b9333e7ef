#include "game/ui/popups/EditUserNicknamePopUpUI.h"

#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the body of the nickname entry.

REGISTER_COMPONENT(EditUserNicknamePopUpUI);

void EditUserNicknamePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
}
void EditUserNicknamePopUpUI::Open() {
    PopUpUI::Open();
}
void EditUserNicknamePopUpUI::Close() {
    PopUpUI::Close();
}
void EditUserNicknamePopUpUI::CheckNickname() {}
void EditUserNicknamePopUpUI::RegistUserNickNameAndClose() {}
void EditUserNicknamePopUpUI::CheckOverlapResult(bool /*free*/) {}
void EditUserNicknamePopUpUI::OnOpenPopUp() {}
void EditUserNicknamePopUpUI::OnClosePopUP() {}

}  // namespace duelgate
