#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Label;

using MacroMessageEvent = std::function<void()>;

/// One message of the line: its text and colour, and what a tap on it does.
struct MacroMessageData {
    MacroMessageEvent macroEvent;
    std::string message;
    Color msgColor = kWhite;
};

/// A line of messages shown one after another, each for a few seconds; a tap runs the shown one's action. Nothing
/// sends it messages.
class MacroMessageManager : public UIBase, public PointerClickHandler {
public:
    static constexpr float kShowSeconds = 3;

    void Describe(Fields& fields) override;

    /// Queues the message; it shows at once when no other does.
    void SendMacroMessage(MacroMessageData data);
    bool IsShowing() const { return shown.has_value(); }
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnFrame() override;

private:
    void ShowNext();

    Ref<Label> messageText;
    std::deque<MacroMessageData> queued;
    std::optional<MacroMessageData> shown;
    float remain = 0;
};

}  // namespace duelgate
