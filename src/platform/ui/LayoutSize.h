#pragma once

#include <algorithm>
#include <optional>

#include "platform/ui/Layouts.h"

namespace duelgate {

/// Overrules what its object wants of a line layout or a size fitter.
///
/// Fields: `width`, `minWidth`, `maxWidth`, `height`, `minHeight`, `maxHeight`, `grow` (its share of the room that is
/// left along the line), `ignored` (the parent's layout leaves it alone).
class LayoutSize : public LayoutPart {
public:
    struct Limits {
        std::optional<float> exact, min, max;

        /// `measure` is called only if the size is not given.
        float Apply(auto measure) const {
            if (exact) return *exact;
            const float size = measure();
            return std::max(std::min(size, max.value_or(size)), min.value_or(0));
        }
    };

    void Describe(Fields& fields) override;

    /// On the x (0) or y (1) axis; none if the object has no enabled `LayoutSize`.
    static Limits Of(const Object& object, int axis);

    void SetWidth(std::optional<float> size) { Change(width.exact, size); }
    void SetHeight(std::optional<float> size) { Change(height.exact, size); }

    float Grow() const { return grow; }
    void SetGrow(float share) { Change(grow, share); }

    bool IsIgnored() const { return isIgnored; }
    void SetIgnored(bool ignored) { Change(isIgnored, ignored); }

private:
    Limits width, height;
    float grow = 0;
    bool isIgnored = false;
};

}  // namespace duelgate
