/*
 * Moves an account between devices with a short-lived code. On the old device, RequestPinCode
 * queues a request, the reply handler fills in the code through SetData and RequestPinCodeResult,
 * and the next queued step shows it and restarts the countdown. The countdown compares expiredTime
 * with the clock and clears the code when time is up, which lets the button ask again. On the new
 * device, a confirmation comes before the entered code is sent.
 */
#include "game/app/PinCodePopUps.h"

#include <cmath>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Text.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate {
namespace {

constexpr double kPinValidSeconds = 120;
constexpr float kCountDownStepSeconds = 0.5f;

// Empty when the time text does not parse. A countdown tick then draws nothing and tries again at
// the next step.
std::optional<DateTime> ClockNow() {
    return DateTime::TryParseExact(TimeManager::Today(), DateTime::kIsoFormat);
}

}  // namespace

void RequestPinCodePopupUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("pinNoText", pinNoText);
    fields.Optional("remainTimeText", remainTimeText);
    fields.Required("requestPinNumBtn", requestPinNumBtn);
}

void RequestPinCodePopupUI::OnWake() {
    requestPinNumBtn->OnClickEvent.Add(this, [this] {
        // The check for a code that still shows is made here and not in RequestPinCode, so another
        // caller has to make it itself.
        if (pinNum.empty()) RequestPinCode();
    });
}

void RequestPinCodePopupUI::Open() {
    SetActive(true);
    // Close keeps the code and expiredTime, so the countdown picks up where the clock is: reopened
    // 30 s after the code came, it shows 90 s left.
    StartTimeCountDown();
}

void RequestPinCodePopupUI::Close() {
    StopTimeCountDown();
    SetActive(false);
}

void RequestPinCodePopupUI::StartTimeCountDown() {
    // Stopping the old routine first keeps a single countdown running, however often this is
    // called.
    StopTimeCountDown();
    cor_TimeCountDown = StartRoutine(TimeCountDown());
}

void RequestPinCodePopupUI::StopTimeCountDown() {
    cor_TimeCountDown.Stop();
    cor_TimeCountDown = {};
}

void RequestPinCodePopupUI::RequestPinCode() {
    if (NetworkManager::IsRequesting()) return;
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub] {
        OpenRequestWait();
        // Registered before the request goes out, so that the reply handler can find this pop-up
        // by name.
        hub->AddObjForRequestProcessing("RequestPinCodePopupUI", Ref<RequestPinCodePopupUI>(this));
        hub->CommonRequester()->RequestGenerateCode(UserInfo::Instance().Id, true);
    }));
    hub->EnqueueNA(WhileAlive(this, [this] {
        // This step depends on what the reply handler has set. Without a confirmation the labels
        // stay as they are, but the wait display still closes.
        if (isConfirmed) {
            Log::Info("RequestPinCodePopupUI : the code {0} arrived.", pinNum.empty() ? "has not" : "has");
            UpdateUI();
            StartTimeCountDown();
            // Reset so that a later request which fails is not taken for confirmed.
            isConfirmed = false;
        }
        CloseRequestWait();
    }));
    hub->InvokeNA();
}

void RequestPinCodePopupUI::SetData(std::string newPinNum) {
    pinNum = std::move(newPinNum);
    // The two minutes count from the moment the code is handed over here: one set at 12:00:00 runs
    // out at 12:02:00.
    if (const auto now = ClockNow()) expiredTime = now->AddSeconds(kPinValidSeconds);
}

void RequestPinCodePopupUI::UpdateUI() {
    if (pinNoText) pinNoText->SetText(pinNum);
}

void RequestPinCodePopupUI::Init() {
    if (pinNoText) pinNoText->SetText("-");
    pinNum.clear();
    if (remainTimeText) remainTimeText->SetText("");
}

Routine RequestPinCodePopupUI::TimeCountDown() {
    for (;;) {
        if (const auto now = ClockNow()) ShowRemainingTime(*now);
        co_await Seconds(kCountDownStepSeconds);
    }
}

void RequestPinCodePopupUI::ShowRemainingTime(DateTime now) {
    const TimeSpan remaining = expiredTime - now;
    const double seconds = remaining.TotalSeconds();
    Log::Info("RequestPinCodePopupUI : {0} s left.", seconds);
    // Init empties pinNum, which makes the request button work again. The routine goes on ticking
    // until it is stopped or restarted.
    if (seconds <= 0) return Init();
    if (!remainTimeText) return;
    // Rounded down and not padded: 65.5 s left gives 65, so "[data1]" becomes 1 and "[data2]"
    // becomes 5.
    const int whole = static_cast<int>(std::floor(seconds));
    std::string text = UIText("00408");
    text = Text::Replace(text, "[data1]", std::to_string(whole / 60));
    text = Text::Replace(text, "[data2]", std::to_string(whole % 60));
    remainTimeText->SetText(std::move(text));
}

void PinCodeSubmitPopupUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("inputfield", inputfield);
    fields.Required("submitBtn", submitBtn);
}

void PinCodeSubmitPopupUI::OnWake() {
    submitBtn->OnClickEvent.Add(this, &PinCodeSubmitPopupUI::AskToSubmit);
}

void PinCodeSubmitPopupUI::AskToSubmit() {
    const auto popUp = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!popUp) return;
    popUp->SetLabels(UIText("00020"), UIText("00354"));
    // The request is sent only from the message pop-up's action, not from the submit button
    // itself.
    popUp->SetActions(WhileAlive(this, [this] { RequestPinCodeSubmit(); }));
    popUp->Open();
}

void PinCodeSubmitPopupUI::RequestPinCodeSubmit() {
    // Read when the player confirms, so the text in the field at that moment is what counts; an
    // empty one sends nothing.
    const std::string code = inputfield->Text();
    if (code.empty()) return;
    const char* socialType = UserInfo::Instance().accountType == EAccountType::GooglePlay ? "GooglePlay" : "";
    NetworkManager::Instance()->LoginRequester()->RequestPlatformSwitch(UserInfo::Instance().Id, code, socialType);
}

REGISTER_COMPONENT(RequestPinCodePopupUI);
REGISTER_COMPONENT(PinCodeSubmitPopupUI);

}  // namespace duelgate
