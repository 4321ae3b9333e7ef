#include <gmock/gmock.h>

#include "devserver/Decks.h"
#include "devserver/LocalBackend.h"

namespace duelgate::test {
namespace {

// A veteran owns the starter cards (C0003 4 copies, S0001 2, ...) and has them in deck 0, which is full.
class Decks : public LocalBackend {
protected:
    Decks() { player = NewVeteran("veteran-device"); }

    devserver::HttpAnswer Ask(std::string_view command, Json keys = Json::Object()) {
        return AskAs(player, command, std::move(keys));
    }
    std::string Insert(int deck, std::string_view cardNo, int count) {
        return Ask("InsertCardToDeck", {{"DeckIndex", deck}, {"CardNo", cardNo}, {"Count", count}}).body;
    }
    std::string Remove(int deck, std::string_view cardNo, int count) {
        return Ask("RemoveCardToDeck", {{"DeckIndex", deck}, {"CardNo", cardNo}, {"Count", count}}).body;
    }
    std::vector<std::pair<std::string, int>> Deck(int index) { return backend->Store().Deck(player.id, index); }
    devserver::Account Account() { return *backend->Store().Find(player.id); }
    devserver::OwnedCard Card(std::string_view cardNo) {
        for (const auto& card : backend->Store().Inventory(player.id)) {
            if (card.cardNo == cardNo) return card;
        }
        return {};
    }
    /// Writes a card's pieces and the player's gold, as a reward would have.
    void Give(std::string_view cardNo, int pieces, int gold) {
        devserver::Database database(Choices().database);
        database.Run("UPDATE cards SET pieces = ? WHERE account_id = ? AND card_no = ?",
                     {int64_t{pieces}, player.id, std::string(cardNo)});
        database.Run("UPDATE accounts SET magic_ink = ? WHERE id = ?", {int64_t{gold}, player.id});
    }

