#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/collections/Lists.h"
#include "platform/object/UiRect.h"
#include "platform/scene/Template.h"

namespace duelgate {

/// The items of a list. It makes them as they are needed and closes those that are left over, so that a list grows to
/// its largest size and stays there. `T` is a `UIBase`.
template <class T>
class UIItemCreator {
public:
    /// Fills in the item of a row, and opens it.
    using UpdateItem = std::function<void(int index, Ref<T> item)>;
    using EndUpdateItems = std::function<void()>;
    using Condition = std::function<bool(Ref<T> item)>;

    void SetData(Ref<UiRect> content, Ref<T> original) {
        contentRtf = content;
        itemTemplate = original;
    }

    void UpdateItems(int count, const UpdateItem& onUpdateItem, const EndUpdateItems& onEndUpdateItems = {}) {
        for (int index = 0; index < count; ++index) {
            if (index >= ItemCount()) {
                const Ref<T> item = MakeCopy(itemTemplate, contentRtf->GetObject());
                item->GetObject()->SetLocalPosition(Vec3(0));
                items.push_back(item);
            }
            onUpdateItem(index, Lists::At(items, index));
        }
        CloseFrom(std::max(count, 0));
        if (onEndUpdateItems) onEndUpdateItems();
    }

    /// Also those that are closed.
    int ItemCount() const { return Lists::Count(items); }

    // Empty if there is no such item.
    Ref<T> GetItem(int idx) const { return Lists::ValueOr(items, idx); }
    Ref<T> FindItem(const Condition& condition) const { return Lists::FindOr(items, condition); }
    bool TryGetItem(int idx, Ref<T>& item) const { return static_cast<bool>(item = GetItem(idx)); }
    bool TryFindItem(const Condition& condition, Ref<T>& item) const {
        return static_cast<bool>(item = FindItem(condition));
    }

    void CloseAllItems() { CloseFrom(0); }

    /// Destroys the items. It then needs `SetData` again.
    void Release() {
        for (const Ref<T> item : std::exchange(items, {})) {
            if (item) item->GetObject()->DestroyNow();
        }
        SetData(nullptr, nullptr);
    }

    Ref<T> itemTemplate;
    Ref<UiRect> contentRtf;

private:
    void CloseFrom(int first) {
        for (int index = first; index < ItemCount(); ++index) items[index]->Close();
    }

    std::vector<Ref<T>> items;
};

}  // namespace duelgate
