/*
 * Collects the children that take part in a layout, finds where a block of them starts, and writes
 * each child's rectangle. A layout's `Arrange` can take its list from `Members`, ask
 * `AlignedStart` for the corner of the whole block, and pass each child's corner to `Place`, with
 * y counted downwards throughout.
 */
#include "platform/ui/ChildLayout.h"

#include "platform/object/Fields.h"
#include "platform/ui/LayoutSize.h"

namespace duelgate {

void ChildLayout::Describe(Fields& fields) {
    fields.Optional("padding", padding);
    fields.Optional("align", alignment);
}

std::vector<Ref<UiRect>> ChildLayout::Members() const {
    std::vector<Ref<UiRect>> members;
    for (const Ref<Object> child : GetObject()->Children()) {
        if (!child->IsActive() || !child->GetRect()) continue;
        const auto size = FindEnabled<LayoutSize>(*child);
        if (!size || !size->IsIgnored()) members.push_back(child->GetRect());
    }
    return members;
}

Vec2 ChildLayout::AlignedStart(Vec2 size) const {
    const Vec2 fraction = FractionOf(alignment);
    const Vec2 spare = GetRect()->Size() - padding.Total() - size;
    // The vertical fraction counts upwards and the result downwards, hence the flip: with 40 units
    // to spare, a fraction of 1 adds 0 and stays at the top.
    return Vec2(padding.left, padding.top) + spare * Vec2(fraction.x, 1 - fraction.y);
}

void ChildLayout::Place(Ref<UiRect> member, Vec2 start, Vec2 size) {
    constexpr Vec2 kTopLeft{0, 1};
    if (!member) return;
    UiRect& rect = *member;
    if (rect.AnchorMin() != kTopLeft || rect.AnchorMax() != kTopLeft) rect.SetAnchors(kTopLeft, kTopLeft);
    if (member && !IsNear(rect.Size(), size)) rect.SetSize(size);
    // The position is that of the pivot with y up: start (10, 20), size (100, 50) and a central
    // pivot give (10, -70) + (50, 25) = (60, -45).
    if (member) rect.SetAnchoredPosition(Vec2(start.x, -start.y - size.y) + size * rect.Pivot());
}

}  // namespace duelgate
