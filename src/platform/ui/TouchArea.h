#pragma once

#include "platform/math/Insets.h"
#include "platform/ui/Graphic.h"

namespace duelgate {

/// An invisible rectangle that takes touches.
///
/// Fields: `reach`, how far beyond the rectangle it does.
class TouchArea : public Graphic {
public:
    void Describe(Fields& fields) override;
    Rect TouchBounds() const override;
    void Draw(Painter&) override {}

protected:
    bool IsTouchTargetByDefault() const override { return true; }

private:
    Insets reach;
};

}  // namespace duelgate
