#pragma once

#include <vector>

#include "platform/text/NamedEnum.h"
#include "platform/ui/PointerRelay.h"

namespace duelgate {

class CustomScroll;
class CustomScrollItemUIBase;
class ScrollView;

NAMED_ENUM(ECustomScrollItemEventState, NONE, POINTER_DOWN, POINTER_UP, BEGIN_DRAG, DRAGGING, END_DRAG);

/// A pointer event with the trigger's states right after it. A release is a tap if `preState` is `POINTER_DOWN`.
struct CustomScrollEventData {
    PointerEvent eventData;
    ECustomScrollItemEventState preState{};
    ECustomScrollItemEventState curState{};
};

class ICustomScrollPointerDownHandler {
public:
    virtual ~ICustomScrollPointerDownHandler() = default;
    virtual void OnPointerDownHandler(const CustomScrollEventData& data) = 0;
};

class ICustomScrollPointerUpHandler {
public:
    virtual ~ICustomScrollPointerUpHandler() = default;
    virtual void OnPointerUpHandler(const CustomScrollEventData& data) = 0;
};

class ICustomScrollBeginDragHandler {
public:
    virtual ~ICustomScrollBeginDragHandler() = default;
    virtual void OnBeginDragHandler(const CustomScrollEventData& data) = 0;
};

class ICustomScrollDragHandler {
public:
    virtual ~ICustomScrollDragHandler() = default;
    virtual void OnDragHandler(const CustomScrollEventData& data) = 0;
};

class ICustomScrollEndDragHandler {
public:
    virtual ~ICustomScrollEndDragHandler() = default;
    virtual void OnEndDragHandler(const CustomScrollEventData& data) = 0;
};

/// On a list's item: remembers the last two things that the pointer did, and hands drags on so that the list scrolls.
class CustomScrollItemEventTriggerBase : public PointerRelay {
public:
    virtual void Initialize() { preState = curState = ECustomScrollItemEventState::NONE; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    Ref<CustomScroll> customScroll() const;
    Ref<CustomScrollItemUIBase> itemScript() const;
    Ref<ScrollView> ScrollRect() const;

    ECustomScrollItemEventState preState = ECustomScrollItemEventState::NONE;
    ECustomScrollItemEventState curState = ECustomScrollItemEventState::NONE;

protected:
    virtual void Record(ECustomScrollItemEventState state, const PointerEvent& event);
};

/// One that also tells the handlers on its object.
class CustomScrollItemEventTrigger final : public CustomScrollItemEventTriggerBase {
public:
    CustomScrollEventData CreateEventData(const PointerEvent& event) const { return {event, preState, curState}; }

protected:
    void Record(ECustomScrollItemEventState state, const PointerEvent& event) override;

private:
    template <class Handler>
    void Tell(void (Handler::*method)(const CustomScrollEventData&), const PointerEvent& event) const;
};

}  // namespace duelgate
