/*
 * Joins a `TextEditor` to the keyboard, the input method and a label. Input events change the
 * editor or the composition, then `Publish` copies the editor's characters to `text`, redraws the
 * label and raises `onChanged` if they differ. Text still being composed stays out of the editor
 * and is only drawn at the caret until `FinishComposition` or typed text settles it. The caret and
 * highlight exist only while the field has focus, and are placed after layout, when the label can
 * be measured.
 */
#include "platform/ui/TextField.h"

#include <cmath>
#include <utility>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/text/Utf8.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr char32_t kMaskCharacter = U'*';
constexpr float kCaretUnits = 4;
// One full blink, on and off.
constexpr double kBlinkSeconds = 1;
constexpr float kHighlightAlpha = 0.3f;

// The mark is a child of the label, so it uses the label's coordinates and slides along with it.
Ref<Image> AddMark(std::string name, const Label& label, float alpha) {
    const Ref<Object> object = Object::Create(std::move(name), label.GetObject());
    object->FindOrAddComponent<UiRect>();
    const Ref<Image> image = object->AddComponent<Image>();
    image->SetColor(label.GetColor().WithAlpha(alpha));
    return image;
}

/// `area` is in the space of the mark's parent.
void PlaceMark(const Image& mark, const Rect& area) {
    mark.GetRect()->SetSize(area.Size());
    mark.GetObject()->SetLocalPosition(Vec3(area.Center(), 0));
}

void RemoveMark(Ref<Image> mark) {
    if (mark) mark->GetObject()->DestroyNow();
}

}  // namespace

REGISTER_COMPONENT(TextField);

void TextField::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Required("label", label);
    fields.Optional("placeholder", placeholder);
    fields.Optional("text", text);
    fields.Optional("limit", editor.limit);
    fields.Optional("content", editor.content);
    fields.Optional("masked", isMasked);
    fields.Optional("next", next);
    fields.Optional("keepsFocusOnEnter", keepsFocusOnEnter);
    fields.Optional("onChanged", onChanged);
    fields.Optional("onSubmit", onSubmit);
    fields.Optional("onEndEdit", onEndEdit);
}

void TextField::OnLoaded() {
    Control::OnLoaded();
    // Loaded text passes the same filter as typed text: "12a" in a field for digits becomes "12".
    // No `onChanged` is raised.
    editor.Insert(text);
    text = Utf8::Encode(editor.Characters());
}

void TextField::SetText(std::string_view newText) {
    // An open composition is thrown away, and the label must then be redrawn even if the new text
    // equals the old.
    if (!std::exchange(composition, {}).empty()) {
        Input::ResetComposition();
    } else if (newText == text) {
        return;
    }
    editor.SelectAll();
    // `Insert` leaves the selection alone when it accepts nothing, so without this an empty text
    // would not clear the field.
    editor.Erase();
    editor.Insert(newText);
    Publish();
}

void TextField::SetLimit(int characters) {
    editor.limit = characters;
    // Shortening goes through `SetText`, so listeners hear of it.
    if (characters > 0 && editor.Length() > characters) SetText(Utf8::Substring(text, 0, characters));
}

void TextField::TakeFocus() {
    if (IsInteractable()) Focus::Give(this);
}

void TextField::DropFocus() {
    if (HasFocus()) Focus::Clear();
}

void TextField::OnDisable() {
    Control::OnDisable();
    DropFocus();
}

void TextField::ShowState() {
    Control::ShowState();
    // A field that stops being interactable while it is edited gives up the focus.
    if (HasFocus() && !IsInteractable()) DropFocus();
}

void TextField::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    // Read before anything below changes the label. The index counts composed characters as shown,
    // and it still fits once `FinishComposition` has put them into the editor at the same place.
    const int index = label->IndexAt(Canvas::ScreenToLocal(label->GetObject(), event.position));
    TakeFocus();
    if (!HasFocus()) return;
    FinishComposition();
    editor.MoveCaret(index, false);
    Publish();
}

void TextField::OnFocusGained() {
    highlight = AddMark("Highlight", *label, kHighlightAlpha);
    caret = AddMark("Caret", *label, 1);
    editor.MoveCaret(editor.Length(), false);
    Publish();
}

void TextField::OnFocusLost() {
    RemoveMark(caret);
    RemoveMark(highlight);
    Input::SetTextArea(std::nullopt);
    SlideLabel(0);
    // Leaving the field keeps what was being composed, and `onEndEdit` then carries the final
    // text.
    FinishComposition();
    Publish();
    onEndEdit.Raise(std::string(text));
}

void TextField::OnInputEvent(const InputEvent& event) {
    if (const auto* typed = std::get_if<TextTyped>(&event)) {
        // Typed text takes the place of the composition, which would otherwise be drawn beside it.
        composition.clear();
        editor.Insert(typed->text);
    } else if (const auto* composed = std::get_if<TextComposed>(&event)) {
        composition = composed->text;
        // Composing replaces the selection as typing does, but only if some of it would be
        // accepted.
        if (!editor.Accepted(composition).empty()) editor.Erase();
    } else if (const auto* change = std::get_if<KeyChanged>(&event); change && change->isDown) {
        PressKey(*change);
    } else {
        // Other events, such as a key going up, do not restart the caret's blink.
        return;
    }
    Publish();
}

