/*
 * Checks the player's record: money, deck, inventory and emoticons. Money has two sides, the
 * amount already shown and a pending change, and setters add to the pending part until the screen
 * applies it. The money tests listen to the UI's broadcasts and compare the messages in order. The
 * deck and emoticon tests go through counts, ordering and ownership at their limits.
 */
#include <gmock/gmock.h>

#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/TakeRewardData.h"
#include "game/lobby/data/UserInfo.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Joins the messages it hears into one string, each followed by a space, so a single comparison
// covers both their number and their order.
class Money : public testing::Test, public Tracked, public IListener<std::string> {
protected:
    Money() { BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this); }

    void Listen(const std::string& message) override { heard += message + " "; }

    // Runs a frame and then empties the string, so each call tells only what was heard since the
    // last one.
    std::string Announced() {
        stage.Frame();
        return std::exchange(heard, "");
    }

    Stage stage;
    UserInfo& user = UserInfo::Instance();
    std::string heard;
};

TEST_F(Money, NothingChangesBeforeTheRecordArrives) {
    // Without a loaded record the setters do nothing: no message, no pending change and no new
    // deck or main card.
    user.SetMagicInk(5);
    user.SetCash(5);
    user.SetMainCardNo("C0001");
    user.SetCurrentCardDeck(2);
    EXPECT_EQ(Announced(), "");
    EXPECT_EQ(user.GetMagicInk() + user.cashBeforeApply() + user.amountOfChangeCash + user.CurrentDeckIndex(), 0);
    EXPECT_EQ(user.MainCardNo(), "");

    // The flag turns the next cash message into UserCashUfx and is then cleared.
    user.UseCashUfx = true;
    user.SetUserInfoData(FromJson<UserInfoData>(R"({"MagicInk": 100, "Cash": 7})"));
    EXPECT_EQ(Announced(), "UserGameMoney UserCashUfx ");
    EXPECT_FALSE(user.UseCashUfx);
    EXPECT_EQ(user.magicInkBeforeApply(), 100);
}

TEST_F(Money, ChangesAddUpUntilTheyAreShown) {
    user.SetUserInfoData({.MagicInk = 100, .Cash = 40});
    Announced();

    user.UseGoldUfx = true;
    // The pending change is the sum of the steps, +50 and -20, so 30 in all. The shown amount
    // stays at 100 until it is applied.
    for (const int amount : {100, 150, 130}) user.SetMagicInk(amount);
    user.SetCash(10);
    // The flag marks one ink message; the other one is the plain UserGameMoney.
    EXPECT_EQ(Announced(), "UserGoldUfx UserGameMoney UserCash ");
    EXPECT_EQ(user.magicInkBeforeApply(), 100);

    // With +30 pending, a part must be above 0 and at most 30. For the cash, with -30 pending, the
    // signs are turned round. A refused part sends no message.
    for (const int part : {0, 31, -1}) EXPECT_FALSE(user.ApplyAmountOfChangeMagicInk(part)) << part;
    for (const int part : {-31, 1}) EXPECT_FALSE(user.ApplyAmountOfChangeCash(part)) << part;
    EXPECT_TRUE(user.ApplyAmountOfChangeMagicInk(30));
    // A part of the change may be applied: the shown cash goes from 40 to 30 and -20 stays
    // pending.
    EXPECT_TRUE(user.ApplyAmountOfChangeCash(-10));
    EXPECT_EQ(Announced(), "UserGoldUfx UserCashUfx ");
    EXPECT_EQ(user.magicInkBeforeApply(), 130);
    EXPECT_EQ(user.cashBeforeApply(), 30);
}

TEST_F(Money, ARewardRemembersWhatThePlayerHadBeforeIt) {
    user.SetUserInfoData({.MagicInk = 100, .Cash = 40});
    // C0001 is listed twice, and the later count of 2 replaces the 1.
    user.inventory.SetInventory({{"C0001", 1}, {"C0003", 4}, {"C0001", 2}});
    // The snapshot must be taken before the reward is added. It holds its own inventory, so the
    // cards included below do not show up in it.
    const TakeRewardData reward = TakeRewardData::Before();
    user.SetMagicInk(150);
    // The count given is the new total, so the player has 3 afterwards and not 2 + 3.
    user.inventory.IncludeCard({"C0001", 3}, false);
    user.inventory.IncludeCard({"S0001", 1}, false);

    EXPECT_EQ(reward.prevGameMoneyAmount, 100);
    EXPECT_EQ(reward.prevCashAmount, 40);
    EXPECT_EQ(reward.prevInventory->GetCardCount("C0001"), 2);
    EXPECT_EQ(reward.prevInventory->GetCardCount("S0001"), 0);
    EXPECT_EQ(user.inventory.GetCardCount("C0001"), 3);
}

