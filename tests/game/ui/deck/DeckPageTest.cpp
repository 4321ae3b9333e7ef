// The deck page in the lobby as the scene builds it: its refusals while a match is being looked for or the lobby
// tutorial runs, and its badges.
#include <gmock/gmock.h>

#include "game/core/CardUpgradeData_New.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserClientInfo.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Collection.h"
#include "game/ui/deck/DeckPageUI_DeckTab_Deck.h"
#include "game/ui/deck/DeckPageUI_EmoticonTab.h"
#include "game/ui/deck/DeckSliderPopUpUI.h"
#include "game/ui/deck/MyCardInfoPopUpUI.h"
#include "game/ui/deck/UIManager_CardDeck.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/UpdatedIconUI.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

// Takes the matchmaker's place so that a test sets the searching state through busy alone. The
// overrides start and cancel nothing, hence no match service is needed.
class StandInMatchmaker : public NewGameLiftClientManager {
public:
    bool isRequesting() const override { return busy; }
    void RequestPersonalMatchAsync() override {}
    void StartFriendMatching(std::string) override {}
    Routine CancelMatchAsync() override { co_return; }

    bool busy = false;
};

// A full deck of C0003, which the player owns with the pieces and the gold of its next upgrade.
class DeckPage : public testing::Test {
protected:
    // Builds the lobby from its template, fills the account and opens the deck page, in that
    // order: the page is opened on the finished deck, and page is looked up only after it has
    // opened.
    DeckPage() {
        GlobalGameData::cardUpgradeData = upgrades;
        // Added before the lobby is copied onto the screen, so the lobby starts with this
        // matchmaker already in the scene.
        matchmaker = Object::Create("Matchmaker")->AddComponent<StandInMatchmaker>();
        const Ref<LobbyManager> controller = MakeCopy(Assets::Find<Template>("LobbyStart")->Root(), stage.screen)
                                                 ->FindInChildren<LobbyManager>(Inactive::Include);
        stage.Frames(2);
        lobby = controller->UIManager();
        UserInfo& user = UserInfo::Instance();
        user.Id = "u1";
        user.SetUserInfoData({.ID = "u1", .MagicInk = 1000, .CurrentDeckIndex = 0});
        user.tutorialFlag = 111;
        user.inventory.Clear();
        user.inventory.IncludeCard({.cardNo = "C0003",
                                    .haveCardCount = 8,
                                    .havePieceCount = 10,
                                    .cardClass = ECardClass::ECardClass_Normal,
                                    .level = 1},
                                   false);
        user.GetCurrentDeck().Clear();
        // One card fills the whole deck, 30 copies, added straight to the deck data and so not
        // held to the 8 that the slider grants a Normal card. A copy lost in a test shows in the
        // deck's weight.
        user.GetCurrentDeck().AddCard("C0003", Deck::kFullCardCount, 1);
        EmoticonInventory& emoticons = user.emoticonInventory;
        emoticons.Clear();
        emoticons.AddEmoticons("EMC001_1", true);
        lobby->OpenDeckPage();
        stage.Frames(2);
        page = UIManagerBase::GetManager<UIManager_CardDeck>();
    }

    // Returns the message on show and hides it, so that one action's message cannot pass for the
    // next one's. A toast that was never created and one that is hidden both give an empty string.
    std::string TakeToast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        if (!toast || !toast->IsActive()) return "";
        const std::string text = toast->FindChild("Message")->FindComponent<Label>()->Text();
        toast->SetActive(false);
        return text;
    }

    // Opens the popup on C0003 with 10 pieces at level 1, the same figures as its inventory
    // record, so an upgrade would have something to work with if nothing refused it.
    Ref<MyCardInfoPopUpUI> OwnCard() {
        const Ref<MyCardInfoPopUpUI> popUp = lobby->MyCardInfoPopUp();
        popUp->SetData("", "C0003", 10, 1, CardInfoUI::EStyle::Inventory);
        popUp->Open();
        return popUp;
    }

    // The slider may not exist yet, which counts as not showing. The check takes in the parents,
    // because an active slider under a hidden parent is not visible either.
    static bool SliderShows() {
        const Ref<Object> slider = Scenes::FindObject(DeckSliderPopUpUI::kName);
        return slider && slider->IsActiveInHierarchy();
    }

    std::shared_ptr<const CardUpgradeData_New> upgrades = std::make_shared<CardUpgradeData_New>();
    InterfaceStage stage;
    Ref<StandInMatchmaker> matchmaker;
    Ref<UIManager_MainLobby> lobby;
    Ref<UIManager_CardDeck> page;
};

struct Case {
    std::string_view action;
    std::string_view toast;
};