void TextField::PressKey(const KeyChanged& press) {
    // These three work even during a composition; submitting or losing focus settles it.
    if (press.key == Key::Enter) return Submit();
    if (press.key == Key::Escape) return DropFocus();
    if (press.key == Key::Tab && next) return next->TakeFocus();

    // The other keys are the input method's while it composes.
    if (!composition.empty()) return;
    // An arrow without shift closes the selection at its own side: with 2 to 5 selected, left goes
    // to 2 and right to 5.
    const bool leavesSelection = editor.HasSelection() && !press.withShift;
    switch (press.key) {
        case Key::Backspace: editor.Erase(-1); break;
        case Key::Delete: editor.Erase(1); break;
        case Key::Left:
            editor.MoveCaret(leavesSelection ? editor.SelectionStart() : editor.Caret() - 1, press.withShift);
            break;
        case Key::Right:
            editor.MoveCaret(leavesSelection ? editor.SelectionEnd() : editor.Caret() + 1, press.withShift);
            break;
        case Key::Home: editor.MoveCaret(0, press.withShift); break;
        case Key::End: editor.MoveCaret(editor.Length(), press.withShift); break;
        default:
            if (press.withControl) UseClipboard(press.key);
    }
}

void TextField::UseClipboard(Key key) {
    if (key == Key::A) editor.SelectAll();
    if (key == Key::V) editor.Insert(Input::Clipboard());
    // Masked text can be neither copied nor cut, so a cut there erases nothing either.
    if ((key == Key::C || key == Key::X) && editor.HasSelection() && !isMasked) {
        Input::SetClipboard(Utf8::Encode(editor.Selection()));
        if (key == Key::X) editor.Erase();
    }
}

void TextField::Submit() {
    // A held Enter submits once.
    if (!Input::WasPressed(Key::Enter)) return;
    // Settled first, so that listeners get the composed characters too.
    FinishComposition();
    Publish();
    onSubmit.Raise(std::string(text));
    if (keepsFocusOnEnter && HasFocus()) {
        // Raised here because no focus is lost; in the other case `OnFocusLost` raises it.
        onEndEdit.Raise(std::string(text));
    } else {
        DropFocus();
    }
}

void TextField::FinishComposition() {
    if (composition.empty()) return;
    // Emptied as it is inserted, so that it is not drawn a second time.
    editor.Insert(std::exchange(composition, {}));
    Input::ResetComposition();
}

void TextField::Publish() {
    const std::string edited = Utf8::Encode(editor.Characters());
    const bool isNew = std::exchange(text, edited) != edited;
    // Every edit or caret move restarts the blink, so the caret is visible while the player types.
    lastEditTime = Clock::RealNow();
    Show();
    // Raised last and from a local copy, as a listener may change the text again.
    if (isNew) onChanged.Raise(edited);
}

void TextField::Show() {
    // A listener may have destroyed the field.
    if (!label) return;
    std::u32string shown = editor.Characters();
    shown.insert(editor.Caret(), editor.Accepted(composition));
    // One mask character for each real one, so caret indices still match the label.
    if (isMasked) shown.assign(shown.size(), kMaskCharacter);
    label->SetWraps(false);
    label->SetLiteralText(Utf8::Encode(shown));
    if (placeholder) placeholder->SetActive(shown.empty());
}

void TextField::OnAfterLayout() {
    if (!HasFocus()) return;
    // Checked again here, before the marks are placed.
    if (!IsInteractable()) return DropFocus();
    ShowCaret();
    Input::SetTextArea(Canvas::ScreenBounds(GetObject()));
}

void TextField::ShowCaret() {
    const int composedLength = static_cast<int>(editor.Accepted(composition).size());
    // The caret stands after the composed text: at index 3 with 2 characters composed, it is drawn
    // at 5.
    Rect place = label->CaretAt(editor.Caret() + composedLength);
    place.max.x += kCaretUnits;
    PlaceMark(*caret, place);
    caret->SetActive(std::fmod(Clock::RealNow() - lastEditTime, kBlinkSeconds) < kBlinkSeconds / 2);

    // What is being composed is marked like a selection.
    const Rect marked{label->CaretAt(editor.SelectionStart()).min,
                      label->CaretAt(editor.SelectionEnd() + composedLength).max};
    PlaceMark(*highlight, marked);
    highlight->SetActive(!marked.IsEmpty());

    // Slide no further than the text reaches, and then as little as brings the caret into view.
    const Rect window = label->GetRect()->Bounds();
    const float textStart = label->CaretAt(0).min.x;
    const float textEnd = label->CaretAt(editor.Length() + composedLength).min.x + kCaretUnits;
    // The window and the text are both in the label's own space, which the slide does not change.
    // With a window from 0 to 100 and text to 150, the slide may lie between -50 and 0; text that
    // fits allows only 0. Deleting text so pulls the rest back into view.
    const float filling =
        Clamp(slide, std::min(window.max.x - textEnd, 0.0f), std::max(window.min.x - textStart, 0.0f));
    // In that window, a caret from 120 to 124 needs a slide of -24 or less, so a slide of 0
    // becomes -24 and one of -30 stays.
    SlideLabel(Clamp(filling, window.min.x - place.min.x, window.max.x - place.max.x));
}

void TextField::SlideLabel(float units) {
    if (!label || units == slide) return;
    UiRect& rect = *label->GetRect();
    // Moves by the difference only, so a slide of 0 brings the label back to where it was laid
    // out.
    rect.SetAnchoredPosition(rect.AnchoredPosition() + Vec2(units - std::exchange(slide, units), 0));
}

}  // namespace duelgate
