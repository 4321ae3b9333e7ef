#pragma once

#include <string>

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class ActivatableButton;
class CustomButton;
class Label;
class TextField;

/// The overlay "EditUserNicknamePopUp", where a new player chooses a nickname. Only a registration closes it.
class EditUserNicknamePopUpUI : public PopUpUI, public IForwardCanvasKey {
public:
    /// 2 to 16 letters, digits, Hangul consonants or syllables, with blanks only inside.
    static bool IsValidNickname(std::string_view text);
    /// A Hangul character counts 2 and any other 1; the text ends where 16 is reached, and a Hangul character that
    /// would pass it is dropped with all that follows.
    static std::string CutToWidth(std::string_view text);

    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void CheckNickname();
    void RegistUserNickNameAndClose();
    /// The backend's answer to the check: whether the name is free.
    void CheckOverlapResult(bool free);
    bool OverlapResult() const { return overlapResult; }

protected:
    void OnWake() override;
    void OnOpenPopUp() override;
    void OnClosePopUP() override {}

private:
    void OnEdited(const std::string& text);
    void ShowLine(std::string_view textNo, std::string_view format);
    void SetOkEnabled(bool isEnabled);

    Ref<TextField> nicknameField;
    Ref<Label> checkResultMsgTxt;
    Ref<ActivatableButton> okBtn;
    Ref<CustomButton> checkOverlapBtn;
    bool overlapResult = false;
    bool isCutting = false;
};

}  // namespace duelgate