// Runs each action by name and expects a message, no slider and no request, then checks at the end
// that the deck is still whole.
TEST_F(DeckPage, WhileAMatchIsLookedForNothingOnThePageChangesTheDeck) {
    // Set only now, after the page has opened, so the refusals come from the actions and not from
    // the opening.
    matchmaker->busy = true;
    const Ref<DeckPageUI_DeckTab_Deck> deck = page->DeckTab()->DeckUI();
    const std::map<std::string_view, std::function<void()>> actions = {
        {"tap a deck card",
         [&] { deck->GetObject()->FindChild("Row/Content/Card")->FindComponent<LobbyDeckCard>()->OnPointerClick({}); }},
        {"switch decks", [&] { deck->ChangeDeck(1); }},
        {"ask to empty", [&] { deck->OpenDeckClearPopUp(); }},
        {"empty", [&] { deck->DeckClear(); }},
        {"use", [&] { OwnCard()->IncludeCardOnDeck(); }},
        {"upgrade", [&] { OwnCard()->UpgradeCard(); }},
        {"main card", [&] { OwnCard()->MainCardSelect(); }},
        {"equip an emoticon",
         [&] {
             const Ref<DeckPageUI_EmoticonTab> tab = page->EmoticonTab();
             tab->SelectEmoticon(0);
             tab->SetEmoticonSlot(2);
         }},
    };
    // The order of the cases comes from this list and not from the map, which sorts its names.
    // Text 00400 serves the changes to cards, while switching, the main card and emoticons have
    // texts of their own.
    for (const Case& c : {Case{"tap a deck card", "00400"}, Case{"switch decks", "00399"},
                          Case{"ask to empty", "00400"}, Case{"empty", "00400"}, Case{"use", "00400"},
                          Case{"upgrade", "00400"}, Case{"main card", "00401"}, Case{"equip an emoticon", "00407"}}) {
        actions.at(c.action)();
        stage.Frames(1);
        EXPECT_EQ(TakeToast(), UIText(c.toast)) << c.action;
        EXPECT_FALSE(SliderShows()) << c.action;
        EXPECT_FALSE(NetworkManager::IsRequesting()) << c.action;
        // OwnCard leaves its popup open after a refusal, so it is closed before the next action.
        if (lobby->MyCardInfoPopUp()->IsActive()) lobby->MyCardInfoPopUp()->Close();
    }
    EXPECT_EQ(UserInfo::Instance().GetCurrentDeck().NowCardWeight(), Deck::kFullCardCount);
    EXPECT_EQ(UserInfo::Instance().CurrentDeckIndex(), 0);
}

TEST_F(DeckPage, InTheDeckSettingStepOfTheTutorialOnlyTheGuidedActionsGoOn) {
    // Replaces the 111 of the fixture once the page is open, so the step governs the actions
    // alone.
    UserInfo::Instance().tutorialFlag = 4;
    const Ref<DeckPageUI_DeckTab_Deck> deck = page->DeckTab()->DeckUI();
    const Ref<DeckPageUI_DeckTab_Collection> collection = page->DeckTab()->CollectionUI();
    // Kept to compare after the loop: a sort that went through would change the label.
    const std::string order = collection->SortTextLabel()->Text();
    const std::map<std::string_view, std::function<void()>> actions = {
        {"switch decks", [&] { deck->ChangeDeck(1); }},
        {"ask to empty", [&] { deck->OpenDeckClearPopUp(); }},
        {"sort",
         [&] { collection->GetObject()->FindChild("Sort")->FindComponent<CustomButton>()->OnClickEvent.Raise(); }},
        {"upgrade", [&] { OwnCard()->UpgradeCard(); }},
        {"main card", [&] { OwnCard()->MainCardSelect(); }},
        {"open the emoticon tab", [&] { page->EmoticonTab()->Open(); }},
    };
    for (const auto& [action, toast] :
         std::vector<std::pair<std::string_view, std::string_view>>{{"switch decks", "00177"},
                                                                    {"ask to empty", "00177"},
                                                                    {"sort", "00177"},
                                                                    {"upgrade", "00177"},
                                                                    {"main card", "00177"},
                                                                    {"open the emoticon tab", "00177"}}) {
        actions.at(action)();
        stage.Frames(1);
        EXPECT_EQ(TakeToast(), UIText(toast)) << action;
        EXPECT_FALSE(NetworkManager::IsRequesting()) << action;
        if (lobby->MyCardInfoPopUp()->IsActive()) lobby->MyCardInfoPopUp()->Close();
    }
    EXPECT_EQ(collection->SortTextLabel()->Text(), order);
    EXPECT_FALSE(page->EmoticonTab()->IsActive());

    // A deck card's tap is ignored without a word.
    deck->GetObject()->FindChild("Row/Content/Card")->FindComponent<LobbyDeckCard>()->OnPointerClick({});
    stage.Frames(1);
    EXPECT_EQ(TakeToast(), "");
    EXPECT_FALSE(SliderShows());
}

