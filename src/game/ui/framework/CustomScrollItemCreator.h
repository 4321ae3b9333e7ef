#pragma once

#include "game/ui/framework/CustomScroll.h"
#include "platform/collections/OrderedMap.h"

namespace duelgate {

/// On a list's item template: chooses a template for each index.
class ICustomScrollItemSpawner {
public:
    virtual ~ICustomScrollItemSpawner() = default;
    virtual Ref<Object> GetCustomScrollItem(int index) = 0;
};

/// Fills a `CustomScroll` with items, as a grid or as a column of different heights. Items are made once and know their
/// index; a shorter fill only hides the rest.
class CustomScrollItemCreator : public Component {
public:
    void Describe(Fields& fields) override;

    /// Shows so many items, scrolled to that place. A `VARIABLE_HORIZONTAL` list is not filled.
    void SetItem(int totalItemCount, EVerticalPosType initVertPos, EHorizontalPosType initHorizPos, bool directScroll);

    /// Has nothing to do: items pull their own data when their owner broadcasts its message.
    void UpdateItems() {}

    const OrderedMap<int, Ref<Object>>& ItemDic() const { return itemDic; }
    Ref<CustomScroll> scrollScript() const { return FindComponent<CustomScroll>(); }

protected:
    void Verify() const override;

private:
    void FillGrid(int count);
    void FillColumn(int count);
    void ReplaceGridByColumn();
    void CenterContent() const;
    void ShowItems(int count);
    void ShowItem(int index);

    OrderedMap<int, Ref<Object>> itemDic;
    Ref<Object> itemTemplate;

    /// The columns of a vertical grid, and the rows of a horizontal one.
    int itemCount = 1;
    int lineCount = 1;
    Vec2 standardPos{0};
};

}  // namespace duelgate
