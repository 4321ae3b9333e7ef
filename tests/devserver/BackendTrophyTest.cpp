/*
 * Wins, waits for and opens trophies on a running local backend, and follows the slot, the offer
 * beside it, the gems charged and the loot given. A won trophy goes into the empty slot, or
 * becomes the offer when the slot is taken; its guid, read back from the trophy data, is what the
 * cool time and the opening refer to. Time passes by a developer command that moves the player's
 * clock, so the cool time must be started before the wait. The last tests use the same fixture for
 * the timed box and the rank score.
 */
#include <algorithm>
#include <set>

#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "devserver/Trophies.h"

namespace duelgate::test {
namespace {

using devserver::OpenKind;

class Trophies : public LocalBackend {
protected:
    Trophies() {
        // The choices are changed before Start, which takes them to set up the backend; the player
        // can be made only after that.
        devserver::BackendSettings choices = Choices();
        choices.developerCommands = true;
        // A developer's commands skip the days between a trophy's openings, and so send requests far faster than a
        // player does.
        choices.accountRequests = {.burst = 1'000'000, .perSecond = 1'000'000};
        Start(choices);
        player = NewVeteran("veteran-device");
    }

    devserver::HttpAnswer Ask(std::string_view command, Json keys = Json::Object()) {
        return AskAs(player, command, std::move(keys));
    }
    Json Data() { return Opened(Ask("RequestUserTrophyData")); }
    // Returns nothing because ASSERT_EQ needs a void function. A failure ends this helper but not
    // the test that called it, so the checks that follow still run.
    void Win(std::string itemNo) { ASSERT_EQ(Ask("Dev/GiveTrophy", {{"ItemNo", itemNo}}).body, "SUCCEED"); }
    // Moves the clock on from where it stands, without sleeping, so several waits in one test add
    // up.
    void Wait(int seconds) { ASSERT_EQ(Ask("RequestSetUserAddTime", {{"AddSecond", seconds}}).body, "SUCCEED"); }
    // The kind says which trophy is opened and on what terms. The flag is the client's claim that
    // a guide makes the opening free; the default of 0 claims nothing.
    devserver::HttpAnswer Open(const std::string& guid, OpenKind kind, int tutorialFlag = 0) {
        return Ask("RequestOpenTrophy",
                   {{"guid", guid}, {"type", static_cast<int>(kind)}, {"tutorialFlag", tutorialFlag}});
    }
    devserver::Account Account() { return *backend->Store().Find(player.id); }
    // The card must be in the inventory, since the result of the search is dereferenced without a
    // look at the end.
    int PiecesOf(const std::string& cardNo) {
        const auto inventory = backend->Store().Inventory(player.id);
        return std::ranges::find(inventory, cardNo, &devserver::OwnedCard::cardNo)->pieces;
    }

