#pragma once

#include "platform/object/UiRect.h"

namespace duelgate {

class ScrollView;

/// Where a scroll view must stand to show an item. Items are laid out from the content's top left corner; a vertical
/// position is 1 at the top.
class Scroll {
public:
    /// Scrolls just far enough. It answers the way that the view had to go (-1, 0 or 1), also on an axis that it was
    /// not to scroll.
    static Vec2 ScrollToItem(Ref<ScrollView> scroll, Ref<UiRect> itemRtf, bool useVerticalScroll,
                             bool useHorizontalScroll);

    // These scroll nothing. They answer the vertical position that puts the item at the top of the view, or a little
    // above its middle.
    static float ScrollToItemPage(Ref<ScrollView> scrollRect, Ref<UiRect> itemRtf, bool useVerticalScroll,
                                  bool useHorizontalScroll = false);
    static float ScrollToItemPageCenter(Ref<ScrollView> scrollRect, Ref<UiRect> itemRtf, bool useVerticalScroll,
                                        bool useHorizontalScroll = false);
};

}  // namespace duelgate
