#pragma once

#include "platform/object/Ref.h"

namespace duelgate {

class Object;

/// A component that tells layouts and size fitters how much room it wants, in canvas units. Widths are settled first,
/// so a height is asked for a given width.
class LayoutHints {
public:
    virtual ~LayoutHints() = default;

    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const = 0;
    virtual float MinHeight(float /*width*/) const { return 0; }
    virtual float PreferredHeight(float width) const = 0;
};

/// Reports that what an object wants has changed: the layouts that depend on it run again before the next drawing.
void MarkLayoutDirty(Ref<Object> object);

}  // namespace duelgate
