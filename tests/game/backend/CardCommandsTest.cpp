/*
 * Sends card, deck and emoticon commands through the client to the stub and checks what each reply
 * does to the shared user, the toast and the recorded requests. Exchange sets the answer, sends
 * the command and runs frames until the reply is handled, so the expectations after it see the
 * settled state. The exchanges within a test build on one another, so their order matters.
 */
#include "game/backend/BackendFixture.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/scene/Scenes.h"
#include "platform/text/Format.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class BackendCards : public BackendTest {
protected:
    BackendCards() {
        user.Id = "u1";
        user.SetUserInfoData({.ID = "u1", .MagicInk = 100, .CurrentDeckIndex = 0});
        // The user is a shared instance, so the deck is emptied before the one known card goes in;
        // every test here starts from C0003x2.
        user.GetCurrentDeck().Clear();
        user.GetCurrentDeck().AddCard("C0003", 2, 1);
    }

    void Exchange(const std::string& answer, const std::function<void()>& send) {
        // The stub keeps its requests for the whole test, so the wait is relative: with three
        // recorded before, Settle waits for the fourth.
        const size_t before = backend.Requests().size();
        backend.RespondAll(answer);
        send();
        Settle(before + 1);
    }

    // A toast that is missing or inactive reads as an empty text, so a refusal that shows nothing
    // fails the comparison instead of crashing.
    static std::string Toast() {
        const Ref<Object> toast = Scenes::FindObject("LobbyMessageUI");
        return toast && toast->IsActive() ? toast->FindInChildren<Label>()->Text() : "";
    }

    std::vector<std::string> DeckKeys() {
        std::vector<std::string> keys;
        for (const auto& [key, card] : user.GetCurrentDeck()) keys.push_back(Format("{0}x{1}", key, card.count));
        return keys;
    }

    UserInfo& user = UserInfo::Instance();
};

TEST_F(BackendCards, AnUpgradeRefusalIsToldAndChangesNoGold) {
    struct Case {
        std::string_view word;
        std::string_view text;
    };
    for (const Case& c : {Case{"ERR_NO_CARD", "00063"}, Case{"ERR_ALREADY_MAX_LEVEL", "00064"},
                          Case{"ERR_LACK_PIECE", "00265"}, Case{"ERR_LACK_COST", "00074"}}) {
        Exchange(std::string(c.word), [&] { client->RequestCardUpgrade_New("u1", "C0003"); });
        EXPECT_EQ(Toast(), UIText(c.text)) << c.word;
        EXPECT_EQ(user.GetMagicInk(), 100) << c.word;
    }
    // The reply's Gold is the new balance and not a difference: MagicInk goes from 100 to 90.
    Exchange(BackendStub::Enciphered({{"Gold", 90}}), [&] { client->RequestCardUpgrade_New("u1", "C0003"); });
    EXPECT_EQ(user.GetMagicInk(), 90);
    EXPECT_EQ(backend.Requests().back().document.Write(), R"({"ID":"u1","CardNo":"C0003","token":null})");
}

TEST_F(BackendCards, TheDeckTakesTheRepliesCardAndCountAndIgnoresACountThatIsNoNumber) {
    // Request and reply differ on purpose: one C0005 is asked for, two S0001 are confirmed, and
    // the deck gains S0001x2.
    Exchange(BackendStub::Enciphered({{"CardNo", "S0001"}, {"Count", 2}}),
             [&] { client->InsertCardToDeck("u1", 0, "C0005", 1); });
    EXPECT_THAT(DeckKeys(), ElementsAre("C0003x2", "S0001x2"));
    // This reply and the weight refusal after it are checked together with the removal below:
    // S0001 must still stand at 2, while C0003 falls from 2 to the reply's count of 1.
    Exchange(BackendStub::Enciphered({{"CardNo", "S0001"}, {"Count", "many"}}),
             [&] { client->InsertCardToDeck("u1", 0, "S0001", 1); });
    Exchange("ERR_WEIGHTOVER", [&] { client->InsertCardToDeck("u1", 0, "S0001", 1); });
    Exchange(BackendStub::Enciphered({{"CardNo", "C0003"}, {"Count", 1}}),
             [&] { client->RemoveCardToDeck("u1", 0, "C0003", 1); });
    EXPECT_THAT(DeckKeys(), ElementsAre("C0003x1", "S0001x2"));
    // A refused removal keeps one C0003 and two S0001, for a weight of 3; the cards go only once
    // SUCCEED arrives.
    Exchange("ERR_DB", [&] { client->RemoveAllCardDeck("u1", 0, true); });
    EXPECT_EQ(user.GetCurrentDeck().NowCardWeight(), 3);
    Exchange("SUCCEED", [&] { client->RemoveAllCardDeck("u1", 0, true); });
    EXPECT_EQ(user.GetCurrentDeck().NowCardWeight(), 0);
}

