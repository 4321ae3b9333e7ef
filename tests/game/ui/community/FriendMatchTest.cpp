// Friend-match invitations in the lobby: the banners that tell of them, the inviter's chat window and the invitation
// item, against the channel's answers as its handlers get them.
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/BackendStub.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/Deck.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/ChannelEvents.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/CommunityUI_AddFriendPage.h"
#include "game/ui/community/CommunityUI_ChatItems.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/community/LayeredUI_FriendMatch.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/scene/Scenes.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using enum ELayeredState;

/// The lobby as the scene puts it together, on the home screen, with one friend.
class FriendMatch : public testing::Test {
protected:
    FriendMatch() {
        backend.RespondAll(BackendStub::Enciphered(Json::Object()));
        UserInfo& user = UserInfo::Instance();
        user.SetUserID("me");
        user.tutorialFlag = 111;
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        controller = MakeCopy(Assets::Find<Template>("LobbyStart")->Root(), stage.screen)
                         ->FindInChildren<LobbyManager>(Inactive::Include);
        stage.Frames(2);
        NetworkManager::Create(EConnectTargetServer::DevServer);
        hub = NetworkManager::Instance();
        lobby = controller->UIManager();
        store = LobbyDataManager::Instance();
        store->friendListDatas.push_back(
            std::make_shared<FriendData>(FriendData::S2CData{.id = "pal", .nickname = "Pal"}));
        Chats().Initialize("me");
        lobby->LayeredUI_New()->Open();
    }

    FriendChatDataManager& Chats() { return store->MyFriendChatDataMg(); }

    /// Hands the channel's handler an event, as the socket thread's queue would.
    void Receive(std::string_view event, std::string text) {
        for (const ReceivedEvent& row : ReceivedEvents::All()) {
            if (row.name != event) continue;
            row.onMainThread(*hub->LoginRequester(), {.event = event, .text = std::move(text), .hasArgument = true});
            stage.Frame();
            return;
        }
        ADD_FAILURE() << "no handler of " << event;
    }

    /// What a friend sends to the player, pushed as the backend does.
    void Pushed(const std::string& senderId, const std::string& senderNickname, EChatDataType type,
                const std::string& msgJson, const std::string& sendDate = TimeManager::Today()) {
        const FriendChatData entry{.senderId = senderId,
                                   .senderNickname = senderNickname,
                                   .recverId = "me",
                                   .recverNickname = "Me",
                                   .dataType = type,
                                   .msgJson = msgJson,
                                   .sendDate = sendDate};
        Receive("PushChatMessage", Crypto::Encrypt(ToJson(entry)));
    }

    /// The friend's invitation.
    void Invited(const std::string& guid, const std::string& sendDate = TimeManager::Today()) {
        Pushed("pal", "Pal", EChatDataType::MatchRequesting, guid, sendDate);
    }

    /// The community page's chat with the friend, open.
    Ref<CommunityUI_ChatUI_New> OpenChat() {
        Deck& deck = UserInfo::Instance().GetCurrentDeck();
        deck.Clear();
        deck.AddCard("C0003", Deck::kFullCardCount, 1);
        // The page's chat tab alone, which asks the backend nothing.
        const Ref<UIManager_Community> community = Chats().CommunityMng();
        community->GetObject()->SetActive(true);
        community->OpenChattingUI(*store->friendListDatas.front());
        EXPECT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
        const Ref<CommunityUI_ChatUI_New> window = Chats().MyChatUI();
        EXPECT_TRUE(window->IsActiveInHierarchy());
        return window;
    }

    /// The invitation items that show in the chat.
    std::vector<Ref<CommunityUI_MatchRequestingItem>> Items(const Ref<CommunityUI_ChatUI_New>& window) const {
        std::vector<Ref<CommunityUI_MatchRequestingItem>> shown;
        for (const auto item : window->GetObject()->FindAllInChildren<CommunityUI_MatchRequestingItem>()) {
            if (item->IsActiveInHierarchy()) shown.push_back(item);
        }
        return shown;
    }

    std::vector<Ref<LayeredUI>> Banners() const { return lobby->LayeredUI_New()->Layereds(); }

