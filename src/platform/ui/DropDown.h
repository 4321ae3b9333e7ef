#pragma once

#include <string>
#include <vector>

#include "platform/routine/Event.h"
#include "platform/ui/Control.h"

namespace duelgate {

class Button;
class Label;

/// Shows one of its options, and on a tap a list of all of them over everything else. A tap elsewhere closes the list.
///
/// Fields: those of `Control`, `options`, `index`, `caption`, `list` (an inactive object below it), `item` (a button
/// with a label, in a layout inside the list, that is copied for each option), `onChanged`.
class DropDown : public Control, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;

    const std::vector<std::string>& Options() const { return options; }
    void SetOptions(std::vector<std::string> newOptions);

    /// Always that of an option, or 0 if there is none.
    int Index() const { return index; }
    void SetIndex(int newIndex);

    bool IsOpen() const { return static_cast<bool>(shield); }
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent& event) override;

    /// Whoever changed it.
    Event<void(int)> onChanged;

protected:
    void OnWake() override { SetIndex(index); }
    void OnDisable() override;

private:
    void RaiseShield();

    std::vector<std::string> options;
    int index = 0;
    Ref<Label> caption;
    Ref<Object> list;
    Ref<Button> item;

    // These exist while the list is open.
    std::vector<Ref<Object>> rows;
    Ref<Object> shield;
};

}  // namespace duelgate
