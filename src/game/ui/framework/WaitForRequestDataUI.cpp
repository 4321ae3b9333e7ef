/*
 * Runs the stages of a waiting overlay side by side: dots are counted from the start, the dimmed
 * background and text come after one delay, and the restart button after another. Opening starts
 * the stages from the beginning. Closing stops them and restores the hidden look that the next
 * opening relies on.
 */
#include "game/ui/framework/WaitForRequestDataUI.h"

#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/InteractionPopUpUI_2.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr int kMostDots = 3;
constexpr float kSecondsPerDot = 1;
constexpr Color kDimmed = kBlack.WithAlpha(0.3f);

}  // namespace

REGISTER_COMPONENT(WaitForRequestDataUI);

void WaitForRequestDataUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("onTxtUIDelay", onTxtUIDelay);
    fields.Optional("onReconBtnDelay", onReconBtnDelay);
    fields.Required("background", background);
    fields.Required("txtObj", txtObj);
    fields.Required("reconnectBtn", reconnectBtn);
    fields.Required("message", message);
}

void WaitForRequestDataUI::OnWake() {
    originMessage = UIText("00144");
    reconnectBtn->OnClickEvent.Add(&NetworkManager::RestartApp);
    reconnectBtn->OnClickEvent.Add(this, &WaitForRequestDataUI::Close);
}

void WaitForRequestDataUI::Open() {
    UIBase::Open();
    GetObject()->MoveToLast();
    // Without this, opening an overlay that is already open would leave two dot counters writing
    // to the same label.
    StopAllRoutines();
    StartRoutine(CountDots());
    CallAfter(onTxtUIDelay, [this] { ShowText(); });
    StartRoutine(OfferRestart());
}

void WaitForRequestDataUI::Close() {
    StopAllRoutines();
    background->SetColor(kClear);
    txtObj->SetActive(false);
    reconnectBtn->SetActive(false);
    isOnUI = false;
    UIBase::Close();
}

Routine WaitForRequestDataUI::CountDots() {
    // Goes 0, 1, 2, 3 and back to 0, one step a second, also while the text is still hidden. It
    // has no end of its own and runs until the routines are stopped.
    for (int dots = 0;; dots = (dots + 1) % (kMostDots + 1)) {
        message->SetText(originMessage + std::string(dots, '.'));
        co_await Seconds(kSecondsPerDot);
    }
}

void WaitForRequestDataUI::ShowText() {
    background->SetColor(kDimmed);
    txtObj->SetActive(true);
    isOnUI = true;
}

Routine WaitForRequestDataUI::OfferRestart() {
    const Ref<InteractionPopUpUI_2> notice = ForwardCanvasHelper::GetAppRestartPopUpUI();
    const double dueTime = Clock::Now() + onReconBtnDelay;
    // The check comes after the wait, so at least one frame passes before the button appears, even
    // with no delay set.
    do {
        co_await NextFrame();
        // An active restart pop-up ends the wait early, and the button is then not offered. Close
        // also stops this very routine, so nothing may follow it here.
        if (notice && notice->IsActiveInHierarchy()) co_return Close();
    } while (!Clock::HasReached(dueTime));
    reconnectBtn->SetActive(true);
}

}  // namespace duelgate