    static std::string Toast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        return toast && toast->IsActiveInHierarchy() ? toast->FindInChildren<Label>()->Text() : "";
    }

    BackendStub backend;
    InterfaceStage stage;
    Ref<LobbyManager> controller;
    Ref<NetworkManager> hub;
    Ref<UIManager_MainLobby> lobby;
    Ref<LobbyDataManager> store;
};

// Each invitation of one visit to the home screen brings up its own banner after the one before ran out and was
// withdrawn, also after a visit to the community page.
TEST_F(FriendMatch, EveryInvitationOfAVisitShowsItsBanner) {
    lobby->OpenCommunityPage();
    stage.Run(1);
    lobby->CloseCurPage(true);
    stage.Run(1);
    for (const std::string guid : {"first", "second", "third"}) {
        SCOPED_TRACE(guid);
        Invited(guid);
        ASSERT_EQ(Banners().size(), 1u);
        const Ref<LayeredUI> banner = Banners().front();
        ASSERT_TRUE(stage.RunUntil([&] { return banner->GetLayeredState() == OPEN; }, 5));
        EXPECT_TRUE(banner->GetObject()->IsActiveInHierarchy());
        EXPECT_THAT(banner->GetObject()->FindChild("Content/Message")->FindComponent<Label>()->Text(),
                    testing::HasSubstr("Pal"));
        ASSERT_TRUE(stage.RunUntil([&] { return Banners().empty(); }, 10));
        Receive("PushCancelledFriendMatch", Crypto::Encrypt(Format(R"({{"cancelledType": 0, "guid": "{0}"}})", guid)));
        stage.Run(1);
    }
}

// The banner asks the invited player to answer: the friend's invitation brings one that names the friend, the player's
// own, which the chat window records once the channel placed it, brings none.
TEST_F(FriendMatch, OnlyTheInvitedPlayerIsShownTheBanner) {
    struct Case {
        const char* senderId;
        const char* recverId;
        size_t banners;
    };
    for (const Case& row : {Case{"pal", "me", 1}, Case{"me", "pal", 0}}) {
        SCOPED_TRACE(row.senderId);
        const std::string guid = std::string("g-") + row.senderId;
        Chats().AddData({.senderId = row.senderId,
                         .senderNickname = row.senderId == std::string("me") ? "Me" : "Pal",
                         .recverId = row.recverId,
                         .recverNickname = row.recverId == std::string("me") ? "Me" : "Pal",
                         .dataType = EChatDataType::MatchRequesting,
                         .msgJson = guid,
                         .sendDate = TimeManager::Today()});
        ASSERT_EQ(Banners().size(), row.banners);
        if (row.banners > 0) {
            const Ref<LayeredUI> banner = Banners().front();
            ASSERT_TRUE(stage.RunUntil([&] { return banner->GetLayeredState() == OPEN; }, 5));
            EXPECT_THAT(banner->GetObject()->FindChild("Content/Message")->FindComponent<Label>()->Text(),
                        testing::HasSubstr("Pal"));
        }
        Chats().ClearMatchRequest(guid);
        ASSERT_TRUE(stage.RunUntil([&] { return Banners().empty(); }, 10));
    }
}

// The inviter's withdrawal clears the invitation on this side whatever the backend answers, so that the chat may close:
// its item is gone once pressed, so a window that went on waiting would offer nothing to press again.
TEST_F(FriendMatch, EveryAnswerToAWithdrawalLetsTheInviterCloseTheChat) {
    for (const char* word : {"SUCCEED", "ERR_DB", "ERR_MISMATCH_KEY"}) {
        SCOPED_TRACE(word);
        const Ref<CommunityUI_ChatUI_New> window = OpenChat();
        window->RequestFriendMatch();
        stage.Frames(3);
        const RequestFriendMatchResponse placed{.sendDate = TimeManager::Today(), .guid = std::string("g-") + word};
        Receive("RequestFriendMatchResult", Crypto::Encrypt(ToJson(placed)));
        ASSERT_TRUE(window->IsRequestedFriendMatch());
        ASSERT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
        window->Close();
        EXPECT_EQ(Toast(), UIText("00458"));
        EXPECT_TRUE(window->IsActiveInHierarchy());

        const std::vector<Ref<CommunityUI_MatchRequestingItem>> items = Items(window);
        ASSERT_EQ(items.size(), 1u);
        items.front()->CancelFriendMatch();
        stage.Frames(3);
        EXPECT_TRUE(Items(window).empty());
        Receive("RequestCancelFriendMatchResult", word);
        EXPECT_FALSE(window->IsRequestedFriendMatch());
        window->Close();
        EXPECT_FALSE(window->IsActiveInHierarchy());
    }
}

