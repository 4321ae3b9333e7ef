#pragma once

#include <vector>

#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/TabButtons.h"
#include "game/ui/framework/UIManagerBase.h"

namespace duelgate {

/// The tabs of a screen, and which of their pages is open.
class TabOwner {
public:
    struct TabInfo {
        void Describe(Fields& fields);

        Ref<PopUpUI_TabButton> btn;
        Ref<UIBase> openUI;
    };

    virtual ~TabOwner() = default;

    /// Refused while a request runs.
    void OpenPage(int idx);
    void UpdateTabUIs();
    const std::vector<TabInfo>& tabInfos() const { return m_tabInfos; }

    /// -1 while no page is open.
    int currentPageIndex = -1;

    /// The tab that it opens on; -1 for none.
    void SetDefaultPageIndex(int index) { defalutPageIndex = index; }

protected:
    void DescribeTabs(Fields& fields);
    void BindTabs();
    void OpenDefaultPage() { OpenPage(defalutPageIndex); }
    void ClosePage();

private:
    int defalutPageIndex = 0;
    std::vector<TabInfo> m_tabInfos;
};

/// A lobby page with tabs. It always opens on its default tab.
class PageUI_Tab : public UIManagerBase, public TabOwner {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Close() override;

    /// Neither opens a page nor redraws the tabs.
    void SetCurrentTabIndex(int idx) { currentPageIndex = idx; }

protected:
    void OnWake() override;
};

/// A pop-up with tabs. It always opens on its default tab.
class PopUpUI_Tab : public PopUpUI, public TabOwner {
public:
    void Describe(Fields& fields) override;

protected:
    void OnWake() override { BindTabs(); }
    void OnOpenPopUp() override { OpenDefaultPage(); }
    void OnClosePopUP() override { ClosePage(); }
};

}  // namespace duelgate