TEST(Deck, KeepsItsOrderCountAndCost) {
    LoadedStage stage;
    // A card with a count of 0 is left out. The average is (1 * 3 + 3 * 2) / 4 = 2.25 and is
    // rounded to 2.2.
    UserInfo::Instance().SetDeck({{"C0001", 1, 7}, {"C0005", 0, 1}, {"C0003", 3, 1}});  // They cost 3, 2 and 2.
    Deck& deck = UserInfo::Instance().GetCurrentDeck();
    EXPECT_FALSE(deck.HasCard("C0005"));
    EXPECT_FLOAT_EQ(deck.avgDeckCost(), 2.2f);

    deck.AddCard("C0001", 2, 5);
    deck.SubCard("C0003", 2);
    EXPECT_EQ(deck.TryGetCardData("C0001")->level, 1);
    // Three cards at 3 and one at 2 make 11 / 4 = 2.75, which is rounded to 2.8. Together with the
    // 2.2 above this shows that a half goes to the even digit.
    EXPECT_FLOAT_EQ(deck.avgDeckCost(), 2.8f);

    // Taking away more than the 3 cards held removes the card; the count does not go below 0.
    deck.SubCard("C0001", 5);
    EXPECT_EQ(deck.NowCardWeight(), 1);
    EXPECT_FLOAT_EQ(deck.avgDeckCost(), 2);

    // 1 + 29 = 30 cards fill the deck. C0001 was removed before, so it comes back behind C0003, at
    // index 1.
    deck.AddCard("C0001", 29, 1);
    EXPECT_TRUE(deck.isFilled());
    EXPECT_EQ(deck.GetKeyByIndex(1), "C0001");
    // An index outside the deck gives an empty key on either side.
    EXPECT_EQ(deck.GetKeyByIndex(2) + deck.GetKeyByIndex(-1), "");

    deck.AddCard("C9999", 1, 1);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("AddCard, C9999 is not found")));
    EXPECT_FALSE(deck.isFilled());

    // The sum must not overflow into a negative card count.
    deck.AddCard("C0001", std::numeric_limits<int>::max(), 1);
    EXPECT_GT(deck.NowCardWeight(), 0);
}

TEST(EmoticonInventory, OnlyOwnedEmoticonsComeFirstAndFillSlots) {
    Stage stage;
    EmoticonInventory emoticons;
    // Only x and z are owned. The empty id is skipped, and the second x adds no entry.
    for (const char* id : {"w", "x", "", "y", "z", "x"}) emoticons.AddEmoticons(id, *id == 'x' || *id == 'z');
    emoticons.SortEmoticons();
    std::string order;
    for (int index = 0; const auto emoticon = emoticons.TryGetEmoticonInfo(index); ++index) order += emoticon->itemNo;
    // Owned emoticons come first, and within each group the order in which they were added is
    // kept.
    EXPECT_EQ(order, "xzwy");
    EXPECT_EQ(emoticons.hasEmoticonCount(), 2);

    // w is not owned, so its slot stays empty without a report. Setting y on its own is reported
    // and leaves x in slot 1.
    emoticons.SetEmoticonSlots({"w", "x"});
    emoticons.SetEmoticonSlot(1, "y");
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Emoticon(y) not found!")));
    EXPECT_EQ(emoticons.setSlotCount(), 1);
    EXPECT_EQ(emoticons.TryGetSlotEmoticonInfo(1)->itemNo, "x");
    // The empty id matches the slot that was left empty.
    EXPECT_TRUE(emoticons.ContainSlotEmoticon(""));
}

// A box's emoticon comes in the reply's list and then once more from the reward screen.
TEST(EmoticonInventory, AnIdThatIsListedAlreadyIsNotListedTwice) {
    struct Case {
        bool listedAsOwned;
        bool addedAsOwned;
        // The emoticon is owned if either call said so; a later false does not take it away.
        bool owned;
    };
    for (const Case& c :
         std::vector<Case>{{false, true, true}, {true, true, true}, {true, false, true}, {false, false, false}}) {
        EmoticonInventory emoticons;
        emoticons.AddEmoticons("EMC002_1", c.listedAsOwned);
        emoticons.AddEmoticons("EMC003_1", false);
        emoticons.AddEmoticons("EMC002_1", c.addedAsOwned);
        emoticons.SortEmoticons();
        EXPECT_EQ(emoticons.EmoticonCount(), 2);
        EXPECT_EQ(emoticons.hasEmoticonCount(), c.owned ? 1 : 0);
        // Finds owned emoticons only, so it gives null for one that is merely listed.
        const auto owned = emoticons.TryGetEmoticon("EMC002_1");
        ASSERT_EQ(owned != nullptr, c.owned);
        // Both lookups must give the same object, as ownership is noted on the entry already
        // listed.
        if (owned) EXPECT_EQ(owned, emoticons.TryGetEmoticonInfo(0));
        EXPECT_EQ(emoticons.TryGetEmoticonInfo(0)->hasItem, c.owned);
    }
}

}  // namespace
}  // namespace duelgate::test
