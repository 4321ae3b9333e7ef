/*
 * Runs a routine, while enabled, that follows the focus of one text field and shifts the scroll
 * content to match. A focus moves the state from CLOSE to OPEN and, after a delay, to OPEN_DONE,
 * when the content is raised. Losing the focus lowers it and returns the state to CLOSE. Disabling
 * stops the routine before it resets the state they share.
 */
#include "game/ui/framework/KeyboardScoller.h"

#include "game/ui/framework/UIHelper.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace duelgate {
namespace {

// How long the keyboard takes to come, to begin to go, and to be gone.
constexpr float kOpenSeconds = 0.45f;
constexpr float kScrollBackSeconds = 0.2f;
constexpr float kCloseSeconds = 0.3f;

}  // namespace

REGISTER_COMPONENT(KeyboardScoller);

void KeyboardScoller::Describe(Fields& fields) {
    fields.Required("m_scrollRect", m_scrollRect);
    fields.Optional("m_inputField", m_inputField);
    fields.Optional("m_targetCanvas", m_targetCanvas);
}

void KeyboardScoller::OnDisable() {
    m_updateKeyboardHeight.Stop();
    InitializedKeyboard();
}

void KeyboardScoller::InitializedKeyboard() {
    m_lastContentPos = Vec2(0);
    CloseKeyboard();
}

Routine KeyboardScoller::UpdateKeyboardHeight() {
    // Without an input field the routine ends at once.
    for (float timer = kOpenSeconds; m_inputField;) {
        co_await EndOfFrame();
        if (m_inputField->HasFocus()) {
            if (m_keyboardState == EKeyboardState::CLOSE) m_keyboardState = EKeyboardState::OPEN;
            if (timer > 0) {
                timer -= Clock::RealDelta();
            } else if (std::exchange(m_keyboardState, EKeyboardState::OPEN_DONE) != EKeyboardState::OPEN_DONE) {
                ScrollContent();
            }
        } else if (m_keyboardState != EKeyboardState::CLOSE) {
            // A ratio of 0 means that nothing was raised, as when the focus went before the delay
            // was over, so there is nothing to wait for.
            if (m_currKeyboardHeightRatio != 0) {
                co_await Seconds(kScrollBackSeconds);
                ScrollBack();
                co_await Seconds(kCloseSeconds);
            }
            CloseKeyboard();
            timer = kOpenSeconds;
        }
    }
}

void KeyboardScoller::ScrollContent() {
    if (!m_inputField->HasFocus()) return;
    const Ref<Canvas> canvas = m_targetCanvas ? m_targetCanvas : Canvas::RootOf(GetObject());
    m_lastContentPos = m_scrollRect->Content()->AnchoredPosition();
    m_currKeyboardHeightRatio = UIHelper::GetKeyboardHeightRatio(false);
    m_scrollRect->vertical = false;
    // With a ratio of 0.4 and a canvas 1000 high, the content rises by 400.
    m_scrollRect->Content()->SetAnchoredPosition(m_lastContentPos +
                                                 Vec2(0, m_currKeyboardHeightRatio * canvas->GetRect()->Height()));
}

void KeyboardScoller::ScrollBack() {
    m_scrollRect->Content()->SetAnchoredPosition(m_lastContentPos);
    // Scrolling stays locked until CloseKeyboard, which follows after kCloseSeconds.
    m_scrollRect->vertical = false;
}

void KeyboardScoller::CloseKeyboard() {
    m_currKeyboardHeightRatio = 0;
    m_keyboardState = EKeyboardState::CLOSE;
    if (m_scrollRect) m_scrollRect->vertical = true;
}

}  // namespace duelgate