TEST_F(BackendCards, ADeckSwitchSetsOnlyTheIndexAndTheOwnDeckRequestReplacesTheCards) {
    // The reply carries a full deck of S0003 as well, so the unchanged C0003x2 below shows that
    // its cards are not taken over.
    const Json switched = Json::Parse(R"({"deckIndex":2,"cardDeck":[{"cardKey":"S0003","cardCount":4,"level":1}]})");
    Exchange(BackendStub::Enciphered(switched), [&] { client->UpdateSelectedDeckIndex("u1", 2, true); });
    EXPECT_EQ(user.CurrentDeckIndex(), 2);
    EXPECT_THAT(DeckKeys(), ElementsAre("C0003x2"));

    // Another player's deck is no business of the lobby deck.
    const std::string deck = BackendStub::Enciphered(Json::Parse(R"([{"cardKey":"S0003","cardCount":4,"level":1}])"));
    Exchange(deck, [&] { client->RequestUserDeck("someone", 2); });
    EXPECT_THAT(DeckKeys(), ElementsAre("C0003x2"));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("DeckIndex not found")));
    Exchange(deck, [&] { client->RequestUserDeck("u1", 2); });
    EXPECT_THAT(DeckKeys(), ElementsAre("S0003x4"));
    // Unlike a refused removal, ERR_NO_DECK empties the deck: the S0003x4 of the exchange before
    // is gone.
    Exchange("ERR_NO_DECK", [&] { client->RequestUserDeck("u1", 1); });
    EXPECT_TRUE(DeckKeys().empty());
}

TEST_F(BackendCards, AnEmoticonSlotIsEquippedAsAskedAndARefusalIsTold) {
    EmoticonInventory& emoticons = user.emoticonInventory;
    // The inventory belongs to the shared user, so it is cleared first. Slot 0 then holds EMC001_1
    // and slot 1 is empty.
    emoticons.Clear();
    emoticons.AddEmoticons("EMC001_1", true);
    emoticons.AddEmoticons("EMC002_1", true);
    emoticons.SetEmoticonSlots({"EMC001_1", ""});

    // The reply names another slot: the one that was asked for is set.
    Exchange(BackendStub::Enciphered({{"SlotNo", 0}, {"EmoticonID", "EMC001_1"}}),
             [&] { client->RequestSetEmoticonSlot_New("u1", 1, "EMC002_1"); });
    EXPECT_EQ(emoticons.TryGetSlotEmoticonInfo(1)->itemNo, "EMC002_1");
    EXPECT_EQ(emoticons.TryGetSlotEmoticonInfo(0)->itemNo, "EMC001_1");

    // Both refusals ask for EMC002_1 in slot 0, so finding EMC001_1 there afterwards shows that
    // the slot is not set ahead of the reply.
    for (const auto& [word, text] : {std::pair{"ERR_OVERLAP_KEY", "00242"}, {"ERR_MISMATCH_KEY", "00164"}}) {
        Exchange(word, [&] { client->RequestSetEmoticonSlot_New("u1", 0, "EMC002_1"); });
        EXPECT_EQ(Toast(), UIText(text)) << word;
        EXPECT_EQ(emoticons.TryGetSlotEmoticonInfo(0)->itemNo, "EMC001_1") << word;
    }
}

}  // namespace
}  // namespace duelgate::test