TEST_F(DeckPage, TheOwnCardPopUpOffersNoUpgradeThatTheTablePricesAtNothing) {
    // C0001 is a Rare card, which begins at level 2: the table charges nothing below it.
    const Ref<MyCardInfoPopUpUI> popUp = lobby->MyCardInfoPopUp();
    struct Case {
        int level, pieces;
        bool offered;
    };
    // Level 1 has pieces to spare yet no price, so a bare comparison of 10 pieces with a price of
    // 0 would wrongly offer it. At level 2 the price is 4 pieces: 3 is one short, 4 just enough.
    for (const Case& c : {Case{1, 10, false}, Case{2, 3, false}, Case{2, 4, true}}) {
        UserInfo::Instance().inventory.IncludeCard({.cardNo = "C0001",
                                                    .haveCardCount = 1,
                                                    .havePieceCount = c.pieces,
                                                    .cardClass = ECardClass::ECardClass_Rare,
                                                    .level = c.level},
                                                   false);
        popUp->SetData("", "C0001", c.pieces, c.level, CardInfoUI::EStyle::Inventory);
        popUp->Open();
        stage.Frames(1);
        EXPECT_EQ(popUp->upgradeBtn()->State() == ActivatableButton::EState::Activation, c.offered) << c.level;
        popUp->Close();
        stage.Frames(1);
    }
}

TEST_F(DeckPage, ACollectionCardWhoseRecordIsGoneOpensNoEmptyPopUp) {
    // The collection shows C0001 too; then the inventory is filled again without it, as while a reload is under way.
    UserInfo& user = UserInfo::Instance();
    user.inventory.IncludeCard(
        {.cardNo = "C0001", .haveCardCount = 1, .cardClass = ECardClass::ECardClass_Rare, .level = 2}, false);
    const Ref<DeckPageUI_DeckTab_Collection> collection = page->DeckTab()->CollectionUI();
    // The keys are collected anew before the view is updated, so that C0001 gets the cell looked
    // for below.
    collection->CreateCollectionCardKey();
    collection->UpdateCollectionView();
    stage.Frames(1);
    Ref<CollectionCard> cell;
    for (const Ref<CollectionCard> each : collection->GetObject()->FindAllInChildren<CollectionCard>()) {
        if (each->cardkey == "C0001") cell = each;
    }
    ASSERT_TRUE(cell);
    // C0003 is fetched before the clear, which removes both records, and goes back alone. The cell
    // found above still carries C0001, now a key without a record.
    const auto kept = user.inventory.TryGetData("C0003");
    user.inventory.Clear();
    user.inventory.IncludeCard(*kept, false);

    cell->OnPointerClick({});
    stage.Frames(1);
    EXPECT_FALSE(lobby->MyCardInfoPopUp()->IsActiveInHierarchy());
    // The popup for owned cards and the general one both stay shut: the tap must not fall back
    // from one to the other.
    EXPECT_FALSE(lobby->CardInfoPopUp()->IsActiveInHierarchy());
}

TEST_F(DeckPage, LeavingTheEmoticonTabOrThePageMarksNewEmoticonsSeen) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    UserClientInfo& badges = store->UserClientInfos();
    badges.LoadUserClientInfo();
    // As the lobby's start-up does once the badge store has loaded.
    badges.RegistListener(Ref<IListener<EUserInfoType>>(lobby.Get()));
    EmoticonInventory& emoticons = UserInfo::Instance().emoticonInventory;
    // Adding the emoticon is only half of it: the broadcast tells the listeners of the badge
    // store, and the frame lets the icons follow.
    const auto obtain = [&](std::string_view itemNo) {
        emoticons.AddEmoticons(std::string(itemNo), true);
        badges.Broadcast(EUserInfoType::EMOTICON_INFO);
        stage.Frames(1);
    };
    const Ref<UpdatedIconUI> tabBadge = lobby->EmoticonUpdatedIconUI();
    const Ref<UpdatedIconUI> bottomBadge = lobby->BottomDeckUpdatedIconUI();
    ASSERT_TRUE(tabBadge && bottomBadge);
    ASSERT_TRUE(lobby->DeckUpdatedIconUI());

    // Closing the tab while its badge shows.
    obtain("EMC002_1");
    EXPECT_TRUE(tabBadge->IsActiveInHierarchy());
    EXPECT_TRUE(bottomBadge->IsActiveInHierarchy());
    const Ref<DeckPageUI_EmoticonTab> tab = page->EmoticonTab();
    // No frame passes between opening and closing, so even the shortest visit counts as having
    // seen the emoticon.
    tab->Open();
    tab->Close();
    stage.Frames(1);
    EXPECT_FALSE(tabBadge->IsActiveInHierarchy());
    EXPECT_FALSE(bottomBadge->IsActiveInHierarchy());
    // The store's entry must be cleared too, not just the icon hidden.
    EXPECT_FALSE(badges.GetUpdateInfoByKey(EUserInfoType::EMOTICON_INFO, "EMC002_1"));

    // The tab put away with the page, while the bottom bar's badge shows.
    tab->Open();
    // Obtained with the tab already open, so opening cannot have marked it; only the page's going
    // away is left to do so.
    obtain("EMC003_1");
    EXPECT_TRUE(bottomBadge->IsActiveInHierarchy());
    // Hides the page's object without closing the tab, so the tab has to notice that it went
    // inactive with its parent.
    page->GetObject()->SetActive(false);
    stage.Frames(1);
    EXPECT_FALSE(bottomBadge->IsActiveInHierarchy());
    EXPECT_FALSE(badges.GetUpdateInfoByKey(EUserInfoType::EMOTICON_INFO, "EMC003_1"));
}

}  // namespace
}  // namespace duelgate::test
