/*
 * Checks that the computer's deck replays a recorded sequence of cards and falls back on its own
 * shuffled cards once the record runs out. ComputerDeck::Load turns a card list and a list of keys
 * into recorded player data, gives it to the south side and deals the first hand. The tests then
 * play slots with UseCard, which refills them, and look at the hand and at the two counts: cards
 * left in the record and cards left in the deck. A "Reset" key in the record stands for a new hand
 * rather than a card.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/match/MatchWorld.h"
#include "game/match/ai/AIPlayerDeck.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// Reads the hand in slot order without playing from it, so it can be called before and after a
// step to compare the two.
std::vector<std::string> HandKeys(const DeckBase& deck) {
    std::vector<std::string> keys;
    for (int index = 0; index < DeckBase::kHandSize; ++index) keys.push_back(deck.PeekHandCard(index).cardKey);
    return keys;
}

/// The south side is the computer's, loaded from a recorded deck and hand sequence and dealt its first hand.
struct ComputerDeck : MatchWorld {
    // The order matters: the player data must be set before the deck is fetched, and the deck must
    // have its record before the first hand is dealt from it.
    AIPlayerDeck& Load(const std::vector<DeckData>& cards, const std::vector<std::string>& hands) {
        NormalGameAIDataRecorder::PlayerData data;
        data.datas = cards;
        for (const std::string& key : hands) data.handCardDatas.emplace_back(0, key);
        south->SetInGamePlayerData(EIngameDeckType::AIPlayer, IngameUserInfoData("AiPlayer", "Bot", "C0002", 0, 0, 0),
                                   data);
        // A cast to a reference throws if the side was given another kind of deck, so a wrong
        // setup fails here and not later in a test.
        auto& deck = dynamic_cast<AIPlayerDeck&>(*south->Deck());
        deck.InitHandCard();
        // Problems logged during setup are dropped, so a test that lists problems sees just those
        // it caused.
        stage.TakeProblems();
        return deck;
    }
};

TEST(ai_deck, draws_follow_the_record_and_then_the_shuffled_deck) {
    ComputerDeck world;
    const std::vector<std::string> record = {"C0003", "C0005", "C0013", "C0016", "S0001", "C0013",
                                             "C0003", "S0001", "C0005", "C0016", "C0003", "C0013"};
    // The counts add up to 30 cards, the base for the sums below.
    AIPlayerDeck& deck =
        world.Load({{"C0003", 8, 2}, {"C0005", 8, 1}, {"C0013", 6, 3}, {"C0016", 4, 1}, {"S0001", 4, 1}}, record);
    EXPECT_EQ(deck.deckType(), EIngameDeckType::AIPlayer);
    EXPECT_THAT(HandKeys(deck), ElementsAreArray(record.begin(), record.begin() + 5));
    // The record holds keys alone, so the level has to come from the deck entry with the same key,
    // here {"C0003", 8, 2}.
    EXPECT_EQ(deck.PeekHandCard(0).level, 2);
    // The first five entries were dealt as the hand. Entries 5 to 11 then go to slots 0, 1, 2, 3,
    // 4, 0 and 1, each landing in the slot just played.
    for (int draw = 5; draw < 12; ++draw) {
        deck.UseCard(draw % 5, false);
        EXPECT_EQ(deck.PeekHandCard(draw % 5).cardKey, record[draw]);
    }
    EXPECT_EQ(deck.NextCardsCount(), 0);
    EXPECT_EQ(deck.DeckCardsCount(), 30 - 12);
    // With the record used up this draw comes from the shuffled deck, so only the count is certain
    // and not the card.
    deck.UseCard(0, false);
    EXPECT_EQ(deck.DeckCardsCount(), 30 - 13);
    world.stage.TakeProblems();
}

TEST(ai_deck, a_recorded_reroll_deals_a_new_hand_and_never_stands_in_a_slot) {
    {
        ComputerDeck world;
        AIPlayerDeck& deck = world.Load({{"C0003", 10, 1}, {"C0005", 10, 1}, {"C0013", 10, 1}},
                                        {"C0003", "C0003", "C0003", "C0003", "C0003", "Reset", "C0005", "C0005",
                                         "C0005", "C0005", "C0013", "Reset", "Reset", "C0013"});
        // The next entry is a marker, so playing one slot replaces all five cards, not just slot
        // 2.
        deck.UseCard(2, false);
        EXPECT_THAT(HandKeys(deck), ElementsAre("C0005", "C0005", "C0005", "C0005", "C0013"));
        // Two markers in a row are one new hand.
        deck.UseCard(4, false);
        // One recorded card is left after the markers and goes to slot 0; the other four slots are
        // filled from the shuffled deck, so their keys aren't checked.
        EXPECT_EQ(deck.PeekHandCard(0).cardKey, "C0013");
        EXPECT_EQ(deck.NextCardsCount(), 0);
        // Three hands of five have left the deck. Cards thrown away by a new hand don't go back
        // into it, or the count would be higher.
        EXPECT_EQ(deck.DeckCardsCount(), 30 - 15);
        world.stage.TakeProblems();
    }
    // A marker that a first deal meets is passed over.
    ComputerDeck world;
    AIPlayerDeck& dealt = world.Load({{"C0003", 10, 1}}, {"Reset", "C0003"});
    for (const std::string& key : HandKeys(dealt)) EXPECT_EQ(key, "C0003");
    world.stage.TakeProblems();
}

TEST(ai_deck, an_empty_deck_gives_none_and_a_slot_out_of_range_only_logs) {
    ComputerDeck world;
    AIPlayerDeck& deck = world.Load({{"C0003", 5, 1}}, {});
    // The first hand took all five cards, so nothing is left to refill slot 0 and it becomes the
    // unusable "None" card.
    deck.UseCard(0, false);
    EXPECT_EQ(deck.PeekHandCard(0).cardKey, "None");
    EXPECT_FALSE(deck.PeekHandCard(0).IsUsableCard());
    const std::vector<std::string> before = HandKeys(deck);
    deck.UseCard(5, false);
    deck.UseCard(-1, false);
    EXPECT_EQ(HandKeys(deck), before);
    // Just the two bad slots are reported; drawing from an empty deck isn't treated as a problem.
    EXPECT_THAT(world.stage.TakeProblems(),
                ElementsAre(HasSubstr("handIdx(5) out idx"), HasSubstr("handIdx(-1) out idx")));

    // The null pointers are typed to pick one overload each: the first takes the player data
    // itself, the second a recorder to find it in. Each reports its own message.
    AIPlayerDeck loose(FieldType::SOUTH);
    loose.SetAIData(std::shared_ptr<NormalGameAIDataRecorder::PlayerData>());
    loose.SetAIData(std::shared_ptr<NormalGameAIDataRecorder>());
    EXPECT_THAT(world.stage.TakeProblems(),
                ElementsAre(HasSubstr("PlayerData is null reference."), HasSubstr("PlayerData is not found.")));
}

}  // namespace
}  // namespace duelgate::test
