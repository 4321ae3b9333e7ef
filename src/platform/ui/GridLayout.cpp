/*
 * Works out how many columns and rows the children need, and from that both the size hints and the
 * cell of each child. `Counts` serves the hints and `Arrange` alike, so the height asked for at a
 * width matches the arrangement at that width. A start corner at the right or bottom mirrors the
 * cell numbers within the same block.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"

namespace duelgate {
namespace {

/// Cells that fit exactly still fit after rounding.
constexpr float kSlackUnits = 0.01f;

int DivideUp(int count, int size) {
    // Rounds up: 7 children in columns of 3 give 6 / 3 + 1 = 3. The count must be at least 1,
    // which `Counts` ensures by returning early.
    return (count - 1) / size + 1;
}

}  // namespace

REGISTER_COMPONENT(GridLayout);

void GridLayout::Describe(Fields& fields) {
    ChildLayout::Describe(fields);
    fields.Optional("cell", cellSize);
    fields.Optional("spacing", spacing);
    fields.Optional("columns", fixedCounts.x);
    fields.Optional("rows", fixedCounts.y);
    fields.Optional("start", startCorner);
}

void GridLayout::Verify() const {
    if (FixedColumns() > 0 && FixedRows() > 0) throw std::invalid_argument("A grid fixes its columns or its rows.");
}

Vec2i GridLayout::Counts(int memberCount, float width) const {
    if (memberCount == 0) return Vec2i(0);
    int columns = FixedColumns();
    if (FixedRows() > 0) {
        // Fixed rows act as a limit: 5 children with 4 rows get 2 columns, which then fill only 3
        // rows.
        columns = DivideUp(memberCount, FixedRows());
    } else if (columns <= 0) {
        // A row has one gap fewer than cells, so one is added: width 320 with cells of 100 and
        // gaps of 10 gives 330.01 / 110, so 3 columns.
        columns = RoundDown((width - Padding().Total().x + spacing.x + kSlackUnits) / (cellSize.x + spacing.x));
    }
    columns = Clamp(columns, 1, memberCount);
    return {columns, DivideUp(memberCount, columns)};
}

Vec2 GridLayout::SizeOf(Vec2i counts) const {
    // Without children the size is zero; the formula would give minus one gap.
    return counts.x == 0 ? Vec2(0) : Vec2(counts) * (cellSize + spacing) - spacing;
}

float GridLayout::MinWidth() const {
    // At width 0 a free grid falls back to one column, while a fixed count keeps its columns.
    return SizeOf(Counts(0)).x + Padding().Total().x;
}

float GridLayout::PreferredWidth() const {
    return SizeOf(Counts(std::numeric_limits<float>::max())).x + Padding().Total().x;
}

float GridLayout::PreferredHeight(float width) const {
    return SizeOf(Counts(width)).y + Padding().Total().y;
}

void GridLayout::Arrange() {
    const std::vector<Ref<UiRect>> members = Members();
    const int memberCount = static_cast<int>(members.size());
    const Vec2i counts = Counts(memberCount, GetRect()->Width());
    const Vec2 origin = AlignedStart(SizeOf(counts));
    const bool fromRight = startCorner == GridCorner::TopRight || startCorner == GridCorner::BottomRight;
    const bool fromBottom = startCorner == GridCorner::BottomLeft || startCorner == GridCorner::BottomRight;

    for (int i = 0; i < memberCount; ++i) {
        Vec2i cell(i % counts.x, i / counts.x);
        // With 3 columns, the first child of a row moves from column 0 to 2, and an incomplete row
        // leaves its gap at the left.
        if (fromRight) cell.x = counts.x - 1 - cell.x;
        if (fromBottom) cell.y = counts.y - 1 - cell.y;
        Place(members[i], origin + Vec2(cell) * (cellSize + spacing), cellSize);
    }
}

}  // namespace duelgate
