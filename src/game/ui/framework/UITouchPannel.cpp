/*
 * Counts a lock down frame by frame; while time is left a request to close is ignored, and
 * afterwards a touch closes the panel and runs the callback. Without SetData there is no lock.
 */
#include "game/ui/framework/UITouchPannel.h"

#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kFadeInSeconds = 1;

}  // namespace

REGISTER_COMPONENT(UITouchPannel);

void UITouchPannel::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("message", message);
}

void UITouchPannel::SetData(float newLockTime, std::function<void()> newOnClose) {
    lockTime = timer = newLockTime;
    onClose = std::move(newOnClose);
}

void UITouchPannel::Open() {
    // Close drops the click handlers, so each opening subscribes anew; the check keeps a repeated
    // Open from subscribing twice.
    if (!targetBtn()->OnClickEvent.Has(this, &UITouchPannel::Close))
        targetBtn()->OnClickEvent.Add(this, &UITouchPannel::Close);
    message->SetAlpha(0);
    UIBase::Open();
}

void UITouchPannel::Close() {
    if (timer > 0) return;
    targetBtn()->OnClickEvent.RemoveAll();
    UIBase::Close();
    // Calls a copy, so that a callback may itself call SetData without destroying the function
    // that is running.
    if (const auto callback = onClose) callback();
}

void UITouchPannel::OnFrame() {
    if (timer <= 0) return;
    timer -= Clock::Delta();
    message->SetAlpha(timer > kFadeInSeconds ? 0 : timer > 0 ? 1 - timer / lockTime : 1);
}

}  // namespace duelgate
