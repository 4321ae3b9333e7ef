/*
 * Follows cards between the deck, the five hand slots and the queue of cards that are dealt next.
 * Dealing, drawing, playing and rerolling move them, and the owner's deckCardCount has to keep up
 * with the deck's own count. A card with the key "None" stands for an empty slot or a draw from an
 * empty deck. Since the shuffle is random, the tests either seed it or check only what holds for
 * every order.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/match/DeckBase.h"
#include "game/match/MatchWorld.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Peeking takes nothing out of the hand. Empty slots give "None", so the result has kHandSize
// entries even for a short hand.
std::vector<std::string> HandKeys(const DeckBase& deck) {
    std::vector<std::string> keys;
    for (int index = 0; index < DeckBase::kHandSize; ++index) keys.push_back(deck.PeekHandCard(index).cardKey);
    return keys;
}

/// A deck of the south side, dealt; no player object is bound, so each deal logs that.
struct DeckWorld : MatchWorld {
    DeckBase& Deal(const std::vector<DeckData>& cards) {
        GiveDeck(*south, cards);
        DeckBase& deck = *south->Deck();
        deck.InitHandCard();
        // Clears what the deal logged, so that a later TakeProblems holds only what the test
        // itself caused.
        stage.TakeProblems();
        return deck;
    }
};

TEST(match, deck_of_thirty_leaves_twenty_five_after_the_first_hand) {
    DeckWorld world;
    // Each entry is key, copies and level. The average level is (10 * 3 + 20 * 6) / 30 = 5, and
    // the average cost is (10 * 2 + 20 * 5) / 30 = 4.
    MatchWorld::GiveDeck(*world.south, {{"C0003", 10, 3}, {"C0013", 20, 6}});
    EXPECT_EQ(world.south->Deck()->DeckCardsCount(), 30);
    EXPECT_EQ(world.south->deckCardCount, 30);
    EXPECT_FLOAT_EQ(world.south->avgCardLv, 5);
    EXPECT_FLOAT_EQ(world.south->userQuestData.AvgDeckCost, 4);  // 120 points over 30 cards.

    world.south->Deck()->InitHandCard();
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(testing::HasSubstr("Player(SOUTH) is null reference")));
    EXPECT_EQ(world.south->Deck()->DeckCardsCount(), 25);
    EXPECT_EQ(world.south->deckCardCount, 25);
    const HandCardData& first = world.south->Deck()->PeekHandCard(0);
    // Either card may come first, so the expected cost and level follow from the key that was
    // dealt.
    EXPECT_EQ(first.cost, first.cardKey == "C0003" ? 2 : 5);
    EXPECT_EQ(first.level, first.cardKey == "C0003" ? 3 : 6);

    // 119 points over 30 cards is an average cost of 3, not 3.97.
    MatchWorld::GiveDeck(*world.north, {{"C0015", 29, 1}, {"C0001", 1, 1}});
    EXPECT_FLOAT_EQ(world.north->userQuestData.AvgDeckCost, 3);
}

TEST(match, deck_shuffle_follows_the_match_seed) {
    DeckWorld world;
    const auto order = [&] {
        // Seeding comes before the deal because the shuffle draws on the match's shared random.
        // Without it the second run would carry on where the first one stopped.
        GameManagerBase::MatchRandom().Seed(7);
        DeckBase& deck = world.Deal({{"C0003", 3, 1}, {"C0013", 3, 1}, {"C0016", 3, 1}});
        std::vector<std::string> keys = HandKeys(deck);
        // Five dealt and four drawn make all nine cards, so the whole order is compared.
        for (int draw = 0; draw < 4; ++draw) keys.push_back(deck.DrawCard("", false).cardKey);
        return keys;
    };
    const std::vector<std::string> first = order();
    EXPECT_EQ(order(), first);
    EXPECT_NE(first, std::vector<std::string>(9, first[0]));
}

TEST(match, empty_deck_draws_none_and_leaves_the_count) {
    DeckWorld world;
    DeckBase& deck = world.Deal({{"C0003", 5, 1}});
    EXPECT_EQ(world.south->deckCardCount, 0);
    // A marker value: the deck is empty, so a draw that wrote the count again would turn the 9
    // into 0.
    world.south->deckCardCount = 9;
    const HandCardData none = deck.DrawCard("", false);
    EXPECT_EQ(none.cardKey, "None");
    EXPECT_EQ(none.level, 0);
    EXPECT_EQ(none.cost, 0);
    EXPECT_EQ(world.south->deckCardCount, 9);

    // With nothing left to draw, a played slot stays empty, and five cards less two leave three.
    deck.UseCard(0, false);
    deck.UseCard(1, false);
    EXPECT_EQ(deck.HandCardsCount(), 3);
    EXPECT_FALSE(world.south->isNotHaveAnyCards());
    // The last slot is 4. An index past it is logged and plays nothing.
    deck.UseCard(5, false);
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(testing::HasSubstr("handIdx(5) out idx")));
}

TEST(match, reroll_with_an_empty_deck_gives_the_same_cards_back_first) {
    DeckWorld world;
    DeckBase& deck = world.Deal({{"C0003", 1, 1}, {"C0013", 1, 1}, {"C0016", 1, 1}});
    // Three cards leave two slots empty. Those must not go back into the deck as cards, or a
    // "None" could be dealt ahead of a real one.
    deck.ResetHandCards();
    world.stage.TakeProblems();
    const std::vector<std::string> keys = HandKeys(deck);
    EXPECT_THAT(std::vector(keys.begin(), keys.begin() + 3), UnorderedElementsAre("C0003", "C0013", "C0016"));
    EXPECT_THAT(std::vector(keys.begin() + 3, keys.end()), ElementsAre("None", "None"));
    EXPECT_EQ(world.south->deckCardCount, 0);
}

TEST(match, reroll_shuffles_the_hand_back_into_the_deck_and_deals_a_forced_card_first) {
    DeckWorld world;
    DeckBase& deck = world.Deal({{"C0003", 5, 1}, {"C0013", 5, 2}});
    EXPECT_EQ(deck.AddNextCard({"C0016", 3}, false), DeckBase::AddNextCardResult::AddDeck) << "the hand is full";
    deck.ResetHandCards();
    world.stage.TakeProblems();

    // Ten cards went back; the forced card and four of them are dealt.
    EXPECT_EQ(deck.PeekHandCard(0).cardKey, "C0016");
    EXPECT_EQ(deck.PeekHandCard(0).level, 3);
    EXPECT_EQ(deck.NextCardsCount(), 0);
    EXPECT_EQ(deck.DeckCardsCount(), 6);
    EXPECT_EQ(world.south->deckCardCount, 6);

    // Every card is still there once: in the other four slots or in the deck, each with its own level.
    std::map<std::string, int> copies;
    // Slot 0 holds the forced card, so the count starts at 1. Four slots and the six cards left in
    // the deck make the original ten.
    for (int index = 1; index < DeckBase::kHandSize; ++index) ++copies[deck.PeekHandCard(index).cardKey];
    for (HandCardData card = deck.DrawCard("", false); card.cardKey != "None"; card = deck.DrawCard("", false)) {
        EXPECT_EQ(card.level, card.cardKey == "C0003" ? 1 : 2) << card.cardKey;
        ++copies[card.cardKey];
    }
    EXPECT_THAT(copies, ElementsAre(testing::Pair("C0003", 5), testing::Pair("C0013", 5)));
}

TEST(match, a_given_card_fills_an_empty_slot_else_comes_next_and_takes_a_copy_from_the_deck) {
    DeckWorld world;
    MatchWorld::GiveDeck(*world.south, {{"C0003", 10, 1}});
    DeckBase& deck = *world.south->Deck();
    // Before the first deal every card waits in the queue, and is dealt first.
    EXPECT_EQ(deck.AddNextCard({"C0015", 2}, false), DeckBase::AddNextCardResult::AddDeck);
    deck.InitHandCard();
    world.stage.TakeProblems();
    EXPECT_EQ(HandKeys(deck)[0], "C0015");
    // The queued card took slot 0 and four of the ten filled the others. The deck had no C0015 to
    // give up for it.
    EXPECT_EQ(deck.DeckCardsCount(), 6);

    deck.SetHandCard(2, HandCardData());
    EXPECT_EQ(deck.AddNextCard({"C0016", 1}, false), DeckBase::AddNextCardResult::AddHandCard);
    EXPECT_EQ(deck.PeekHandCard(2).cardKey, "C0016");

    EXPECT_EQ(deck.AddNextCard({"C0003", 4}, false), DeckBase::AddNextCardResult::AddDeck);
    // Playing slot 4 refills it at once, and the queue goes before the deck. The level 4 card
    // arrives as given, not as the level 1 copy that the deck loses.
    deck.UseCard(4, false);
    EXPECT_EQ(deck.PeekHandCard(4).cardKey, "C0003");
    EXPECT_EQ(deck.PeekHandCard(4).level, 4);
    EXPECT_EQ(deck.DeckCardsCount(), 5);  // One copy of the same key went with it.
}

TEST(match, hand_queries_pick_by_cost_and_kind) {
    DeckWorld world;
    MatchWorld::GiveDeck(*world.south, {});
    DeckBase& deck = *world.south->Deck();
    const std::vector<HandCardData> hand{
        {"C0001", 3, 1, {}}, {"C0015", 4, 1, {}}, {"C0002", 3, 1, {}}, {"S0001", 1, 1, {}}, {"None", 0, 0, {}}};
    for (int index = 0; index < DeckBase::kHandSize; ++index) deck.SetHandCard(index, hand[index]);

    HandCardData found;
    // The budget here is in tenths of a card's cost: 35 pays for cost 3 but not 4, 40 pays for 4,
    // and 5 pays for none. Of the two characters at cost 3, the one in the lower slot wins.
    EXPECT_EQ(deck.TryGetMaxCostHandCard(35, found, {ECardType::Character}), 0);
    EXPECT_EQ(found.cardKey, "C0001");
    EXPECT_EQ(deck.TryGetMaxCostHandCard(40, found, {ECardType::Character}), 1);
    EXPECT_EQ(deck.TryGetMaxCostHandCard(5, found, {ECardType::Character}), -1);
    EXPECT_EQ(deck.TryGetHandCardByKey(30, "C0002", found), 2);
    EXPECT_EQ(deck.TryGetHandCardByKey(20, "C0002", found), -1);
    // The empty slot has cost 0 but is left out, so the minimum is the spell's 1.
    EXPECT_EQ(deck.GetMinimumHandCardCost(), 1);
    EXPECT_EQ(deck.GetMinimunHandCharacterCardCost(), 3);
    EXPECT_EQ(deck.GetMinimunHandBuildingCardCost(), DeckBase::kNoCost);
    // This query takes the plain cost, not tenths: 3 finds a card of cost 3.
    EXPECT_EQ(deck.GetMaximumCostCardIndexComparativeHaveCost(3), 0);
    EXPECT_EQ(deck.GetFirstIndexMatchCardType(ECardType::Spell), 3);
    EXPECT_EQ(deck.HandCardsCount(), 4);
    EXPECT_EQ(deck.GetHandCardIdx("C0015"), 1);
    EXPECT_EQ(deck.GetHandCardIdx("C9999"), -1);

    deck.SetHandCard(5, hand[0]);
    EXPECT_THAT(world.stage.TakeProblems(), ElementsAre(testing::HasSubstr("HandIdx(5) out of length")));
}

TEST(match, decks_exist_for_human_sides_only) {
    std::shared_ptr<DeckBase> deck;
    Stage stage;
    EXPECT_TRUE(DeckBase::CreateDeck(EIngameDeckType::Player, FieldType::NORTH, deck));
    EXPECT_EQ(deck->deckType(), EIngameDeckType::Player);
    // A deck without a side is refused silently. Only the tutorial type below logs a problem,
    // which is why exactly one is expected.
    EXPECT_FALSE(DeckBase::CreateDeck(EIngameDeckType::Player, FieldType::NONE, deck));
    EXPECT_FALSE(DeckBase::CreateDeck(EIngameDeckType::PlayerTutorial, FieldType::SOUTH, deck));
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(testing::HasSubstr("EIngameDeckType(PlayerTutorial) is not implemented")));
}

}  // namespace
}  // namespace duelgate::test
