#pragma once

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;

/// The white flags of the two sides, raised when a side gives up.
class InGameUI_SurrenderFlag : public UIBase {
public:
    void Describe(Fields& fields) override;

    void OpenSurrenderFlag(bool isMine);

private:
    Ref<Object> mySurrenderFlag;
    Ref<Animator> mySurrenderFlagAnimator;
    Ref<Object> otherSurrenderFlag;
    Ref<Animator> otherSurrenderFlagAnimator;
};

}  // namespace duelgate
