#pragma once

#include <string>

#include "platform/routine/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/Focus.h"
#include "platform/ui/TextEditor.h"

namespace duelgate {

class Image;
class Label;

/// A line of text that the player edits. Its label fills a parent with a mask, in which it slides to keep the caret in
/// view, and shows the text literally. Enter, Escape and a press elsewhere end the editing and keep the text.
///
/// Fields: those of `Control`, `label`, `placeholder` (an object that is shown while it is empty), `text`, `limit` (in
/// characters), `content`, `masked`, `next` (the field that Tab goes to; leave it out where the screen handles Tab),
/// `keepsFocusOnEnter`, `onChanged`, `onSubmit`, `onEndEdit`.
class TextField : public Control, public FocusHandler {
public:
    void Describe(Fields& fields) override;

    /// Without what the input method is still composing, which joins it when the editing ends.
    const std::string& Text() const { return text; }

    /// Keeps to the limit and the kind of content.
    void SetText(std::string_view newText);

    int Limit() const { return editor.limit; }
    void SetLimit(int characters);

    bool HasFocus() const { return Focus::Holder() == this; }
    void TakeFocus();
    void DropFocus();

    Ref<Label> GetLabel() const { return label; }

    void OnPointerDown(const PointerEvent& event) override;

    /// Whoever changed the text.
    Event<void(const std::string&)> onChanged;

    /// On Enter, before `onEndEdit`.
    Event<void(const std::string&)> onSubmit;

    /// On Enter, and whenever the focus goes.
    Event<void(const std::string&)> onEndEdit;

protected:
    void OnLoaded() override;
    void OnWake() override { Show(); }
    void OnDisable() override;
    void OnAfterLayout() override;
    void ShowState() override;

private:
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnInputEvent(const InputEvent& event) override;

    void PressKey(const KeyChanged& press);
    void UseClipboard(Key key);
    void Submit();
    void FinishComposition();

    /// Shows the editor's state, and tells the listeners if its text is new.
    void Publish();
    void Show();
    void ShowCaret();
    void SlideLabel(float units);

    Ref<Label> label;
    Ref<Object> placeholder;
    Ref<TextField> next;
    std::string text;
    bool isMasked = false;
    bool keepsFocusOnEnter = false;

    TextEditor editor;
    std::string composition;
    float slide = 0;
    double lastEditTime = 0;

    // These exist while it has the focus.
    Ref<Image> caret;
    Ref<Image> highlight;
};

}  // namespace duelgate
