// The add-friend page's panels of the requests received and sent.
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/CommunityUI_AddFriendPage.h"
#include "platform/ui/WidgetGroup.h"

namespace duelgate::test {
namespace {

class RequestPanels : public testing::Test {
protected:
    RequestPanels() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    }

    static std::vector<FriendData::S2CData> Requests(std::initializer_list<const char*> ids) {
        std::vector<FriendData::S2CData> requests;
        for (const char* id : ids) requests.push_back({.id = id, .nickname = std::string("Nick") + id});
        return requests;
    }

    int ShownRows(Ref<UIBase> panel) {
        stage.Frame();
        int shown = 0;
        for (const Ref<CommunityUI_FriendRequestedInfoItem> row :
             panel->GetObject()->FindAllInChildren<CommunityUI_FriendRequestedInfoItem>()) {
            shown += row->GetObject()->IsActiveInHierarchy();
        }
        return shown;
    }

    InterfaceStage stage;
    const Ref<CommunityUI_AddFriendPage> page = stage.Add<CommunityUI_AddFriendPage>("lobby/community/AddFriendPage");
};

// Requests that are gone leave no rows with live buttons behind: one taken out of the list loses its row, and an empty
// list closes every row, as it does for the requests sent.
TEST_F(RequestPanels, RowsOfRequestsThatAreGoneClose) {
    const Ref<CommunityUI_RequestedFriendPanel> received = page->RequestedPanel();
    received->SetData(Requests({"a", "b"}));
    received->Open();
    EXPECT_EQ(ShownRows(received), 2);
    received->RemoveItem("a");
    received->UpdateUI();
    EXPECT_EQ(ShownRows(received), 1);
    received->SetData({});
    received->UpdateUI();
    EXPECT_EQ(ShownRows(received), 0);
}

// A row fades in as it opens and ends fully shown; a refresh does not fade it again.
TEST_F(RequestPanels, ARowThatOpensEndsFullyShown) {
    const Ref<CommunityUI_RequestedFriendPanel> received = page->RequestedPanel();
    received->SetData(Requests({"a"}));
    received->Open();
    stage.Frame(0.05f);
    const auto rows = received->GetObject()->FindAllInChildren<CommunityUI_FriendRequestedInfoItem>();
    ASSERT_FALSE(rows.empty());
    const Ref<WidgetGroup> look = rows.front()->FindComponent<WidgetGroup>();
    ASSERT_TRUE(look);
    EXPECT_LT(look->Alpha(), 1);
    for (int frame = 0; frame < 10; ++frame) stage.Frame(0.05f);
    EXPECT_EQ(look->Alpha(), 1);
    // A refresh redraws the row that shows already without fading it again.
    received->UpdateUI();
    stage.Frame(0.05f);
    EXPECT_EQ(look->Alpha(), 1);
}

}  // namespace
}  // namespace duelgate::test
