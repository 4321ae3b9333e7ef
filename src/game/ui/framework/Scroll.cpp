#include "game/ui/framework/Scroll.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/ScrollView.h"

namespace duelgate {
namespace {

/// One axis, in normalised positions of the view's middle.
struct Span {
    float position;
    float halfView;

    /// Where the middle is on the item's left or lower edge, and on its right or upper one.
    float low;
    float high;
};

/// Nothing if the content fits its frame on that axis.
std::optional<Span> SpanOf(const ScrollView& view, const UiRect& item, int axis) {
    const float frame = view.Viewport()->Size()[axis];
    const float range = view.Content()->Size()[axis] - frame;
    if (range <= 0) return std::nullopt;
    const auto centring = [&](Vec2 corner) {
        const float share = (std::abs(item.AnchoredPosition()[axis] + corner[axis]) - frame / 2) / range;
        return axis == 0 ? share : 1 - share;
    };
    return Span{view.NormalizedPosition()[axis], frame / 2 / range, centring(item.Bounds().min),
                centring(item.Bounds().max)};
}

/// `lead` is how far above the middle the item's top is to stand, in half views.
float PagePosition(const ScrollView& view, const UiRect& item, bool useVerticalScroll, float lead) {
    const auto span = SpanOf(view, item, 1);
    if (!span) return 1;
    const float position = span->high - span->halfView * lead;
    if (span->position - span->halfView <= span->low) return std::min(position, 1.0f);
    return useVerticalScroll ? std::max(position, 0.0f) : span->high;
}

}  // namespace

Vec2 Scroll::ScrollToItem(Ref<ScrollView> scroll, Ref<UiRect> itemRtf, bool useVerticalScroll,
                          bool useHorizontalScroll) {
    Vec2 way(0);
    for (int axis = 0; axis < 2; ++axis) {
        const auto span = SpanOf(*scroll, *itemRtf, axis);
        if (!span) continue;
        const bool isCutLow = span->position - span->halfView > span->low;
        const bool isCutHigh = span->position + span->halfView < span->high;
        if (!isCutLow && !isCutHigh) continue;

        // Of an item that is cut off at both ends, the left or the top is shown.
        const bool goesUp = axis == 0 ? !isCutLow : isCutHigh;
        way[axis] = goesUp ? 1 : -1;
        const float position =
            goesUp ? std::min(span->high - span->halfView, 1.0f) : std::max(span->low + span->halfView, 0.0f);
        if (axis == 0 && useHorizontalScroll) scroll->SetHorizontalPosition(position);
        if (axis == 1 && useVerticalScroll) scroll->SetVerticalPosition(position);
    }
    return way;
}

float Scroll::ScrollToItemPage(Ref<ScrollView> scrollRect, Ref<UiRect> itemRtf, bool useVerticalScroll, bool) {
    return PagePosition(*scrollRect, *itemRtf, useVerticalScroll, 1);
}

float Scroll::ScrollToItemPageCenter(Ref<ScrollView> scrollRect, Ref<UiRect> itemRtf, bool useVerticalScroll, bool) {
    return PagePosition(*scrollRect, *itemRtf, useVerticalScroll, 0.25f);
}

}  // namespace duelgate