// While the hub is busy an answer would be dropped: the item stays to be answered again, and a time-out tries again
// each frame until it can go.
TEST_F(FriendMatch, AnAnswerWhileTheHubIsBusyLeavesTheInvitationOpen) {
    const Ref<CommunityUI_ChatUI_New> window = OpenChat();
    Invited("live");
    ASSERT_EQ(Items(window).size(), 1u);
    hub->RequestData();
    const Ref<CommunityUI_MatchRequestingItem> item = Items(window).front();
    item->AcceptFriendMatch();
    item->DefuseFriendMatch();
    stage.Frames(2);
    EXPECT_TRUE(item->IsActiveInHierarchy());
    hub->RecvData();
    item->DefuseFriendMatch();
    stage.Frames(3);
    EXPECT_TRUE(Items(window).empty());
    EXPECT_FALSE(window->ConfirmedDatas().back()->dataType == EChatDataType::MatchRequesting);

    // One that ran out while the hub was busy.
    hub->RequestData();
    Invited("lapsed", DateTime::TryParse(TimeManager::Today())->AddSeconds(-75).ToText());
    stage.Frames(5);
    ASSERT_EQ(Items(window).size(), 1u);
    hub->RecvData();
    stage.Frames(3);
    EXPECT_TRUE(Items(window).empty());
    EXPECT_FALSE(Chats().TryGetGroupData(window->XmlName())->HaveMatchingData());
}

// An invitation that the backend does not place is refused with its text, a word of no list and a reply that cannot be
// read alike, so that none stays waiting without a guid; a placed one reaches the community page's chat even once the
// hub's registry has let it go.
TEST_F(FriendMatch, AnInvitationIsPlacedOrRefusedWhateverTheReply) {
    const Ref<CommunityUI_ChatUI_New> window = OpenChat();
    const std::pair<std::string, std::string_view> refusals[] = {
        {"ERR_LACK_CARD", "00046"},
        {"ERR_NEVER_HEARD_OF", "00344"},
        {"not enciphered", "00344"},
        {Crypto::Encrypt(R"({"status": 1, "guid": "g"})"), "00344"},
    };
    for (const auto& [reply, textNo] : refusals) {
        SCOPED_TRACE(reply);
        window->RequestFriendMatch();
        ASSERT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
        ASSERT_TRUE(window->MatchRequestingData());
        Receive("RequestFriendMatchResult", reply);
        EXPECT_EQ(Toast(), UIText(textNo));
        EXPECT_FALSE(window->MatchRequestingData());
        EXPECT_TRUE(window->RequestingDatas().empty());
        EXPECT_FALSE(window->IsRequestedFriendMatch());
        Scenes::FindObject("LobbyMessageUI")->SetActive(false);
    }
    stage.TakeProblems();

    window->RequestFriendMatch();
    ASSERT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    // Another counted reply, which brings the count to nothing, empties the registry.
    hub->RequestData();
    hub->RecvData();
    const RequestFriendMatchResponse placed{.sendDate = TimeManager::Today(), .guid = "placed"};
    Receive("RequestFriendMatchResult", Crypto::Encrypt(ToJson(placed)));
    EXPECT_TRUE(window->IsRequestedFriendMatch());
    EXPECT_EQ(Items(window).size(), 1u);
}

