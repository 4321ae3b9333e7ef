#pragma once

#include "platform/ui/Layouts.h"

namespace duelgate {

/// Gives its rectangle the size that the object's layout or label wants; it grows away from its pivot. On an axis that
/// it fits, a line layout above leaves the size to it.
///
/// Fields: `width`, `height` (which to fit; only the height unless set).
class SizeFitter : public LayoutPart {
public:
    void Describe(Fields& fields) override;

    /// On the x (0) or y (1) axis.
    bool Fits(int axis) const { return axis == 0 ? fitsWidth : fitsHeight; }
    void SetFitsWidth(bool fits) { Change(fitsWidth, fits); }
    void SetFitsHeight(bool fits) { Change(fitsHeight, fits); }

    /// Only this rectangle; `Layouts::RunNow` also arranges what is in it.
    void Fit();

private:
    bool fitsWidth = false;
    bool fitsHeight = true;
};

}  // namespace duelgate
