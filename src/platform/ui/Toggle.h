#pragma once

#include "platform/routine/Event.h"
#include "platform/ui/Control.h"

namespace duelgate {

class Toggle;

/// Lets at most one of the toggles that name it be on.
///
/// Fields: `allowsNone` (whether a tap may switch the last one off).
class ToggleGroup : public Component {
public:
    void Describe(Fields& fields) override;

    /// The one that is on, if any.
    Ref<Toggle> Current() const { return current; }

private:
    friend class Toggle;

    bool allowsNone = false;
    Ref<Toggle> current;
};

/// A switch that a tap flips.
///
/// Fields: those of `Control`, `isOn`, `mark` (an object that is shown while it is on), `group`, `onChanged`.
class Toggle : public Control, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;

    bool IsOn() const { return isOn; }
    void SetOn(bool on);

    void OnPointerClick(const PointerEvent& event) override;

    /// Whoever changed it. In a group, the one that goes off is heard first.
    Event<void(bool)> onChanged;

protected:
    void OnLoaded() override;
    void OnWake() override { ShowMark(); }

private:
    void ShowMark();

    bool isOn = false;
    Ref<Object> mark;
    Ref<ToggleGroup> group;
};

}  // namespace duelgate
