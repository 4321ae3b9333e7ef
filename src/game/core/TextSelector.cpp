#include "game/core/TextSelector.h"

#include <stdexcept>

#include "platform/object/Fields.h"

namespace duelgate {
namespace {

void ShowText(Label& label, const std::string& textNo, EUITextType type) {
    const Ref<UITextManager> texts = UITextManager::Instance();
    if (textNo.empty() || !texts) return;

    label.SetText(texts->GetText(textNo, type));
    texts->onReloaded.Add(&label, [&label, textNo, type, shown = label.Text()]() mutable {
        if (label.Text() != shown) return;
        shown = UIText(textNo, type);
        label.SetText(shown);
    });
}

}  // namespace

REGISTER_COMPONENT(TextSelector);
REGISTER_COMPONENT(TextSelectorEx);

void TextSelector::Describe(Fields& fields) {
    fields.Optional("textNo", textNo);
    fields.Optional("textType", textType);
}

void TextSelector::SetText(std::string newText) {
    FindComponent<Label>()->SetText(std::move(newText));
}

void TextSelector::OnWake() {
    ShowText(*FindComponent<Label>(), textNo, textType);
}

void TextSelector::Verify() const {
    if (!FindComponent<Label>()) throw std::runtime_error("expected a Label beside the TextSelector");
}

void TextSelectorEx::Describe(Fields& fields) {
    Label::Describe(fields);
    fields.Optional("textNo", textNo);
}

void TextSelectorEx::OnWake() {
    Label::OnWake();
    ShowText(*this, textNo, EUITextType::Common);
}

}  // namespace duelgate
