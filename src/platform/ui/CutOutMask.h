#pragma once

#include "platform/object/UiRect.h"

namespace duelgate {

class Sprite;

/// Cuts a window out of its object's graphics and all below them, such as a dimmer that leaves one thing lit. Touches
/// pass through the window's rectangle.
///
/// Fields: `hole`, the rectangle of the window, which is open while its object is active; `shape`, a sprite for a
/// window that is not square-cornered.
class CutOutMask : public UiComponent {
public:
    void Describe(Fields& fields) override;

    /// Empty while there is no window.
    Ref<UiRect> OpenHole() const { return hole && hole->IsActiveInHierarchy() ? hole : nullptr; }
    Ref<Sprite> Shape() const { return shape; }

private:
    Ref<UiRect> hole;
    Ref<Sprite> shape;
};

}  // namespace duelgate
