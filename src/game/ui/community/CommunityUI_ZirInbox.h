/*
 * Declares the row, the window and the cells that present one shared group of notices. The panel
 * owns the way in: it sets the row's group and passes it to the window when the row is clicked.
 * The window creates cells from a template, and a cell holds the item that draws its notice. Data
 * has to be set before UpdateUI() or Open(), because both work from what SetData() stored.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/ZirChatDataManager.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CommunityUI_ZirChatItemBase;
class CommunityUI_ZirChatUI;
class CommunityUI_ZirGroupItem;
class CustomButton;
class Label;
class ScrollRectChild;
class ScrollView;
class ZirItemBase;

/// The Zir row of the chat page, which fetches newer notices each time it opens.
class CommunityUI_ZirPanel : public UIBase {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void RequestZirNotificationData();
    void RequestStackedZirNotificationData(std::string guid, std::string lastDate);
    void UpdateUI();
    // Has no effect while the window is already showing.
    void OpenChatUI(const std::shared_ptr<ZirChatGroupData>& group);

    Ref<CommunityUI_ZirChatUI> ZirChatUI() const { return zirChatUI; }
    Ref<ScrollRectChild> ScrollChild() const { return scrollChild; }

private:
    Ref<ScrollRectChild> scrollChild;
    Ref<CommunityUI_ZirChatUI> zirChatUI;
    Ref<CommunityUI_ZirGroupItem> groupItem;
};

/// Zir's row: the kind of the newest notice, when it came, and how many the player has not seen.
class CommunityUI_ZirGroupItem : public UIBase,
                                 public PointerDownHandler,
                                 public PointerClickHandler,
                                 public DragHandler {
public:
    void Describe(Fields& fields) override;

    void SetData(Ref<CommunityUI_ZirPanel> panel, std::shared_ptr<ZirChatGroupData> group);
    void UpdateUI();
    void SetLabels(const ZirChatGroupData::Notice& notice);
    // Reflects the count made by the last UpdateUI(), not the present state of the group.
    bool isUpdated() const { return updatedCount > 0; }
    int UpdatedCount() const { return updatedCount; }

    /// "[morning] 09:05" when the months agree, else "2024-3-7"; in UTC, and only the months are compared.
    static std::string DateLine(std::string_view sendDate, std::string_view now);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    Ref<Label> nickNameText;
    Ref<Label> sendDateText;
    Ref<Label> lastMessageText;
    Ref<Object> updatedCountGobj;
    Ref<Label> updatedCountText;
    Ref<CommunityUI_ZirPanel> targetUI;
    std::shared_ptr<ZirChatGroupData> data;
    bool isScroll = false;
    int updatedCount = 0;
};

/// The inbox: every kept notice, oldest first, and the rewards that claims left behind, shown one after another.
class CommunityUI_ZirChatUI : public UIBase {
public:
    // Time allowed for outstanding claims, renewed whenever the number of claims goes up, or goes
    // down without reaching zero.
    static constexpr float kRequestSeconds = 15;

    void Describe(Fields& fields) override;

    // Opens the window without telling the lobby about a pop-up, unlike the overload below, which
    // calls this one. The value of the argument makes no difference.
    void Open(bool);
    void Open() override;
    void Close() override;
    void SetData(std::shared_ptr<ZirChatGroupData> group, std::vector<ZirChatGroupData::Notice>* list);
    void UpdateUI();
    void ForceResizeUI();
    void RequestMonthlyZirData();
    void RequestStackedMonthlyZirData(std::string guid, std::string lastDate);
    // Tells whether a reward is still waiting to be shown; false when there is no lobby data
    // manager.
    static bool IsHaveNextItem();
    void IncreaseRequestCount();
    void DecreaseRequestCount();

    int RequestedCount() const { return requestedCount; }
    float RequestedExpiredTimer() const { return requestedExpiredTimer; }
    Ref<CommunityUI_ZirPanel> ChatPageUI() const;
    const std::shared_ptr<ZirChatGroupData>& GroupData() const { return groupData; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine AutoZirItemConfirmed();
    Routine NetworkDelay();
    Routine WatchSize();
    void OnInitScroll();
    const std::vector<ZirChatGroupData::Notice>& Notices() const;

    Ref<Object> background;
    Ref<ScrollView> parentScroll;
    // Its height is what WatchSize() follows to notice that the list has been laid out anew.
    Ref<UiRect> contentRtf;
    Ref<Label> m_TitleTxt;
    Ref<CustomButton> m_CloseBtn;
    Ref<ZirItemBase> itemTemplate;
    // Empty until the window is first opened; methods that use the cells check it first.
    std::optional<UIItemCreator<ZirItemBase>> itemCreator;
    // Shared with the lobby data manager, so notices added or removed there are seen here without
    // another SetData().
    std::shared_ptr<ZirChatGroupData> groupData;
    // A pending request to scroll, raised by opening or resizing and cleared once the scroll is
    // done.
    bool isInitScroll = false;
    float prevHeight = 0;
    // Starts at -1, which no index equals, so even a first list that ends at index 0 counts as a
    // change.
    int prevCount = -1;
    int currCount = 0;
    // Claims sent and not yet answered for; kept at zero or above.
    int requestedCount = 0;
    float requestedExpiredTimer = 0;
    RoutineHandle autoConfirmed;
    RoutineHandle networkDelay;
    RoutineHandle sizeWatcher;
};

/// One cell of the inbox, which holds the item of its notice's kind.
class ZirItemBase : public UIBase {
public:
    using Notice = ZirChatGroupData::Notice;

    void Describe(Fields& fields) override;

    static std::string GetTemplateKey(EZirNoticationType type);
    void SetData(Ref<CommunityUI_ZirChatUI> window, Notice notice);
    void ClearItem();
    // Called by the item when its content height changes, so that the cell follows it; the width
    // is kept.
    void ResizeUI(float height);
    void UpdateUI();
    void Open() override;
    void Close() override;

    Ref<CommunityUI_ZirChatUI> ChatUI() const { return chatUI; }
    Ref<CommunityUI_ZirChatItemBase> Item() const { return item; }

private:
    Ref<CommunityUI_ZirChatUI> chatUI;
    // Kept as long as the item is, because the item's pool key is derived from this notice's kind.
    Notice chatData;
    // Null when the notice has no template; the cell's own methods then do nothing.
    Ref<CommunityUI_ZirChatItemBase> item;
};

}  // namespace duelgate