// What the friendship messages do to the lists: an accepted request makes a friend at once, whatever page shows, and a
// withdrawn request leaves the received panel too.
TEST_F(FriendMatch, AFriendshipMessageKeepsTheListsTrue) {
    const auto message = [](int status, const char* id) {
        return Crypto::Encrypt(
            Json{{"Status", status},
                 {"FriendInfo",
                  Json{{"id", id}, {"nickname", std::string("Nick") + id}, {"mainCard", std::string("C0003")}}}}
                .Write());
    };
    const Ref<UIManager_Community> community = Chats().CommunityMng();
    community->GetObject()->SetActive(true);

    // With both pages closed, the new friend's chat takes a line at once, and the lines they send show their main
    // card beside them, before the friend list is asked for again.
    Receive("PushFriendshipMessage", message(2, "new"));
    community->OpenChattingUI(FriendData(FriendData::S2CData{.id = "new", .nickname = "Nicknew"}));
    ASSERT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    const Ref<CommunityUI_ChatUI_New> chat = Chats().MyChatUI();
    ASSERT_TRUE(chat->IsActiveInHierarchy());
    EXPECT_TRUE(chat->IsStillFriend());
    Pushed("new", "Nicknew", EChatDataType::OtherChattingMsg, "hello");
    stage.Frames(30);
    const auto lines = chat->GetObject()->FindAllInChildren<CommunityUI_ChattingMsgItem>();
    ASSERT_EQ(lines.size(), 1u);
    const Ref<Sprite> card = ResourceManager::Instance().GetCardImageSprite("C0003");
    ASSERT_TRUE(card);
    const auto pictures = lines.front()->GetObject()->FindAllInChildren<Image>();
    EXPECT_TRUE(std::ranges::any_of(pictures, [&](const Ref<Image>& image) { return image->GetSprite() == card; }));
    chat->Close();
    stage.Frames(3);

    // With the friend list showing, the new friend's row opens a chat that takes a line, not one that says they are
    // no longer friends.
    community->OpenPage(2);
    ASSERT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    ASSERT_TRUE(community->ListPage()->IsActiveInHierarchy());
    Receive("PushFriendshipMessage", message(2, "later"));
    const auto& rows = community->ListPage()->FriendListPanel()->FriendlistData();
    const auto row = std::ranges::find_if(rows, [](const auto& data) { return data->id == "later"; });
    ASSERT_NE(row, rows.end());
    community->OpenChattingUI(**row);
    ASSERT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    EXPECT_TRUE(Chats().MyChatUI()->IsStillFriend());
    Chats().MyChatUI()->Close();
    stage.Frames(3);

    community->OpenPage(0);
    ASSERT_TRUE(stage.FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    const Ref<CommunityUI_AddFriendPage> page = community->AddFriendPage();
    ASSERT_TRUE(page->IsActiveInHierarchy());
    Receive("PushFriendshipMessage", message(1, "asker"));
    ASSERT_EQ(page->RequestedPanel()->RequestedDatas().size(), 1u);
    Receive("PushFriendshipMessage", message(3, "asker"));
    EXPECT_TRUE(page->RequestedPanel()->RequestedDatas().empty());
    EXPECT_TRUE(std::ranges::none_of(store->requestedDatas, [](const auto& request) { return request.id == "asker"; }));
}

// A match's result stands in the chat at its own height, however often the interface is laid out.
TEST_F(FriendMatch, AResultKeepsItsHeightInTheChat) {
    const Ref<CommunityUI_ChatUI_New> window = OpenChat();
    Pushed("pal", "Pal", EChatDataType::MatchResult,
           R"({"senderResult": 1, "senderRankRating": 0, "recverResult": 2, "recverRankRating": 0})");
    stage.Frames(30);
    const auto items = window->GetObject()->FindAllInChildren<CommunityUI_MatchResultItem>();
    ASSERT_EQ(items.size(), 1u);
    const float height = Assets::Find<Template>("lobby/ui/CMUI_MatchResultItem")->Root()->GetRect()->Height();
    EXPECT_EQ(items.front()->GetHeight(), height);
    EXPECT_EQ(items.front()->GetObject()->Parent()->GetRect()->Height(), height);
}

}  // namespace
}  // namespace duelgate::test
