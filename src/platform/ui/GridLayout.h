#pragma once

#include "platform/ui/ChildLayout.h"

namespace duelgate {

NAMED_ENUM(GridCorner, TopLeft, TopRight, BottomLeft, BottomRight);

/// Sets the children in cells of one size, row by row.
///
/// Fields: those of `ChildLayout`, `cell`, `spacing`, `columns` or `rows` (with neither, as many columns as fit),
/// `start` (the first child's corner).
class GridLayout : public ChildLayout {
public:
    void Describe(Fields& fields) override;

    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 size) { Change(cellSize, size); }
    Vec2 Spacing() const { return spacing; }
    void SetSpacing(Vec2 gaps) { Change(spacing, gaps); }
    void SetStartCorner(GridCorner corner) { Change(startCorner, corner); }

    /// Fixing one count frees the other. 0 is free.
    int FixedColumns() const { return fixedCounts.x; }
    void SetFixedColumns(int count) { Change(fixedCounts, Vec2i(count, 0)); }
    int FixedRows() const { return fixedCounts.y; }
    void SetFixedRows(int count) { Change(fixedCounts, Vec2i(0, count)); }

    float MinWidth() const override;
    float PreferredWidth() const override;
    float MinHeight(float width) const override { return PreferredHeight(width); }
    float PreferredHeight(float width) const override;
    void Arrange() override;

protected:
    void Verify() const override;

private:
    /// The columns and rows that so many children take up at that width.
    Vec2i Counts(int memberCount, float width) const;
    Vec2i Counts(float width) const { return Counts(static_cast<int>(Members().size()), width); }
    Vec2 SizeOf(Vec2i counts) const;

    Vec2 cellSize{100};
    Vec2 spacing{0};
    Vec2i fixedCounts{0};
    GridCorner startCorner = GridCorner::TopLeft;
};

}  // namespace duelgate
