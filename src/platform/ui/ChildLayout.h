#pragma once

#include <vector>

#include "platform/math/Insets.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Layouts.h"

namespace duelgate {

/// Base of the layouts, which place the active children of their object and anchor each to its top left corner.
///
/// Fields: `padding`, `align` (where the children sit when there is room to spare).
class ChildLayout : public LayoutPart, public LayoutHints {
public:
    void Describe(Fields& fields) override;

    const Insets& Padding() const { return padding; }
    void SetPadding(const Insets& newPadding) { Change(padding, newPadding); }

    Alignment GetAlignment() const { return alignment; }
    void SetAlignment(Alignment newAlignment) { Change(alignment, newAlignment); }

    /// Only the children themselves; `Layouts::RunNow` also runs the fitter and what is inside them.
    virtual void Arrange() = 0;

protected:
    std::vector<Ref<UiRect>> Members() const;

    // Places are measured from the top left corner, with y down.

    /// Where something of that size starts, given the padding and the alignment.
    Vec2 AlignedStart(Vec2 size) const;
    static void Place(Ref<UiRect> member, Vec2 start, Vec2 size);

private:
    Insets padding;
    Alignment alignment = Alignment::TopLeft;
};

}  // namespace duelgate
