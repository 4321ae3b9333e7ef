/*
 * Edits one line as decoded characters, with the selection lying between `anchor` and `caret`.
 * Text from outside is filtered by `Accepted` before `Insert` puts it in place of the selection.
 * Each edit leaves both ends of the selection together, inside the text.
 */
#include "platform/ui/TextEditor.h"

#include "platform/text/Utf8.h"

namespace duelgate {
namespace {

bool Allows(TextContent content, char32_t character) {
    const bool isDigit = character >= '0' && character <= '9';
    const bool isLetter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    switch (content) {
        case TextContent::Digits: return isDigit;
        case TextContent::LettersAndDigits: return isDigit || isLetter;
        case TextContent::Email:
            return isDigit || isLetter || std::u32string_view(U"@._-+").find(character) != std::u32string_view::npos;
        case TextContent::Any: break;
    }
    const bool isControl = character < 0x20 || (character >= 0x7F && character < 0xA0);
    return !isControl && character != Utf8::kReplacement;
}

}  // namespace

void TextEditor::MoveCaret(int index, bool selects) {
    caret = std::clamp(index, 0, Length());
    // While selecting, the anchor stays behind and the selection grows from it.
    if (!selects) anchor = caret;
}

void TextEditor::SelectAll() {
    anchor = 0;
    caret = Length();
}

std::u32string TextEditor::Accepted(std::string_view text) const {
    std::u32string accepted = Utf8::Decode(text);
    std::erase_if(accepted, [this](char32_t character) { return !Allows(content, character); });
    if (limit <= 0) return accepted;
    // The selection is about to go, so it frees room: with a limit of 10, 8 characters and 3 of
    // them selected, 5 more fit.
    const int kept = Length() - (SelectionEnd() - SelectionStart());
    return accepted.substr(0, std::max(limit - kept, 0));
}

void TextEditor::Insert(std::string_view text) {
    const std::u32string accepted = Accepted(text);
    // Text that is refused altogether leaves the selection standing.
    if (accepted.empty()) return;
    Erase();
    characters.insert(caret, accepted);
    MoveCaret(caret + static_cast<int>(accepted.size()), false);
}

void TextEditor::Erase(int direction) {
    // Selects the one neighbour and erases it like any selection. At the end of the text the caret
    // cannot move, so nothing goes.
    if (!HasSelection()) MoveCaret(caret + direction, true);
    characters.erase(SelectionStart(), SelectionEnd() - SelectionStart());
    MoveCaret(SelectionStart(), false);
}

}  // namespace duelgate
