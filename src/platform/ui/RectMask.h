#pragma once

#include "platform/math/Insets.h"
#include "platform/object/UiRect.h"

namespace duelgate {

/// Hides what reaches out of its rectangle, of all that is below its object; hidden parts take no touches. The
/// rectangle is taken as upright on the screen.
///
/// Fields: `padding`.
class RectMask : public UiComponent {
public:
    void Describe(Fields& fields) override;

    /// In the object's own space.
    Rect Window() const { return padding.Shrink(GetRect()->Bounds()); }

private:
    Insets padding;
};

}  // namespace duelgate
