#pragma once

#include "platform/ui/ChildLayout.h"

namespace duelgate {

/// How a line layout sizes its children on one axis.
/// - `Own`: each keeps the size of its rectangle.
/// - `Preferred`: each gets what it wants, or less if there is no room. A wrapped label's height follows its width.
/// - `Fill`: across the line each gets all the room, along it an equal share.
NAMED_ENUM(ChildSizing, Own, Preferred, Fill);

/// Base of `RowLayout` and `ColumnLayout`.
///
/// Fields: those of `ChildLayout`, `spacing`, `widths`, `heights`.
class LineLayout : public ChildLayout {
public:
    void Describe(Fields& fields) override;

    float Spacing() const { return spacing; }
    void SetSpacing(float gap) { Change(spacing, gap); }
    void SetWidths(ChildSizing sizing) { Change(widths, sizing); }
    void SetHeights(ChildSizing sizing) { Change(heights, sizing); }

    float MinWidth() const override;
    float PreferredWidth() const override;
    float MinHeight(float width) const override;
    float PreferredHeight(float width) const override;
    void Arrange() override;

protected:
    explicit LineLayout(int lineAxis) : lineAxis(lineAxis) {}

private:
    /// What one child asks for on one axis.
    struct Claim {
        float min = 0;
        float preferred = 0;
        float grow = 0;
        float max = 0;
    };
    using Claims = std::vector<Claim>;

    Claim ClaimOf(const UiRect& member, int axis, float width) const;
    Claims WidthClaims(const std::vector<Ref<UiRect>>& members) const;
    Claims HeightClaims(const std::vector<Ref<UiRect>>& members, const std::vector<float>& memberWidths) const;
    Claims HeightClaimsAt(float width) const;

    float Gaps(size_t count) const { return count > 1 ? spacing * static_cast<float>(count - 1) : 0; }
    float Total(const Claims& claims, int axis, float Claim::* part) const;

    /// The children's sizes on an axis on which the layout itself has that size.
    std::vector<float> Share(const Claims& claims, int axis, float size) const;

    int lineAxis;
    float spacing = 0;
    ChildSizing widths = ChildSizing::Own;
    ChildSizing heights = ChildSizing::Own;
};

/// Sets the children side by side from the left.
class RowLayout : public LineLayout {
public:
    RowLayout() : LineLayout(0) {}
};

/// Stacks the children from the top.
class ColumnLayout : public LineLayout {
public:
    ColumnLayout() : LineLayout(1) {}
};

}  // namespace duelgate
