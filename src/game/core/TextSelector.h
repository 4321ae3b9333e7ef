#pragma once

#include <string>

#include "game/core/UITextManager.h"
#include "platform/ui/Label.h"

namespace duelgate {

/// Puts the text of a number on the `Label` of its object when it wakes, and again after a change of language. Once
/// other code has written to the label, the label is left to that code.
class TextSelector : public Component {
public:
    void Describe(Fields& fields) override;

    void SetText(std::string newText);

    /// Empty leaves the label as it is.
    std::string textNo;
    EUITextType textType = EUITextType::Common;

protected:
    void OnWake() override;
    void Verify() const override;
};

/// A label that does the same for itself, with a common text.
class TextSelectorEx : public Label {
public:
    void Describe(Fields& fields) override;

    std::string textNo;

protected:
    void OnWake() override;
};

}  // namespace duelgate
