#include <gmock/gmock.h>

#include "game/lobby/data/BroadcastManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/LobbyCardItemUI.h"
#include "game/ui/framework/ForwardCanvasHelper.h"

namespace duelgate::test {
namespace {

/// A list owner that holds one card at each place.
class CardList : public Component, public IItemData<std::optional<CardItemData>> {
public:
    std::optional<CardItemData> GetItemData(int index) override {
        if (index < 0 || index >= static_cast<int>(cards.size())) return std::nullopt;
        return cards[index];
    }

    std::vector<CardItemData> cards;
};

TEST(LobbyCardItem, ItDrawsItsListsCardAndATapNotADragOpensItsInformation) {
    InterfaceStage stage;
    const Ref<Object> holder = Object::Create("List");
    holder->SetParent(stage.screen);
    const Ref<CardList> list = holder->AddComponent<CardList>();
    list->cards = {{"C0003", 3}, {"C0001", 2}};
    const Ref<LobbyCardItemUI> cell =
        MakeCopy(Assets::Find<Template>("common/ui/LobbyCardItem")->Root(), holder)->FindComponent<LobbyCardItemUI>();
    cell->itemIndex = 1;
    cell->UpdateUI();
    stage.Frames(1);

    // C0001 is a Rare card, shown at the level that its class begins at.
    ASSERT_TRUE(cell->parentInterface);
    const Ref<CardInfoUI> face = cell->GetObject()->FindChild("Face")->FindComponent<CardInfoUI>();
    EXPECT_EQ(cell->cardkey, "C0001");
    EXPECT_EQ(cell->cardCount, 2);
    EXPECT_EQ(face->CardLevel(), 2);

    // The list changed: only "Info" and "Card" redraw it.
    list->cards[1] = {"C0003", 5};
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {"Deck"});
    stage.Frames(1);
    EXPECT_EQ(cell->cardkey, "C0001");
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {"Card"});
    stage.Frames(1);
    EXPECT_EQ(cell->cardkey, "C0003");
    EXPECT_EQ(cell->cardCount, 5);
    EXPECT_EQ(face->CardLevel(), 1);

    // A click that ends a drag opens nothing; one that ends a press opens the overlay's card information.
    const Ref<CardInfoPopUpUI> popUp = ForwardCanvasHelper::GetCardInfoUI();
    cell->SetCurUIEventState(EUIEventState::BeginDrag);
    cell->OnPointerClick({});
    stage.Frames(1);
    EXPECT_FALSE(popUp->IsActive());
    cell->SetCurUIEventState(EUIEventState::PointerDown);
    cell->OnPointerClick({});
    stage.Frames(2);
    ASSERT_TRUE(popUp->IsActive());
    EXPECT_EQ(popUp->CardKey(), "C0003");

    // Without a card at its place it keeps what it drew.
    cell->itemIndex = 7;
    cell->UpdateUI();
    EXPECT_EQ(cell->cardkey, "C0003");
}

}  // namespace
}  // namespace duelgate::test
