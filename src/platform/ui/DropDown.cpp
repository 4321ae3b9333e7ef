/*
 * Shows the chosen option in a caption and builds the list of choices anew each time it opens.
 * `Open` raises a shield just below the list, copies the hidden `item` for each option and then
 * shows the list; a tap on a row or on the shield leads to `Close`, which discards both. The
 * shield doubles as the open flag. A tapped row and new options both go through `SetIndex`, which
 * clamps, updates the caption and raises `onChanged`.
 */
#include "platform/ui/DropDown.h"

#include <utility>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerRelay.h"
#include "platform/ui/TouchArea.h"

namespace duelgate {
namespace {

constexpr int kListSortingOrder = 30000;

/// Covers any screen from anywhere on it.
constexpr float kShieldUnits = 100000;

void Discard(Ref<Object> object) {
    if (!object) return;
    object->Destroy();
    object->SetActive(false);
}

}  // namespace

REGISTER_COMPONENT(DropDown);

void DropDown::Describe(Fields& fields) {
    Control::Describe(fields);
    fields.Optional("options", options);
    fields.Optional("index", index);
    fields.Required("caption", caption);
    fields.Required("list", list);
    fields.Required("item", item);
    fields.Optional("onChanged", onChanged);
}

void DropDown::SetOptions(std::vector<std::string> newOptions) {
    if (options == newOptions) return;
    // Open rows carry the texts and numbers of the old options, so they must go before the options
    // change.
    Close();
    options = std::move(newOptions);
    // Fits the old index to the new options: index 4 with three options becomes 2, and `onChanged`
    // is raised.
    SetIndex(index);
}

void DropDown::SetIndex(int newIndex) {
    const int lastOption = static_cast<int>(options.size()) - 1;
    const int before = std::exchange(index, options.empty() ? 0 : Clamp(newIndex, 0, lastOption));
    // The caption is set even if the index stays, since the text behind it may be new.
    caption->SetText(options.empty() ? "" : options[index]);
    if (index != before) onChanged.Raise(index);
}

void DropDown::Open() {
    if (IsOpen() || options.empty() || !IsActiveAndEnabled()) return;
    RaiseShield();
    item->SetActive(false);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        // The item is inactive while it is copied, so each row gets its text and handler before it
        // is shown.
        const Ref<Button> row = MakeCopy(item, item->GetObject()->Parent());
        row->FindInChildren<Label>()->SetText(options[i]);
        row->onClick.Add(this, [this, i] {
            // Closing comes first, so a listener of `onChanged` finds the list closed and may open
            // it again.
            Close();
            SetIndex(i);
        });
        row->SetActive(true);
        rows.push_back(row->GetObject());
    }
    list->FindOrAddComponent<Canvas>()->SetSortingOrder(kListSortingOrder);
    list->SetActive(true);
}

void DropDown::RaiseShield() {
    shield = Object::Create("Shield", GetObject());
    shield->FindOrAddComponent<UiRect>()->SetSize(Vec2(kShieldUnits));
    shield->AddComponent<Canvas>()->SetSortingOrder(kListSortingOrder - 1);
    shield->AddComponent<TouchArea>();
    shield->AddComponent<PointerRelay>()->onClick.Add(this, &DropDown::Close);
}

void DropDown::Close() {
    if (!IsOpen()) return;
    // The member is emptied before the shield is discarded, so a nested `Close` returns at once.
    Discard(std::exchange(shield, nullptr));
    for (const Ref<Object> row : std::exchange(rows, {})) Discard(row);
    if (list) list->SetActive(false);
}

void DropDown::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Open();
}

void DropDown::OnDisable() {
    Control::OnDisable();
    Close();
}

}  // namespace duelgate