    Player player;
};

TEST_F(Decks, ADeckTakesOnlyOwnedCopiesWithinTheClassLimitAndThirtyCards) {
    // C0003 is owned 4 times; C0002 not at all; a legend card has a limit of 2 but none is owned.
    struct Case {
        std::string_view cardNo;
        int count;
        std::string_view word;
    };
    for (const Case& refused :
         {Case{"C0002", 1, "ERR_NO_CARD"}, Case{"X9999", 1, "ERR_NO_CARD"}, Case{"C0003", 5, "ERR_LACKCARD"},
          Case{"C0003", 0, "ERR_LACKCARD"}, Case{"C0003", -2, "ERR_LACKCARD"}}) {
        EXPECT_EQ(Insert(1, refused.cardNo, refused.count), refused.word) << refused.cardNo << " " << refused.count;
    }
    EXPECT_TRUE(Deck(1).empty());

    const Json reply = Opened(Ask("InsertCardToDeck", {{"DeckIndex", 1}, {"CardNo", "C0003"}, {"Count", 3}}));
    EXPECT_EQ(reply["CardNo"].ToText(), "C0003");
    EXPECT_EQ(reply["Count"].As<int>(), 3);
    EXPECT_EQ(Insert(1, "C0003", 2), "ERR_LACKCARD");  // 5 of the 4 owned.
    // Deck 0 is full: a copy more is over its size, once one is out it fits again.
    ASSERT_EQ(Remove(0, "C0003", 1).find("ERR"), std::string::npos);
    EXPECT_EQ(Insert(0, "C0003", 1).find("ERR"), std::string::npos);
    EXPECT_EQ(Insert(0, "C0003", 1), "ERR_LACKCARD");
    devserver::Database database(Choices().database);
    database.Run("UPDATE cards SET count = 8 WHERE account_id = ? AND card_no = 'C0005'", {player.id});
    EXPECT_EQ(Insert(0, "C0005", 1), "ERR_WEIGHTOVER");
    EXPECT_EQ(Insert(2, "C0003", 1).find("ERR"), std::string::npos);  // The same copies may stand in every deck.
    EXPECT_EQ(Insert(3, "C0003", 1), "ERR_MISMATCH_KEY");
}

// Counts that no deck can hold, on top of a copy that is in: none of them may wrap a sum around to a count that fits.
TEST_F(Decks, ACountBeyondWhatADeckHoldsIsRefusedAndChangesNothing) {
    ASSERT_EQ(Insert(1, "C0003", 1).find("ERR"), std::string::npos);
    for (const int64_t count :
         {int64_t{2147483647}, int64_t{2147483646}, int64_t{4294967297}, int64_t{-2147483648}, int64_t{31}}) {
        const auto answer = Ask("InsertCardToDeck", {{"DeckIndex", 1}, {"CardNo", "C0003"}, {"Count", count}});
        EXPECT_EQ(answer.body.substr(0, 4), "ERR_") << count;
        EXPECT_EQ(Deck(1), (std::vector<std::pair<std::string, int>>{{"C0003", 1}})) << count;
        const auto removal = Ask("RemoveCardToDeck", {{"DeckIndex", 1}, {"CardNo", "C0003"}, {"Count", count}});
        EXPECT_EQ(removal.body.substr(0, 4), "ERR_") << count;
        EXPECT_EQ(Deck(1).size(), 1u) << count;
    }
}

TEST_F(Decks, RemovingTakesNoMoreThanTheDeckHoldsAndClearingEmptiesOnlyThatDeck) {
    EXPECT_EQ(Remove(0, "C0003", 5), "ERR_LACKCARD");
    EXPECT_EQ(Remove(0, "C0002", 1), "ERR_LACKCARD");
    ASSERT_EQ(Remove(0, "C0003", 4).find("ERR"), std::string::npos);
    EXPECT_EQ(Opened(Ask("RequestUserDeck", {{"DeckIndex", 0}})).Count(), 8);  // C0003 has left it.
    ASSERT_EQ(Insert(1, "S0001", 2).find("ERR"), std::string::npos);
    EXPECT_EQ(Ask("RemoveAllCardDeck", {{"DeckIndex", 0}}).body, "SUCCEED");
    EXPECT_TRUE(Deck(0).empty());
    EXPECT_EQ(Ask("RequestUserDeck", {{"DeckIndex", 0}}).body, "ERR_NO_DECK");
    EXPECT_EQ(Deck(1).size(), 1u);
}

TEST_F(Decks, SwitchingDecksIsKeptAndAnswersTheNewDeck) {
    ASSERT_EQ(Insert(2, "S0003", 4).find("ERR"), std::string::npos);
    const Json reply = Opened(Ask("UpdateSelectedDeckIndex", {{"DeckIndex", 2}}));
    EXPECT_EQ(reply["deckIndex"].As<int>(), 2);
    EXPECT_EQ(reply["cardDeck"][0]["cardKey"].ToText(), "S0003");
    EXPECT_EQ(Account().deckIndex, 2);
    EXPECT_EQ(Ask("UpdateSelectedDeckIndex", {{"DeckIndex", -1}}).body, "ERR_MISMATCH_KEY");
    EXPECT_EQ(Account().deckIndex, 2);
}

TEST_F(Decks, AnotherPlayersProfileAsksForTheirCurrentDeckAndReadsItsLevels) {
    ASSERT_EQ(Insert(2, "S0003", 4).find("ERR"), std::string::npos);
    ASSERT_EQ(Ask("UpdateSelectedDeckIndex", {{"DeckIndex", 2}}).body.find("ERR"), std::string::npos);
    devserver::Database(Choices().database)
        .Run("UPDATE cards SET level = 3 WHERE account_id = ? AND card_no = 'S0003'", {player.id});

    const Player viewer = NewPlayer("viewer-device");
    const Json record = Opened(Post("RequestUserInfoData", {{"ID", player.id}, {"token", viewer.token}}));
    EXPECT_EQ(record.Get<int>("CurrentDeckIndex"), 2);
    const Json deck = Opened(Post("RequestUserDeck", {{"ID", player.id}, {"DeckIndex", 2}, {"token", viewer.token}}));
    ASSERT_EQ(deck.Count(), 1);
    EXPECT_EQ(deck[0]["cardKey"].ToText(), "S0003");
    EXPECT_EQ(deck[0]["level"].As<int>(), 3);
}

TEST_F(Decks, AnUpgradeIsRefusedUnlessBothPiecesAndGoldPayForIt) {
    // A Normal card from level 1 takes 4 pieces and 10 gold.
    Give("C0003", 3, 1000);
    EXPECT_EQ(Ask("RequestCardUpgrade", {{"CardNo", "C0003"}}).body, "ERR_LACK_PIECE");
    Give("C0003", 4, 9);
    EXPECT_EQ(Ask("RequestCardUpgrade", {{"CardNo", "C0003"}}).body, "ERR_LACK_COST");
    EXPECT_EQ(Ask("RequestCardUpgrade", {{"CardNo", "C0002"}}).body, "ERR_NO_CARD");
    EXPECT_EQ(Card("C0003").level, 1);
    EXPECT_EQ(Account().magicInk, 9);

    Give("C0003", 6, 15);
    EXPECT_EQ(Opened(Ask("RequestCardUpgrade", {{"CardNo", "C0003"}}))["Gold"].As<int>(), 5);
    EXPECT_EQ(Card("C0003").level, 2);
    EXPECT_EQ(Card("C0003").pieces, 2);
    EXPECT_EQ(Account().magicInk, 5);

    devserver::Database database(Choices().database);
    database.Run("UPDATE cards SET level = 11 WHERE account_id = ? AND card_no = 'C0003'", {player.id});
    EXPECT_EQ(Ask("RequestCardUpgrade", {{"CardNo", "C0003"}}).body, "ERR_ALREADY_MAX_LEVEL");
}

TEST_F(Decks, NoUpgradeIsFreeAsEveryCardBeginsAtItsClassesFirstLevel) {
    // The table prices the levels below a class's first level at nothing; no card may stand there.
    const devserver::Rules& rules = backend->GameRules();
    devserver::Database database(Choices().database);
    devserver::Accounts accounts(database, rules);
    const devserver::Decks decks(database, rules, accounts);
    for (int cardClass = 0; cardClass < 4; ++cardClass) {
        const int first = devserver::FirstCardLevel(cardClass);
        for (int level = 1; level <= devserver::Decks::kTopUpgradeLevel; ++level) {
            const auto cost = decks.CostOf(cardClass, level);
            ASSERT_EQ(cost.has_value(), level >= first) << "class " << cardClass << " level " << level;
            if (cost) EXPECT_TRUE(cost->pieces > 0 && cost->gold > 0) << "class " << cardClass << " level " << level;
        }
    }

    // C0001 and C0007 are Rare starters; C0013 is a Legend and C0015 a Hero that a reward brings.
    EXPECT_EQ(Card("C0001").level, 2);
    EXPECT_EQ(Card("C0003").level, 1);
    // A card not yet won is listed at its first level too: the reward screen shows a new card from that list.
    EXPECT_EQ(Card("C0013").count, 0);
    EXPECT_EQ(Card("C0013").level, 6);
    devserver::BackendSettings developer = Choices();
    developer.developerCommands = true;
    Start(developer);
    EXPECT_EQ(Ask("Dev/SetCard", {{"CardNo", "C0013"}, {"Count", 1}, {"Pieces", 0}, {"Gold", 100000}}).body, "SUCCEED");
    EXPECT_EQ(Card("C0013").level, 6);

    // A card written at level 1 before classes had first levels is lifted when the backend starts, and pays.
    database.Run("UPDATE cards SET level = 1, pieces = 100 WHERE account_id = ? AND card_no IN ('C0007', 'C0013')",
                 {player.id});
    EXPECT_EQ(Ask("RequestCardUpgrade", {{"CardNo", "C0007"}}).body, "ERR_ALREADY_MAX_LEVEL");
    Start(developer);
    EXPECT_EQ(Card("C0007").level, 2);
    EXPECT_EQ(Card("C0013").level, 6);
    EXPECT_EQ(Opened(Ask("RequestCardUpgrade", {{"CardNo", "C0013"}}))["Gold"].As<int>(), 100000 - 1500);
    EXPECT_EQ(Card("C0013").level, 7);
    EXPECT_EQ(Card("C0013").pieces, 96);
}

TEST_F(Decks, AnEmoticonSlotTakesAnOwnedEmoticonThatNoOtherSlotHolds) {
    EXPECT_EQ(Opened(Ask("RequestEmoticonSlotList")),
              Json(std::vector<std::string>{"EMC001_1", "EMC002_1", "EMC003_1", "EMC004_1"}));
    const auto set = [&](int slot, std::string_view id) {
        return Ask("RequestSetEmoticonSlot", {{"Index", slot}, {"EmoticonID", id}}).body;
    };
    EXPECT_EQ(set(4, "EMC005_1"), "ERR_MISMATCH_KEY");  // Not owned.
    EXPECT_EQ(set(6, "EMC001_1"), "ERR_MISMATCH_KEY");
    EXPECT_EQ(set(4, "EMC002_1"), "ERR_OVERLAP_KEY");
    const Json reply = Opened(Ask("RequestSetEmoticonSlot", {{"Index", 0}, {"EmoticonID", "EMC001_1"}}));
    EXPECT_EQ(reply["SlotNo"].As<int>(), 0);
    ASSERT_EQ(set(1, "EMC001_1"), "ERR_OVERLAP_KEY");
    EXPECT_NE(set(3, "EMC004_1"), "ERR_OVERLAP_KEY");  // A slot may be given what it holds.
    EXPECT_EQ(set(4, "EMC001_2").find("ERR"), std::string::npos);
    // The slots that the backend keeps are what the lobby and the match read next time.
    EXPECT_EQ(Opened(Ask("RequestEmoticonSlotList")),
              Json(std::vector<std::string>{"EMC001_1", "EMC002_1", "EMC003_1", "EMC004_1", "EMC001_2", ""}));
}

}  // namespace
}  // namespace duelgate::test
