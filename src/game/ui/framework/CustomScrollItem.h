#pragma once

#include "game/ui/framework/CustomScrollItemEventTrigger.h"
#include "game/ui/framework/ItemUIBase.h"

namespace duelgate {

class Label;

NAMED_ENUM(EUIEventState, None, PointerDown, PointerUp, BeginDrag, EndDrag);

/// For the screen that owns a list: the data of a row, or with a `Key` of a row in one of several sets. `T` is a
/// pointer or an optional, which is empty for a row without data.
template <class T, class... Key>
class IItemData {
public:
    virtual ~IItemData() = default;
    virtual T GetItemData(Key... key, int index) = 0;
};

struct ItemEventData {
    int itemIndex = -1;
    Ref<ItemUIBase> itemUI;
};

class IItemOnClick {
public:
    virtual ~IItemOnClick() = default;
    virtual void OnClickToItem(const ItemEventData& data) = 0;
};

/// Base of the items of a `CustomScroll`. An item's `OnPointerClick` calls this one's, and takes the click for a tap
/// only if `preUIEventState` is then `PointerDown`: the pointer neither dragged nor left it.
class CustomScrollItemUIBase : public ItemUIBase,
                               public PointerClickHandler,
                               public PointerDownHandler,
                               public PointerExitHandler,
                               public DragHandler {
public:
    /// Called once, by the list that makes the item.
    virtual void Initialize();

    void OnPointerClick(const PointerEvent&) override { SetCurUIEventState(EUIEventState::None); }
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent&) override {}
    void OnPointerExit(const PointerEvent&) final { SetCurUIEventState(EUIEventState::None); }

    EUIEventState preUIEventState() const { return m_PreUIEventState; }
    EUIEventState curUIEventState() const { return m_CurUIEventState; }
    void SetCurUIEventState(EUIEventState state) { m_PreUIEventState = std::exchange(m_CurUIEventState, state); }

    /// The item gets one if it has none.
    Ref<CustomScrollItemEventTriggerBase> eventTrigger() const;
    Ref<CustomScroll> customScroll() const;

protected:
    void OnWake() override { eventTrigger(); }

private:
    EUIEventState m_PreUIEventState = EUIEventState::None;
    EUIEventState m_CurUIEventState = EUIEventState::None;
};

/// An entry of a drop-down list. It needs a `CustomScrollItemEventTrigger` beside it.
class DropdownItemUI : public CustomScrollItemUIBase, public ICustomScrollPointerUpHandler {
public:
    void Describe(Fields& fields) override;
    void OnPointerUpHandler(const CustomScrollEventData& data) override;

    Ref<Label> GetLabel() const { return label; }
    Ref<Object> LineGobj() const { return lineGobj; }

    Event<void(Ref<DropdownItemUI>)> OnClickEvent;

private:
    Ref<Label> label;
    Ref<Object> lineGobj;
};

}  // namespace duelgate
