#pragma once

#include "platform/object/Component.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Canvas;
class ScrollView;
class TextField;

/// Moves a scroll view's content above the soft keyboard while a field has the focus, and holds it still meanwhile.
class KeyboardScoller : public Component {
public:
    NAMED_MEMBER_ENUM(EKeyboardState, OPEN, OPEN_DONE, CLOSE);

    void Describe(Fields& fields) override;

    void InitializedKeyboard();
    void ScrollContent();
    void ScrollBack();
    void CloseKeyboard();

protected:
    void OnEnable() override { m_updateKeyboardHeight = StartRoutine(UpdateKeyboardHeight()); }
    void OnDisable() override;

private:
    Routine UpdateKeyboardHeight();

    Ref<ScrollView> m_scrollRect;
    Ref<TextField> m_inputField;
    Ref<Canvas> m_targetCanvas;
    Vec2 m_lastContentPos{0};
    EKeyboardState m_keyboardState = EKeyboardState::CLOSE;
    RoutineHandle m_updateKeyboardHeight;
    float m_currKeyboardHeightRatio = 0;
};

}  // namespace duelgate
