#include "game/ui/match/InGameUI_UserInfo.h"

#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_UserInfo);

void InGameUI_UserInfo::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("nicknameTxt", nicknameTxt);
}

void InGameUI_UserInfo::OnWake() {
    animator = FindComponent<Animator>();
}

void InGameUI_UserInfo::SetNickname(std::string nickname) {
    // A player chose it: it is shown as written.
    nicknameTxt->SetLiteralText(std::move(nickname));
}

}  // namespace duelgate
