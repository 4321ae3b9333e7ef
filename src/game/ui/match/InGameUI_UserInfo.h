/*
 * Writes a side's nickname as literal text to a label that the fields must supply; the animator is
 * looked up on waking.
 */
#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"

namespace duelgate {

class Animator;
class Label;

/// The nickname of one side.
class InGameUI_UserInfo : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetNickname(std::string nickname);

    Ref<Animator> animator;

protected:
    void OnWake() override;

private:
    Ref<Label> nicknameTxt;
};

}  // namespace duelgate
