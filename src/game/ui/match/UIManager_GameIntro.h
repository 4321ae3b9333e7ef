#pragma once

#include "game/ui/framework/UIManagerBase.h"

namespace duelgate {

class Image;
class Label;

/// Two players' pictures and nicknames; nothing beyond its base.
class UIManager_GameIntro : public UIManagerBase {
public:
    void Describe(Fields& fields) override;

private:
    Ref<Image> myCharacter;
    Ref<Image> otherCharacter;
    Ref<Label> myUserNickname;
    Ref<Label> otherUserNickname;
};

}  // namespace duelgate