    Player player;
};

TEST_F(Trophies, AWonTrophyFillsTheEmptySlotAndTheNextIsOfferedBesideItForFiveMinutes) {
    EXPECT_EQ(Data()["slotTrophyGUID"].ToText(), "");
    Win("TRO_0003");
    Json data = Data();
    EXPECT_EQ(data["slotTrophyItemNo"].ToText(), "TRO_0003");
    EXPECT_EQ(data["slotTrophyType"].As<int>(), 1);
    // The status is 1 while the cool time has not begun, 2 while it runs and 3 once it is over;
    // the start time stays empty until it begins.
    EXPECT_EQ(data["slotTrophyStatus"].As<int>(), 1);
    EXPECT_EQ(data["slotTrophyWaitStartTime"].ToText(), "");
    EXPECT_EQ(data["newTrophyGUID"].ToText(), "");

    Win("TRO_0004");
    data = Data();
    EXPECT_EQ(data["slotTrophyItemNo"].ToText(), "TRO_0003");
    EXPECT_EQ(data["newTrophyItemNo"].ToText(), "TRO_0004");
    EXPECT_EQ(data["newTrophyType"].As<int>(), 1);
    const std::string offer = data["newTrophyGUID"].ToText();

    // One second past the five minutes. The offer is then gone from the data, and its old guid is
    // answered as expired and not as unknown.
    Wait(5 * 60 + 1);
    EXPECT_EQ(Data()["newTrophyGUID"].ToText(), "");
    EXPECT_EQ(Open(offer, OpenKind::NewTrophy).body, "ERR_EXPIRED");

    // A free one is not offered, but opened by the client as it sees it.
    Win("TRO_0001");
    // TRO_0003 still holds the slot, so this one too appears on the side of the new trophy, with
    // the type 0.
    EXPECT_EQ(Data()["newTrophyType"].As<int>(), 0);
}

TEST_F(Trophies, TheCoolTimeRunsOnTheBackendsClockAndTakesAGemOffEveryFiveMinutes) {
    Win("TRO_0003");
    const std::string guid = Data()["slotTrophyGUID"].ToText();
    EXPECT_EQ(Ask("RequestStartTrophyCoolTime", {{"guid", "other"}}).body, "ERR_MISMATCH_KEY");
    const Json started = Opened(Ask("RequestStartTrophyCoolTime", {{"guid", guid}}));
    EXPECT_EQ(started["slotTrophyStatus"].As<int>(), 2);
    EXPECT_NE(started["slotTrophyWaitStartTime"].ToText(), "");
    // A second start is refused, so a cool time that is running keeps its first start.
    EXPECT_EQ(Ask("RequestStartTrophyCoolTime", {{"guid", guid}}).body, "ERR_ALREADY_SET");
    // Right after the start the opening that costs nothing is turned down, and the trophy stays in
    // the slot for the opening below.
    EXPECT_EQ(Open(guid, OpenKind::SlotAfterCoolTime).body, "ERR_REMAIN_COOLTIME");

    // 59 minutes of 3 hours: 36 - 11 gems.
    Wait(59 * 60);
    // Read after the wait and just before the opening, so the differences below come from the
    // opening alone.
    const int cash = Account().cash;
    const int gold = Account().magicInk;
    const Json opened = Opened(Open(guid, OpenKind::SlotInCoolTime));
    // The whole price is 36 gems. In 59 minutes eleven full steps of five have passed, which is 55
    // minutes, so 36 - 11 = 25 remain to be paid. Answer and stored account must agree on it.
    EXPECT_EQ(opened["updatedObject"]["Cash"].As<int>(), cash - 25);
    EXPECT_EQ(Account().cash, cash - 25);
    EXPECT_EQ(opened["openTrophyResponse"]["gold"].As<int>(), 100);
    EXPECT_EQ(Account().magicInk, gold + 100);
    EXPECT_EQ(opened["updatedObject"]["Gold"].As<int>(), gold + 100);
    EXPECT_EQ(opened["openTrophyResponse"]["cardList"].Count(), 1u);
    EXPECT_EQ(opened["openTrophyResponse"]["slotTrophyItemNo"].ToText(), "");
    EXPECT_EQ(Data()["slotTrophyGUID"].ToText(), "");
    EXPECT_EQ(Open(guid, OpenKind::SlotInCoolTime).body, "ERR_MISMATCH_KEY");
}

TEST_F(Trophies, ATrophyWaitedForOpensForNothingWithItsOwnLoot) {
    Win("TRO_0002");
    const std::string guid = Data()["slotTrophyGUID"].ToText();
    Opened(Ask("RequestStartTrophyCoolTime", {{"guid", guid}}));
    // Exactly an hour, with no second to spare: the cool time of this trophy counts as over at its
    // very end.
    Wait(3600);
    EXPECT_EQ(Data()["slotTrophyStatus"].As<int>(), 3);
    const int cash = Account().cash;
    const Json opened = Opened(Open(guid, OpenKind::SlotAfterCoolTime));
    EXPECT_EQ(Account().cash, cash);
    EXPECT_EQ(opened["openTrophyResponse"]["gold"].As<int>(), 40);
    EXPECT_EQ(opened["openTrophyResponse"]["pieceList"][0]["pieceCount"].As<int>(), 8);
}

// Each opening of the legend trophy gives a legendary card and one emoticon that the player did not own, until the
// player owns them all.
TEST_F(Trophies, TheLegendTrophyGivesALegendCardAndEachTimeAnotherEmoticon) {
    // Asks the backend again at each call, so the difference between two calls shows what an
    // opening has added.
    const auto unowned = [this] {
        std::set<std::string> items;
        const Json list = Opened(Ask("RequestEmoticonInventoryArray"));
        for (const Json& emoticon : list.Items()) {
            if (!emoticon["HasItem"].As<bool>()) items.insert(emoticon["ItemNo"].ToText());
        }
        return items;
    };
    std::set<std::string> left = unowned();
    ASSERT_FALSE(left.empty());
    // One opening more than there are emoticons to win: with five missing, the sixth finds none
    // left and must give none.
    const size_t openings = left.size() + 1;
    std::string won;
    for (size_t opening = 0; opening < openings; ++opening) {
        Win("TRO_0006");
        const std::string guid = Data()["slotTrophyGUID"].ToText();
        Opened(Ask("RequestStartTrophyCoolTime", {{"guid", guid}}));
        // The slot has to be free again for the next win, so every round waits out the full twelve
        // hours and opens the trophy.
        Wait(12 * 3600 + 1);
        const Json opened = Opened(Open(guid, OpenKind::SlotAfterCoolTime));
        const Json& loot = opened["openTrophyResponse"];
        const auto& cards = loot["cardList"].Items();
        EXPECT_TRUE(std::ranges::any_of(cards, [](const Json& card) { return card["cardClass"].As<int>() == 3; }));
        // Keeps the set from before the opening. The won emoticon must be in it and missing from
        // the fresh one, which is then smaller by exactly one.
        const std::set<std::string> before = left;
        left = unowned();
        if (before.empty()) {
            EXPECT_EQ(loot["emoticonList"].Count(), 0u);
            // Skips the rest in the last round, so won keeps the emoticon of the round before for
            // the slot check after the loop.
            continue;
        }
        ASSERT_EQ(loot["emoticonList"].Count(), 1u) << opening;
        won = loot["emoticonList"][0]["emoticonID"].ToText();
        EXPECT_TRUE(before.contains(won)) << won;
        EXPECT_FALSE(left.contains(won)) << won;
        EXPECT_EQ(left.size(), before.size() - 1);
        // The answer brings the new inventory with it, so a client can show the emoticon as owned
        // without asking again.
        const auto& inventory = opened["updatedObject"]["emoticonInventory"].Items();
        EXPECT_TRUE(std::ranges::any_of(inventory, [&](const Json& emoticon) {
            return emoticon["ItemNo"].ToText() == won && emoticon["HasItem"].As<bool>();
        }));
    }
    // A won emoticon may sit in a slot.
    EXPECT_EQ(Opened(Ask("RequestSetEmoticonSlot", {{"Index", 4}, {"EmoticonID", won}}))["EmoticonID"].ToText(), won);
}

TEST_F(Trophies, OpenedWithoutWaitingATrophyThatMayBeWaitedForHoldsWhatTheFirstTrophyDoes) {
    Win("TRO_0004");
    const std::string guid = Data()["slotTrophyGUID"].ToText();
    const int cash = Account().cash;
    const int pieces = PiecesOf("C0003");
    // A trophy of type 1 may be opened without starting its cool time. That costs no gems, but
    // gives 20 gold and four pieces and no card.
    const Json opened = Opened(Open(guid, OpenKind::SlotAtOnce));
    EXPECT_EQ(Account().cash, cash);
    const Json& loot = opened["openTrophyResponse"];
    EXPECT_EQ(loot["gold"].As<int>(), 20);
    EXPECT_EQ(loot["cardList"].Count(), 0u);
    // The pieces go to the starter card of the lowest class and level: enough for its first upgrade.
    ASSERT_EQ(loot["pieceList"].Count(), 1u);
    EXPECT_EQ(loot["pieceList"][0]["cardNo"].ToText(), "C0003");
    EXPECT_EQ(PiecesOf("C0003"), pieces + 4);
}

TEST_F(Trophies, AnOfferCostsItsPriceAndOpeningTheSlotForGemsMovesTheOfferIntoTheSlot) {
    Win("TRO_0005");
    Win("TRO_0003");
    Json data = Data();
    const std::string slot = data["slotTrophyGUID"].ToText();
    const std::string offer = data["newTrophyGUID"].ToText();
    EXPECT_EQ(data["slotTrophyType"].As<int>(), 2);

    // Not begun, a trophy that must be waited for costs its whole price: 144 gems are more than 120.
    const int cash = Account().cash;
    EXPECT_EQ(Open(slot, OpenKind::SlotAtOnce).body, "ERR_LACK_CASH");
    EXPECT_EQ(Account().cash, cash);
    EXPECT_EQ(Data()["slotTrophyGUID"].ToText(), slot);

    const Json opened = Opened(Open(offer, OpenKind::NewTrophy));
    // 36 is the full price of TRO_0003, as an offer has no cool time that could lower it. It is
    // one gem for each five minutes of three hours.
    EXPECT_EQ(Account().cash, cash - 36);
    // TRO_0005 is still in the slot; the field stays empty because opening an offer moves nothing
    // into it.
    EXPECT_EQ(opened["openTrophyResponse"]["slotTrophyItemNo"].ToText(), "");
    EXPECT_EQ(Data()["newTrophyGUID"].ToText(), "");

    Win("TRO_0002");
    // Read before the offer is given up, since its guid is needed afterwards and no longer appears
    // in the data.
    data = Data();
    EXPECT_EQ(Ask("RequestUserChanceTrophyLosting").body, "SUCCEED");
    EXPECT_EQ(Data()["newTrophyGUID"].ToText(), "");
    EXPECT_EQ(Open(data["newTrophyGUID"].ToText(), OpenKind::NewTrophy).body, "ERR_EXPIRED");

    // The slot, once emptied, takes the trophy on offer.
    Opened(Ask("RequestStartTrophyCoolTime", {{"guid", slot}}));
    Wait(12 * 3600);
    // Won after the twelve hours and not before them, because an offer lasts five minutes and
    // would be gone by the time the slot opens.
    Win("TRO_0002");
    const Json freed = Opened(Open(slot, OpenKind::SlotAfterCoolTime));
    EXPECT_EQ(freed["openTrophyResponse"]["slotTrophyItemNo"].ToText(), "TRO_0002");
    data = Data();
    EXPECT_EQ(data["slotTrophyGUID"].ToText(), freed["openTrophyResponse"]["slotTrophyGUID"].ToText());
    EXPECT_EQ(data["newTrophyGUID"].ToText(), "");
}

// The free openings of the trophy guides: the offer's while the chance trophy's step is still to come (100, 101), the
// slot's while the normal trophy's is (100, 110). Whatever a client says, an account elsewhere in its tutorial pays.
TEST_F(Trophies, EachFreeOpeningOfTheTutorialIsGivenOnceAndOnlyInItsGuide) {
    const auto setFlag = [&](int flag) {
        // The answer to this command is not the usual SUCCEED, so the check is that it holds no
        // error word.
        ASSERT_EQ(Ask("Dev/SetTutorialFlag", {{"Flag", flag}, {"IsSub", false}}).body.find("ERR"), std::string::npos);
    };
    struct Case {
        int tutorialFlag;
        OpenKind kind;
        // The gems that successive openings on one account must cost: {0, 36} means that the first
        // is free and the second pays.
        std::vector<int> costs;
    };
    int device = 0;
    for (const Case& c : std::initializer_list<Case>{{100, OpenKind::NewTrophy, {0, 36}},
                                                     {101, OpenKind::NewTrophy, {0}},
                                                     {110, OpenKind::NewTrophy, {36}},
                                                     {111, OpenKind::NewTrophy, {36}},
                                                     {2, OpenKind::NewTrophy, {36}},
                                                     {100, OpenKind::SlotInCoolTime, {0, 36}},
                                                     {110, OpenKind::SlotInCoolTime, {0}},
                                                     {101, OpenKind::SlotInCoolTime, {36}},
                                                     {111, OpenKind::SlotInCoolTime, {36}}}) {
        SCOPED_TRACE(testing::Message() << c.tutorialFlag << " " << static_cast<int>(c.kind));
        // A new account for each case, so a free opening used up in one cannot change the next.
        player = NewVeteran("device-" + std::to_string(++device));
        setFlag(c.tutorialFlag);
        for (const int cost : c.costs) {
            const int cash = Account().cash;
            if (c.kind == OpenKind::NewTrophy) {
                // This one keeps the slot taken, so TRO_0003 becomes the offer. In a second round
                // the slot is still full, and the later win has to take the place of the offer for
                // the price to be 36.
                Win("TRO_0005");
                Win("TRO_0003");
                // The client claims the free opening in every case, by the last argument; whether
                // it is granted depends on the stored progress.
                Opened(Open(Data()["newTrophyGUID"].ToText(), c.kind, 1));
            } else {
                Win("TRO_0003");
                const std::string slot = Data()["slotTrophyGUID"].ToText();
                Opened(Ask("RequestStartTrophyCoolTime", {{"guid", slot}}));
                Opened(Open(slot, c.kind, 1));
                Ask("RequestUserChanceTrophyLosting");
            }
            EXPECT_EQ(Account().cash, cash - cost);
        }
    }

    // Nor does a player step back into a guide: the progress only grows, and the answer is the one kept.
    player = NewVeteran("device-back");
    // The account stands at 111, so the lower 100 is ignored and the answer is 111. The higher
    // 9997 is taken.
    EXPECT_EQ(devserver::Envelope::Open(Ask("RequestSetTutorialFlag", {{"Flag", 100}, {"IsSub", false}}).body), "111");
    EXPECT_EQ(Account().tutorialFlag, 111);
    EXPECT_EQ(devserver::Envelope::Open(Ask("RequestSetTutorialFlag", {{"Flag", 9997}, {"IsSub", false}}).body),
              "9997");
}

TEST_F(Trophies, ThePriceOfTheSlotsTrophy) {
    // The price is worked out by a direct call with a fixed start, so the backend's clock plays no
    // part and fractions of a minute can be tried.
    const auto& rules = backend->GameRules();
    const DateTime start{2026, 1, 1, 12};
    struct Case {
        const char* itemNo;
        devserver::SlotType type;
        // Empty means that the cool time has not begun, which differs from 0, begun this moment:
        // TRO_0003 is free in the first case and costs 36 in the second.
        std::optional<double> minutesWaited;
        int price;
    };
    using enum devserver::SlotType;
    // One gem goes for each full five minutes. 4.9 minutes take none off 36, 150 take 30 and leave
    // 6, 179 take 35 and leave 1, 180 leave nothing. TRO_0005 after 200 minutes costs 144 - 40 =
    // 104.
    for (const Case& c : std::initializer_list<Case>{
             {"TRO_0003", OpenOrCoolTime, std::nullopt, 0},
             {"TRO_0005", CoolTimeOnly, std::nullopt, 144},
             {"TRO_0003", OpenOrCoolTime, 0, 36},
             {"TRO_0003", OpenOrCoolTime, 4.9, 36},
             {"TRO_0003", OpenOrCoolTime, 59, 25},
             {"TRO_0003", OpenOrCoolTime, 150, 6},
             {"TRO_0003", OpenOrCoolTime, 179, 1},
             {"TRO_0003", OpenOrCoolTime, 180, 0},
             {"TRO_0005", CoolTimeOnly, 200, 104},
             {"TRO_0001", OpenOnly, 0, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.itemNo << " " << c.minutesWaited.value_or(-1));
        const devserver::SlotTrophy trophy{c.itemNo, "g", c.type, "",
                                           c.minutesWaited ? std::optional(start) : std::nullopt};
        const DateTime now = start.AddMinutes(c.minutesWaited.value_or(0));
        // The item number is looked up both as a trophy and as a box, and both results are
        // dereferenced, so a new case needs a number that is found in both.
        EXPECT_EQ(devserver::Trophies::PriceOf(trophy, *rules.FindTrophy(c.itemNo), *rules.FindBox(c.itemNo), now),
                  c.price);
    }
}

}  // namespace
}  // namespace duelgate::test

namespace duelgate::test {
namespace {

TEST_F(Trophies, TheTimedBoxOpensOnceItsCycleLessItsDecreaseIsOverAndANewCycleBegins) {
    const Json first = Opened(Ask("RequestMyTimeQuest", {{"IsConfirm", 0}}))["TimeQuestInfo"];
    EXPECT_EQ(first["DecreaseTime"].As<int>(), 600);
    // The decrease of 600 seconds is ten minutes, already taken off the end: 230 minutes remain of
    // 240.
    EXPECT_EQ((first["EndTime"].As<DateTime>() - first["StartTime"].As<DateTime>()).TotalMinutes(), 230);
    // The decrease is shown as gained once.
    EXPECT_EQ(Opened(Ask("RequestMyTimeQuest", {{"IsConfirm", 0}}))["TimeQuestInfo"]["DecreaseTime"].As<int>(), 0);
    EXPECT_EQ(Opened(Ask("RequestMainLobbyPackedData", {{"DeckIndex", 0}}))["TimeQuestInfo"]["EndTime"].ToText(),
              first["EndTime"].ToText());

    EXPECT_EQ(Ask("RequestMyTimeQuest", {{"IsConfirm", 1}}).body, "ERR_NO_SUCCEED");
    // The cycle is over at exactly 230 minutes; the refused confirmation before has not moved its
    // end.
    Wait(230 * 60);
    const int gold = Account().magicInk;
    const Json opened = Opened(Ask("RequestMyTimeQuest", {{"IsConfirm", 1}}));
    const Json& reward = opened["Reward"];
    EXPECT_EQ(reward["slotTrophyItemNo"].ToText(), "BOX_0001");
    // The gold varies between 150 and 250, so the stored balance is compared with the amount that
    // the answer names.
    EXPECT_GE(reward["gold"].As<int>(), 150);
    EXPECT_LE(reward["gold"].As<int>(), 250);
    EXPECT_EQ(Account().magicInk, gold + reward["gold"].As<int>());
    EXPECT_EQ(opened["updatedObject"]["Gold"].As<int>(), Account().magicInk);
    EXPECT_EQ(opened["ConfirmCount"].As<int>(), 1);
    EXPECT_GT(opened["TimeQuestInfo"]["StartTime"].As<DateTime>(), first["StartTime"].As<DateTime>());
    // The new cycle has only just begun, so confirming again at once is refused and the box is
    // given once per cycle.
    EXPECT_EQ(Ask("RequestMyTimeQuest", {{"IsConfirm", 1}}).body, "ERR_NO_SUCCEED");
}

}  // namespace
}  // namespace duelgate::test

namespace duelgate::test {
namespace {

TEST_F(Trophies, ADeveloperSetsTheRankScoreAndTheOldOneStaysAsTheScoreBefore) {
    EXPECT_EQ(Ask("Dev/SetRankScore", {{"RankScore", 260}}).body, "SUCCEED");
    EXPECT_EQ(Account().rankScore, 260);
    // The account had 40 before the command. Keeping it as the earlier score lets the lobby show
    // the gain from 40 to 260.
    EXPECT_EQ(Account().preRankScore, 40);
    EXPECT_EQ(Ask("Dev/SetRankScore", {{"RankScore", -1}}).body, "ERR_INVALID_PACKET");

    // Once the lobby has shown the gain, the score before catches up, and the next visit shows none.
    EXPECT_EQ(Ask("RequestInitDirecting").body, "SUCCEED");
    EXPECT_EQ(Account().rankScore, 260);
    EXPECT_EQ(Account().preRankScore, 260);
}

}  // namespace
}  // namespace duelgate::test
