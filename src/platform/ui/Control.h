#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Graphic;

/// Base of the widgets that the player presses. It tints them while they are pressed or not interactable; one that is
/// not still stops the pointer.
///
/// Fields: `interactable`, `tinted` (the object's own graphic unless set), `pressedTint`, `disabledTint`.
class Control : public UiComponent,
                public PointerDownHandler,
                public PointerUpHandler,
                public PointerEnterHandler,
                public PointerExitHandler {
public:
    void Describe(Fields& fields) override;

    /// False also while a `WidgetGroup` above forbids it.
    bool IsInteractable() const;
    void SetInteractable(bool interactable);

    /// Whether it was pressed and the pointer is still down on it.
    bool IsPressed() const { return isHeld && isPointerInside; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnEnable() override { ShowState(); }
    void OnDisable() override;

    /// After each change of `IsPressed` or of the interactable flag.
    virtual void ShowState();

private:
    bool isInteractable = true;
    std::vector<Ref<Graphic>> tinted;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.55f, 0.55f, 0.55f, 1};

    bool isHeld = false;
    bool isPointerInside = false;
};

}  // namespace duelgate
