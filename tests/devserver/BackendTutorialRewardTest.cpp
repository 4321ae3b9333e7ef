/*
 * Claims the rewards of the tutorial from a running local backend and checks that each known one
 * is given a single time. A claim names its reward by number; the answer wraps what was given, and
 * the tests compare that with the trophy data, the account and the inventory read afterwards.
 */
#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"

namespace duelgate::test {
namespace {

class TutorialRewards : public LocalBackend {
protected:
    TutorialRewards() {
        Start(Choices());
        player = NewPlayer("new-device");
    }

    devserver::HttpAnswer Claim(int rewardType) {
        return Post("ConfirmTutorialReward", {{"ID", player.id}, {"token", player.token}, {"rewardType", rewardType}});
    }
    devserver::Account Account() { return *backend->Store().Find(player.id); }
    // A card that the player does not own counts as 0, so a count before and after a claim can be
    // compared either way.
    int CountOf(const std::string& cardNo) {
        const auto inventory = backend->Store().Inventory(player.id);
        const auto found = std::ranges::find(inventory, cardNo, &devserver::OwnedCard::cardNo);
        return found == inventory.end() ? 0 : found->count;
    }

    Player player;
};

TEST_F(TutorialRewards, TheFirstLobbyStepsTrophyFillsTheSlotOnce) {
    const Json reply = Opened(Claim(0));
    EXPECT_EQ(reply["rewardType"].As<int>(), 0);
    const Json& contents = reply["contents"];
    EXPECT_EQ(contents["slotTrophyItemNo"].ToText(), "TRO_0001");
    EXPECT_NE(contents["slotTrophyGUID"].ToText(), "");
    EXPECT_EQ(contents["slotTrophyWaitStartTime"].ToText(), "");
    const Json slot = Opened(Post("RequestUserTrophyData", {{"ID", player.id}, {"token", player.token}}));
    // The guid in the answer must be the stored trophy's, as a client uses it to open the slot.
    EXPECT_EQ(slot["slotTrophyGUID"].ToText(), contents["slotTrophyGUID"].ToText());

    // The slot now holds it, so a second claim neither replaces nor repeats it.
    EXPECT_EQ(Claim(0).body, "ERR_ALREADY_TROPHY_INSERTED");
}

TEST_F(TutorialRewards, TheEndOfTheBasicTutorialGivesGemsAndCardsOnce) {
    // A new player may already hold gems and this card, so the gains are measured against the
    // state before.
    const int cashBefore = Account().cash;
    const int cardsBefore = CountOf("C0025");
    const Json reply = Opened(Claim(2));
    EXPECT_EQ(reply["rewardType"].As<int>(), 2);
    const Json& contents = reply["contents"];
    EXPECT_EQ(contents["getCash"].As<int>(), 100);
    EXPECT_EQ(contents["updatedObject"]["Cash"].As<int>(), cashBefore + 100);
    ASSERT_EQ(contents["cardList"].Count(), 2);
    EXPECT_EQ(contents["cardList"][0]["cardNo"].ToText(), "C0025");
    EXPECT_EQ(contents["cardList"][0]["cardCount"].As<int>(), 2);
    EXPECT_EQ(Account().cash, cashBefore + 100);
    EXPECT_EQ(CountOf("C0025"), cardsBefore + 2);

    EXPECT_EQ(Claim(2).body, "ERR_ALREADY_CONFIRMED");
    // The refusal alone would not show that nothing was given, so balance and count are read
    // again.
    EXPECT_EQ(Account().cash, cashBefore + 100);
    EXPECT_EQ(CountOf("C0025"), cardsBefore + 2);
}

TEST_F(TutorialRewards, AnUnknownRewardIsAStatusWord) {
    EXPECT_EQ(Claim(7).body, "ERR_MISMATCH_KEY");
}

}  // namespace
}  // namespace duelgate::test
