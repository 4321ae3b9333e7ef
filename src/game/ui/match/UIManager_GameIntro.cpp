/*
 * Adds two pictures and two nickname labels to the fields of its base, all optional, so a scene
 * may leave out any of them.
 */
#include "game/ui/match/UIManager_GameIntro.h"

#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(UIManager_GameIntro);

void UIManager_GameIntro::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    fields.Optional("myCharacter", myCharacter);
    fields.Optional("otherCharacter", otherCharacter);
    fields.Optional("myUserNickname", myUserNickname);
    fields.Optional("otherUserNickname", otherUserNickname);
}

}  // namespace duelgate
