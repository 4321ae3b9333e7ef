#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/text/NamedEnum.h"

namespace duelgate {

/// Which characters a line of text takes. None takes control characters; all but `Any` take only ASCII.
NAMED_ENUM(TextContent, Any, Digits, LettersAndDigits, Email);

/// One line of text with a caret and a selection, counted in characters.
class TextEditor {
public:
    const std::u32string& Characters() const { return characters; }
    int Length() const { return static_cast<int>(characters.size()); }
    int Caret() const { return caret; }

    int SelectionStart() const { return std::min(caret, anchor); }
    int SelectionEnd() const { return std::max(caret, anchor); }
    bool HasSelection() const { return caret != anchor; }
    std::u32string Selection() const { return characters.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

    void MoveCaret(int index, bool selects);
    void SelectAll();

    /// As much of the text as could replace the selection.
    std::u32string Accepted(std::string_view text) const;

    /// Replaces the selection with what is accepted of the text.
    void Insert(std::string_view text);

    /// Erases the selection, or without one a character before (-1) or after (1) the caret; 0 only the selection.
    void Erase(int direction = 0);

    TextContent content = TextContent::Any;

    /// The most characters; 0 is no limit.
    int limit = 0;

private:
    std::u32string characters;
    int caret = 0;
    int anchor = 0;  // The other end of the selection.
};

}  // namespace duelgate
