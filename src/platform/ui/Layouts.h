#pragma once

#include <cstdint>

#include "platform/object/UiRect.h"
#include "platform/ui/LayoutHints.h"

namespace duelgate {

/// Runs size fitters and layouts. One that something has changed for runs by itself, once, between the late frame
/// callbacks and `OnAfterLayout`; the calls here are for code that needs the result sooner.
class Layouts {
public:
    /// Runs the fitters and layouts on and below an object, even an inactive one, and those above that depend on it.
    static void RunNow(Ref<Object> object);

    /// Runs all that are waiting.
    static void RunDue();

    /// How many times a fitter or layout has run. It stands still while the screen does.
    static int64_t RunCount();

    // The room that an object wants: what its `LayoutSize` says, else its layout, else its label or image.

    static float MinWidth(const Object& object);
    static float PreferredWidth(const Object& object);
    static float MinHeight(const Object& object, float width);
    static float PreferredHeight(const Object& object, float width);
};

/// Base of the components that take part in a layout: whatever happens to their object makes it due.
class LayoutPart : public UiComponent {
protected:
    template <class T>
    void Change(T& setting, const T& value) {
        if (setting == value) return;
        setting = value;
        MarkLayoutDirty(GetObject());
    }

    void OnEnable() override { MarkLayoutDirty(GetObject()); }
    void OnDisable() override { MarkLayoutDirty(GetObject()); }
    void OnResized() override { MarkLayoutDirty(GetObject()); }
    void OnChildrenChanged() override { MarkLayoutDirty(GetObject()); }
};

}  // namespace duelgate
