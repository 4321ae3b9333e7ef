#pragma once

#include <string>

#include "game/ui/framework/UIBase.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class CustomButton;
class Label;
class TextField;

/// On the old device: asks the backend for a code that moves the account to another device, and shows it for the two
/// minutes that it is valid. A new code can be asked for only when none shows.
class RequestPinCodePopupUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

    // For the reply handler, which finds the pop-up registered as "RequestPinCodePopupUI".
    void SetData(std::string newPinNum);
    void RequestPinCodeResult(bool confirmed) { isConfirmed = confirmed; }

    void RequestPinCode();
    void StartTimeCountDown();
    void StopTimeCountDown();
    void UpdateUI();
    /// Back to no code.
    void Init();

    const std::string& PinNum() const { return pinNum; }
    DateTime ExpiredTime() const { return expiredTime; }

protected:
    void OnWake() override;

private:
    Routine TimeCountDown();
    void ShowRemainingTime(DateTime now);

    Ref<Label> pinNoText;
    Ref<Label> remainTimeText;
    Ref<CustomButton> requestPinNumBtn;
    std::string pinNum;
    DateTime expiredTime;
    RoutineHandle cor_TimeCountDown;
    bool isConfirmed = false;
};

/// On the new device: sends a code of the old one, to move that account here.
class PinCodeSubmitPopupUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void RequestPinCodeSubmit();

protected:
    void OnWake() override;

private:
    void AskToSubmit();

    Ref<TextField> inputfield;
    Ref<CustomButton> submitBtn;
};

}  // namespace duelgate
