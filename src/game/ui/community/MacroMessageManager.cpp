/*
 * Keeps messages in a queue and shows the front one until its time runs out on the frame clock,
 * when the next takes its place or, with none left, the line closes.
 */
#include "game/ui/community/MacroMessageManager.h"

#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(MacroMessageManager);

void MacroMessageManager::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("messageText", messageText);
}

void MacroMessageManager::SendMacroMessage(MacroMessageData data) {
    queued.push_back(std::move(data));
    if (!shown) ShowNext();
}

// Clearing `shown` before the empty check lets the first message sent after the line has closed
// show at once.
void MacroMessageManager::ShowNext() {
    shown.reset();
    if (queued.empty()) return Close();
    shown = std::move(queued.front());
    queued.pop_front();
    remain = kShowSeconds;
    // A message is the caller's words and shows as they stand.
    messageText->SetText(shown->message);
    messageText->SetColor(shown->msgColor);
    Open();
}

void MacroMessageManager::OnFrame() {
    if (!shown) return;
    remain -= Clock::Delta();
    if (remain <= 0) ShowNext();
}

void MacroMessageManager::OnPointerClick(const PointerEvent&) {
    if (shown && shown->macroEvent) shown->macroEvent();
}

}  // namespace duelgate
