#pragma once

#include "platform/routine/Event.h"
#include "platform/ui/Control.h"

namespace duelgate {

/// Raises `onClick` when it is tapped. Other pointer handlers on its object hear the same presses.
///
/// Fields: those of `Control`, `onClick`.
class Button : public Control, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void OnPointerClick(const PointerEvent& event) override;
    bool IsUnbound() const override { return !onClick; }

    Event<> onClick;
};

}  // namespace duelgate
