/*
 * Switches between the pages behind a row of tab buttons. Waking binds each button to its index
 * and page; opening the screen then opens the default page, and closing it closes the current page
 * first. The shared state is currentPageIndex: it picks the page to close, and makes a second
 * request for the same page do nothing.
 */
#include "game/ui/framework/Tabs.h"

#include "game/net/NetworkManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/shop/MyGameMoneyUI.h"
#include "platform/collections/Lists.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(PageUI_Tab);
REGISTER_COMPONENT(PopUpUI_Tab);

void TabOwner::TabInfo::Describe(Fields& fields) {
    fields.Required("btn", btn);
    fields.Required("openUI", openUI);
}

void TabOwner::DescribeTabs(Fields& fields) {
    fields.Optional("defalutPageIndex", defalutPageIndex);
    fields.Optional("m_tabInfos", m_tabInfos);
}

void TabOwner::BindTabs() {
    currentPageIndex = -1;
    if (m_tabInfos.empty()) Log::Error("{0} : OnWake, TabInfos not found", TypeName(typeid(*this)));
    // A button's number is its place in m_tabInfos, which is also what OpenPage and the default
    // index count by.
    for (int i = 0; i < Lists::Count(m_tabInfos); ++i) m_tabInfos[i].btn->Initialize(i, this, m_tabInfos[i].openUI);
}

void TabOwner::OpenPage(int idx) {
    const std::string& className = TypeName(typeid(*this));
    if (NetworkManager::IsRequesting())
        return Log::Warning("{0} : {1}, NetworkManager is Requesting", className, ThisMethod());
    // A default index of -1 ends here, so the screen opens with no page.
    if (!Lists::HasIndex(m_tabInfos, idx))
        return Log::Info("{0} : {1}, Page({2}) not found", className, ThisMethod(), idx);
    if (idx == currentPageIndex) return;

    // The old page must close while currentPageIndex still names it. The new index is set before
    // Open and UpdateTabUIs, so whatever they run already sees it.
    ClosePage();
    currentPageIndex = idx;
    m_tabInfos[idx].openUI->Open();
    UpdateTabUIs();
}

void TabOwner::ClosePage() {
    if (Lists::HasIndex(m_tabInfos, currentPageIndex)) m_tabInfos[currentPageIndex].openUI->Close();
    currentPageIndex = -1;
}

void TabOwner::UpdateTabUIs() {
    for (const TabInfo& tab : m_tabInfos) tab.btn->UpdateUI();
}

void PageUI_Tab::Describe(Fields& fields) {
    UIManagerBase::Describe(fields);
    DescribeTabs(fields);
}

void PageUI_Tab::OnWake() {
    UIManagerBase::OnWake();
    BindTabs();
}

void PageUI_Tab::Open() {
    UIManagerBase::Open();
    if (const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>()) {
        lobby->MyMoneyUI()->ChangeLayerOrder();
    }
    OpenDefaultPage();
}

void PageUI_Tab::Close() {
    // Also resets the index; otherwise the next Open would find the default page still current,
    // and OpenPage would return early.
    ClosePage();
    UIManagerBase::Close();
}

void PopUpUI_Tab::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    DescribeTabs(fields);
}

}  // namespace duelgate
