/*
 * Plays the reward screen on a simulated stage: data goes in through SetData, Open starts the
 * reveals, and taps and simulated seconds move them on. The checks then read labels, pictures,
 * counters and running totals. SetData turns a reward into a list of entries and works on the
 * totals held before it, and the reveals take their entries from that list. Later tests build the
 * cells, icons and pop-ups on their own, mostly in the order SetData, Open, a short run, then a
 * look at the texts. Time passes only when the stage is run, so the seconds in the tests are exact
 * positions within an animation.
 */
#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/shop/BoxItemInfoPopUpUI.h"
#include "game/ui/shop/EmoticonPackShop.h"
#include "game/ui/shop/RewardCountUp.h"
#include "game/ui/shop/RewardItems.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "game/ui/shop/TakeRewardUI_ItemResult.h"
#include "game/ui/shop/TakeRewardUI_Reveals.h"
#include "platform/animation/Animator.h"
#include "platform/object/Object.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// What a player holds before a reward: two cards, with some pieces.
std::shared_ptr<Inventory> Holding() {
    // Later numbers start from these amounts: 2 pieces of C0003 become 7 with 5 more or 42 with 40
    // more, and 3 copies of C0005 become 5 with 2 more.
    auto inventory = std::make_shared<Inventory>();
    inventory->IncludeCard({.cardNo = "C0003", .haveCardCount = 4, .havePieceCount = 2, .level = 1}, false);
    inventory->IncludeCard(
        {.cardNo = "C0005", .haveCardCount = 3, .cardClass = ECardClass::ECardClass_Rare, .level = 1}, false);
    return inventory;
}

// The contents are text whose form depends on the type: a plain number such as "30" for gold or
// gems, and JSON for a box, a card list or a piece list.
CS_Reward::RewardData Reward(ERewardType type, std::string contents) {
    return {.type = type, .contents = std::move(contents)};
}

// The amounts and the inventory are those from before the reward, since the screen adds the reward
// itself. Without an inventory the pointer is null, which the money tests rely on.
TakeRewardData Before(int gold, int gems, CS_Reward::RewardData reward, std::shared_ptr<Inventory> inventory = {}) {
    return {.prevGameMoneyAmount = gold,
            .prevCashAmount = gems,
            .prevInventory = std::move(inventory),
            .rewardData = std::move(reward)};
}

/// A box of 0 gold, 5 pieces of C0003, one copy of C0005 turned into 100 gold, and an emoticon.
OpenTrophyOrBoxResponse SampleBox() {
    // Gold is left unset, yet the box still yields a gold entry, shown as "+0". The C0005 line has
    // a cardCount of 0 and a convertedCount of 1, so the copies held do not change while the gold
    // total rises by 100.
    OpenTrophyOrBoxResponse box;
    box.pieceList.push_back({.cardNo = "C0003", .pieceCount = 5});
    box.cardList.push_back({.cardNo = "C0005",
                            .cardClass = ECardClass::ECardClass_Rare,
                            .cardCount = 0,
                            .convertedCount = 1,
                            .convertedGold = 100});
    box.emoticonList.push_back({.emoticonID = "EMC001_1"});
    box.slotTrophyItemNo = "BOX_001";
    return box;
}

// Holds one screen that a test may open several times, so totals, cells and the end check can
// carry over from one opening to the next. The screen is added last, after the lobby resources
// have been loaded and the LobbyDataManager that keeps the waiting rewards has been placed.
class RewardScreen : public testing::Test {
protected:
    RewardScreen() {
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        lobbyData = stage.Place<LobbyDataManager>("Data: {components: {LobbyDataManager: }}");
        screen = stage.Add<TakeRewardUI>("lobby/popups/TakeRewardUI");
    }

    /// Taps the middle of the screen, where the reveal that shows catches it.
    void Tap(double thenSeconds = 0.3) {
        // The tap lands first and the time runs afterwards, so what a test checks next is the
        // state that long after the tap. Tests that look at a short phase pass 0.1 to stay inside
        // it.
        stage.hand.Tap(screen->GetObject());
        stage.Run(thenSeconds);
    }

    bool HintShows() const { return screen->GetObject()->FindChild("Hint")->IsActive(); }

    /// Whether a reveal has come in.
    static bool Shows(Ref<Component> reveal) {
        // Being active is not enough: a reveal's object can be active while its animator still
        // rests in Hidden or has reached a state tagged CloseIdle, and neither counts as shown.
        const Ref<Animator> animator = reveal->FindComponent<Animator>();
        return reveal->IsActive() && !animator->IsIn("Hidden") && !animator->IsTagged("CloseIdle");
    }

    /// Taps once the screen asks for a tap.
    void TapWhenAsked() {
        // Waits up to 10 simulated seconds for the hint. A failed ASSERT leaves just this helper,
        // without tapping, and the calling test carries on. It does not suit a count of zero,
        // which shows no hint until it is tapped.
        ASSERT_TRUE(stage.RunUntil([&] { return HintShows(); }, 10));
        Tap(0.1);
    }

    // The path starts at the screen's root. The child and its Label must exist, because both are
    // used without a check.
    std::string TextOf(std::string_view path) const {
        return screen->GetObject()->FindChild(path)->FindComponent<Label>()->Text();
    }

    // Declared before the references so that it is built first and destroyed last; the constructor
    // uses it to create what they point to.
    InterfaceStage stage;
    Ref<LobbyDataManager> lobbyData;
    Ref<TakeRewardUI> screen;
};

// Checks how long a count lasts and how often it ticks. Frames are counted by the per-frame
// callback and turned into seconds, with two frames of slack, and ticks may be off by one.
TEST(RewardCount, GoesAtThePaceOfTheAmount) {
    struct Case {
        float amount;
        double seconds;
        int ticks;
    };
    // Neither time nor ticks grow in step with the amount: 3 and 1000 both take 1 s, and 1000
    // ticks about 4 times where 8 ticks about twice. An amount of 1 takes half a second.
    for (const Case& c : {Case{1, 0.5, 1}, Case{3, 1, 1}, Case{8, 1, 2}, Case{1000, 1, 4}}) {
        Stage stage;
        const Ref<Component> host = Object::Create("Host")->AddComponent<Component>();
        float value = 0;
        int ticks = 0;
        int frames = 0;
        // The arguments are the amount to add, the running value, the total to reach, a question
        // whether a tap came, a callback for each frame and one for each tick. The question
        // answers no throughout, so the count has to end by itself.
        const RoutineHandle count = host->StartRoutine(RewardCountUp::Run(
            c.amount, &value, c.amount, [] { return false; }, [&](float) { ++frames; }, [&] { ++ticks; }));
        ASSERT_TRUE(stage.RunUntil([&] { return !count.IsRunning(); }, 5)) << c.amount;
        EXPECT_NEAR(frames * Stage::kFrameSeconds, c.seconds, 2 * Stage::kFrameSeconds) << c.amount;
        EXPECT_NEAR(ticks, c.ticks, 1) << c.amount;
        // The raw value ends past the total, not on it, so code that shows it must not take it for
        // the final amount.
        EXPECT_GT(value, c.amount);
    }
}

// The value already equals the total of 7, but the count keeps running and ticking until the tap
// question answers yes. A caller that waits for it to finish therefore needs a tap.
TEST(RewardCount, OfNothingEndsOnlyOnATap) {
    Stage stage;
    const Ref<Component> host = Object::Create("Host")->AddComponent<Component>();
    float value = 7;
    int ticks = 0;
    bool tapped = false;
    const RoutineHandle count =
        host->StartRoutine(RewardCountUp::Run(0, &value, 7, [&] { return tapped; }, [](float) {}, [&] { ++ticks; }));
    stage.Run(3);
    EXPECT_TRUE(count.IsRunning());
    // At least 80 ticks in 3 s, against about 4 for a whole count of 1000: with nothing to add,
    // the ticking goes on for as long as the count runs.
    EXPECT_GE(ticks, 80);
    EXPECT_EQ(value, 7);
    tapped = true;
    // Two frames are enough for the running count to see the tap and end.
    stage.Frames(2);
    EXPECT_FALSE(count.IsRunning());
}

TEST_F(RewardScreen, ABoxGivesGoldFirstThenPiecesCardsAndEmoticonsAndCountsTheGoldOfWhatDidNotFit) {
    const std::shared_ptr<Inventory> before = Holding();
    // Fetched before SetData so that the last check looks at the original record. The screen's own
    // inventory then says 7 pieces while this record still says 2, so the sum must go into a
    // separate record.
    const std::shared_ptr<InventoryCardData> heldPieces = before->GetData("C0003");
    // SetData alone does the sums, before anything is opened: 1000 + 0 from the box + 100 for the
    // converted copy gives 1,100 gold, and the 50 gems stay.
    screen->SetData(Before(1000, 50, Reward(ERewardType::BOX, ToJson(SampleBox())), before));

    std::vector<ERewardType> kinds;
    for (const auto& entry : screen->RewardDatas()) kinds.push_back(entry->rewardType);
    EXPECT_THAT(kinds, ElementsAre(ERewardType::GAMEMONEY, ERewardType::GET_PIECE, ERewardType::GET_CARD,
                                   ERewardType::EMOTICON));
    EXPECT_EQ(screen->ResultDatas().size(), 4);
    EXPECT_EQ(screen->PrevUserGameMoneyAmount(), 1100);
    EXPECT_EQ(screen->PrevUserCashAmount(), 50);
    EXPECT_EQ(screen->PrevUserInventory()->GetData("C0003")->havePieceCount, 7);
    EXPECT_EQ(screen->PrevUserInventory()->GetData("C0005")->haveCardCount, 3);
    EXPECT_EQ(heldPieces->havePieceCount, 2) << "a record that the player's own cards may share stays as it was";
    // SetData also reaches beyond the screen: the emoticon is now in the inventory of the shared
    // UserInfo.
    EXPECT_TRUE(UserInfo::Instance().emoticonInventory.TryGetEmoticon("EMC001_1"));
}

// C0999 is not in the inventory given, so its entry is dropped and one of two remains. C0005 goes
// from 3 copies to 3 + 2 = 5.
TEST_F(RewardScreen, ShowsOnlyTheCardsThatTheCopyHoldsOfACardReward) {
    const std::vector<GetCardData> cards{{.cardNo = "C0005", .cardCount = 2}, {.cardNo = "C0999", .cardCount = 1}};
    screen->SetData(Before(0, 0, Reward(ERewardType::GET_CARD, ToJson(cards)), Holding()));
    ASSERT_EQ(screen->RewardDatas().size(), 1);
    EXPECT_EQ(screen->PrevUserInventory()->GetData("C0005")->haveCardCount, 5);

    // A reward of gold needs no copy of the cards.
    screen->SetData(Before(0, 0, Reward(ERewardType::GAMEMONEY, "30")));
    screen->Open();
    // 0.2 s is still within the opening, so the counter stands at its starting amount of 0 while
    // the total is already 0 + 30.
    stage.Run(0.2);
    EXPECT_EQ(screen->MoneyUI()->CurCount(), 0);
    EXPECT_EQ(screen->MoneyUI()->TotalCount(), 30);
}

// Opening with no entries neither closes the screen nor fails: the background stays up until
// SetData supplies one, and the reveal then starts without a second Open.
TEST_F(RewardScreen, WaitsForDataThatComesAfterTheOpening) {
    screen->Open();
    stage.Run(1);
    EXPECT_TRUE(screen->BackgroundUI()->IsActive());
    EXPECT_TRUE(screen->RewardDatas().empty());
    screen->SetData(Before(200, 0, Reward(ERewardType::GAMEMONEY, "100")));
    stage.Run(0.2);
    EXPECT_TRUE(screen->RewardDatas().empty()) << "the reveal has taken its entry";
    EXPECT_EQ(screen->MoneyUI()->CurCount(), 200) << "counted from the amount before";
}

// Two rewards run within one opening. The first goes from 1000 to 1,100, and the second adds its
// 50 to that for 1,150. The 5 gold stored with the waiting reward is not used, or the total would
// be 55.
TEST_F(RewardScreen, ChainsTheWaitingRewardsOnTheTotalsThatTheLastOneReached) {
    lobbyData->EnqueueZirRewardWaitQueue(Before(5, 0, Reward(ERewardType::GAMEMONEY, "50")));
    screen->SetData(Before(1000, 0, Reward(ERewardType::GAMEMONEY, "100")));
    // The end check: the screen asks it when a reward is finished, and yes means that another one
    // waits and the screen must stay open.
    const auto waiting = [this] { return lobbyData->ZirRewardWaitCount() > 0; };
    screen->Open(waiting);
    stage.Run(2);
    EXPECT_TRUE(HintShows());
    EXPECT_EQ(TextOf("Money/Count/Amount"), "1,100");

    // This tap ends the first reward. Nothing in the test takes the second from the queue, so the
    // empty queue afterwards shows that the screen fetched it itself.
    Tap();
    EXPECT_TRUE(screen->isOpen());
    EXPECT_TRUE(screen->IsActive());
    EXPECT_TRUE(screen->BackgroundUI()->IsActive());
    EXPECT_EQ(lobbyData->ZirRewardWaitCount(), 0);
    stage.Run(2);
    EXPECT_EQ(screen->MoneyUI()->TotalCount(), 1150) << "the second counts on from the first";

    Tap();
    EXPECT_FALSE(screen->isOpen());
    EXPECT_FALSE(screen->IsActive());

    // The end check stays for later openings.
    screen->SetData(Before(0, 0, Reward(ERewardType::CASH, "7")));
    // Opened without a check, so the one from the first Open is asked again. The queue is empty
    // now, it answers no, and the gem total goes back to 0 although 7 were just given.
    screen->Open();
    stage.Run(2);
    Tap();
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(screen->PrevUserCashAmount(), 0) << "reset after the end check answered no";
}

// The same tap means three things depending on the phase: it cuts the opening, then the count,
// then closes the screen. The hint appears only once the count has reached its total.
TEST_F(RewardScreen, TapsShortenTheMoneyRevealThenCloseIt) {
    screen->SetData(Before(0, 0, Reward(ERewardType::GAMEMONEY, "1000")));
    screen->Open();
    stage.Run(0.2);
    Tap(0.1);  // Cuts the opening short; the count runs.
    // A count of 1000 takes about a second, so 0.1 s after the opening was cut it is still on its
    // way.
    EXPECT_LT(screen->MoneyUI()->CurCount(), 1000);
    EXPECT_FALSE(HintShows());
    Tap(0.1);  // Jumps to the total.
    EXPECT_EQ(TextOf("Money/Count/Amount"), "1,000");
    EXPECT_TRUE(HintShows());
    Tap();
    EXPECT_FALSE(screen->IsActive());
}

// Follows a whole box in the order of its entries: box, gold, pieces, card with its conversion,
// emoticon, and last the grid with all four. The steps depend on each other, since a reveal begins
// only after the taps that finish the one before.
TEST_F(RewardScreen, ABoxOpensRevealsEachEntryAndShowsThemAllInAGrid) {
    // SetBoxData alone makes IsBox true, before any reward data is there.
    screen->BoxUI()->SetBoxData("");
    EXPECT_TRUE(screen->IsBox());
    // The reply is passed twice, as the reward's JSON contents and as the box itself. No inventory
    // is given, and the piece and card reveals still play.
    screen->SetData(Before(1000, 0, Reward(ERewardType::BOX, ToJson(SampleBox()))), SampleBox());
    screen->Open();
    TapWhenAsked();  // The box is open; it gives out its contents.
    stage.Run(2);
    ASSERT_TRUE(Shows(screen->MoneyUI()));
    EXPECT_EQ(TextOf("Money/Item/Take"), "+0");
    EXPECT_FALSE(HintShows()) << "a count of nothing ends only on a tap";
    // The gold is 0, so the hint would not come and TapWhenAsked would time out. This plain tap
    // ends the count, and the next one, at the hint, leaves the reveal.
    Tap();
    TapWhenAsked();

    stage.Run(0.2);
    EXPECT_TRUE(Shows(screen->PieceUI()));
    TapWhenAsked();

    stage.Run(0.2);
    EXPECT_TRUE(Shows(screen->CardUI()));
    // A Rare card uses the ordinary card reveal; the separate legend reveal must stay out.
    EXPECT_FALSE(Shows(screen->LegendCardUI()));
    TapWhenAsked();  // The card is taken, and its copy turns into gold.
    ASSERT_TRUE(stage.RunUntil([&] { return HintShows(); }, 10));
    EXPECT_EQ(TextOf("Card/Converted/Amount"), "100");
    Tap();

    EXPECT_TRUE(Shows(screen->EmoticonUI()));
    // The emoticon asks for two taps before the grid takes its place.
    TapWhenAsked();
    TapWhenAsked();
    stage.Run(0.2);

    ASSERT_TRUE(screen->ResultUI()->IsActive());
    std::vector<float> delays;
    std::vector<ERewardType> kinds;
    // The cells come back in grid order, which must match the order of the reveals.
    for (const auto cell : screen->ResultUI()->FindChild("Grid")->FindAllInChildren<TakeRewardUI_ItemResult>()) {
        delays.push_back(cell->Delay());
        kinds.push_back(cell->ItemView()->RefData()->rewardType);
    }
    EXPECT_THAT(kinds, ElementsAre(ERewardType::GAMEMONEY, ERewardType::GET_PIECE, ERewardType::GET_CARD,
                                   ERewardType::EMOTICON));
    ASSERT_EQ(delays.size(), 4);
    // Starts at index 2, so it compares the third cell with the second and the fourth with the
    // third. The step from the first cell to the second is not checked here.
    for (size_t cell = 2; cell < delays.size(); ++cell)
        EXPECT_FLOAT_EQ(delays[cell] - delays[cell - 1], 0.2f) << "the cells open 0.2 s apart";
    EXPECT_TRUE(stage.RunUntil([&] { return HintShows(); }, 2)) << "the grid ends by itself";
    Tap(1);
    EXPECT_FALSE(screen->IsActive()) << "a tap within the second after the grid counts once it is over";
}

// The quest box is chosen without an item number, so its three pictures come from fixed names, one
// for each part of the box.
TEST_F(RewardScreen, TheDailyQuestBoxShowsItsOwnPictures) {
    screen->BoxUI()->SetQuestCompData();
    EXPECT_TRUE(screen->IsBox());
    for (const auto& [part, sprite] :
         {std::pair{"Full", "BOX_Quest_Full"}, {"Top", "BOX_Quest_Top"}, {"Bottom", "BOX_Quest_Bottom"}}) {
        const Ref<Image> image =
            screen->BoxUI()->GetObject()->FindChild(std::string("Item/") + part)->FindComponent<Image>();
        // Stops here if the part has no Image or no sprite, because the next line uses both.
        ASSERT_TRUE(image && image->GetSprite()) << part;
        EXPECT_EQ(image->GetSprite()->Name(), sprite);
    }
}

// The grid is used twice on one screen, first for gold and three piece lines, then for gold alone.
// Its end must depend on the cells in use now, not on closed ones kept from before.
TEST_F(RewardScreen, ASmallerGridAfterALargerOneEndsByItself) {
    const auto runBox = [&](const OpenTrophyOrBoxResponse& box) {
        screen->BoxUI()->SetBoxData("BOX_002");
        // The reward itself is left empty and the entries come from the box passed beside it.
        screen->SetData(Before(0, 0, {}), box);
        screen->Open();
        // Each reveal asks for its taps, up to the grid.
        while (!screen->ResultUI()->IsActive()) {
            // The loop taps only at the hint and has no time limit. A gold reveal with a count of
            // 0 would show no hint and keep it going, so both boxes carry some gold.
            if (HintShows()) Tap(0.1);
            stage.Frame();
        }
    };
    OpenTrophyOrBoxResponse large;
    large.gold = 10;
    for (const char* card : {"C0003", "C0005", "C0003"}) large.pieceList.push_back({.cardNo = card, .pieceCount = 1});
    runBox(large);
    ASSERT_TRUE(stage.RunUntil([&] { return HintShows(); }, 3));
    Tap(1);
    // The second box needs a closed screen to start from, so the test stops here if the first is
    // still open.
    ASSERT_FALSE(screen->IsActive());

    OpenTrophyOrBoxResponse small;
    small.gold = 5;
    runBox(small);
    EXPECT_TRUE(stage.RunUntil([&] { return HintShows(); }, 3))
        << "the closed cells left from the larger grid are not waited for";
    Tap(1);
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(RewardScreen, ATapIsKeptThroughTheLegendsTakeAndCutsAPieceCountShort) {
    // A legend card of which no copy was held: the take of 6.4 s is not cut short by a tap, which then stops the count.
    const std::vector<GetCardData> legend{
        {.cardNo = "C0013", .cardClass = ECardClass::ECardClass_Legend, .cardCount = 1}};
    auto inventory = std::make_shared<Inventory>();
    // The record has no copies but must exist, since a card reward drops cards that the inventory
    // lacks. One copy given makes 0 + 1, the "1/2" read below.
    inventory->IncludeCard({.cardNo = "C0013", .cardClass = ECardClass::ECardClass_Legend, .level = 1}, false);
    screen->SetData(Before(0, 0, Reward(ERewardType::GET_CARD, ToJson(legend)), inventory));
    screen->Open();
    TapWhenAsked();
    stage.Run(1);
    Tap(0.1);
    EXPECT_FALSE(HintShows());
    // Since the tap that began the take, 0.1 + 1 + 0.1 + 5 = 6.2 s have passed, just short of 6.4
    // s. The hint must be missing here and appear within the next second.
    stage.Run(5);
    EXPECT_FALSE(HintShows()) << "still taking";
    ASSERT_TRUE(stage.RunUntil([&] { return HintShows(); }, 1));
    EXPECT_EQ(TextOf("Legend/Count/Bar/Value"), "1/2") << "the kept tap ended the count at once";
    Tap(1);
    EXPECT_FALSE(screen->IsActive());

    // Pieces: a tap during the opening skips the whole count, and the reveal waits for a new tap.
    const std::vector<GetPieceData> pieces{{.cardNo = "C0003", .pieceCount = 40}};
    screen->SetData(Before(0, 0, Reward(ERewardType::GET_PIECE, ToJson(pieces)), Holding()));
    screen->Open();
    stage.Run(0.2);
    Tap(0.1);
    EXPECT_TRUE(HintShows());
    // The counter's total includes what was held: 2 + 40 = 42.
    EXPECT_FLOAT_EQ(screen->PieceUI()->TotalCount(), 42);
    Tap(0.5);
    EXPECT_FALSE(screen->IsActive());
}

// A card reward leaves out cards missing from the inventory, but a box still reveals them. With no
// record to read a level from, the face has to use the first level of the card's class.
TEST_F(RewardScreen, ANewCardShowsInItsRevealAtItsClasssFirstLevel) {
    // The copy is taken before the reply, so it lacks the new legend, which begins at level 6.
    OpenTrophyOrBoxResponse box;
    box.cardList.push_back({.cardNo = "C0013", .cardClass = ECardClass::ECardClass_Legend, .cardCount = 1});
    screen->BoxUI()->SetBoxData("");
    screen->SetData(Before(0, 0, Reward(ERewardType::BOX, ToJson(box)), Holding()), box);
    screen->Open();
    for (int taps = 0; !Shows(screen->LegendCardUI()); ++taps) {
        // How many taps lead to the legend reveal is left open: up to six are made, a second
        // apart, and the test fails if it has not appeared by then.
        ASSERT_LT(taps, 6);
        Tap(1);
    }
    const auto face = screen->GetObject()->FindChild("Legend/Item/Face")->FindComponent<CardInfoUI>();
    EXPECT_EQ(face->CardLevel(), GlobalGameData::GetCardFirstLevel(ECardClass::ECardClass_Legend));
    EXPECT_THAT(TextOf("Legend/Item/Face/Level"), HasSubstr("6"));
}

// Calls SetData on the reveals directly, without opening the screen, and reads what the counters
// show before any count has run.
TEST_F(RewardScreen, TheCountersOfCardsAndPiecesStopAtTheirLimits) {
    const Ref<TakeRewardUI_Card> card = screen->CardUI();
    const auto holding = [&](int copies) {
        auto inventory = std::make_shared<Inventory>();
        inventory->IncludeCard(
            {.cardNo = "C0005", .haveCardCount = copies, .cardClass = ECardClass::ECardClass_Rare, .level = 1}, false);
        return inventory;
    };
    struct Case {
        int heldAfter;
        std::string_view counter;
        float bar;
    };
    // The inventory already includes the copy just given, and the counter starts one lower: 4 held
    // gives 3/6 and a bar of 0.5. With 6 held the text says MAX while the bar stands at 5/6; with
    // 9 the bar would be 8/6 and stops at 1.
    for (const Case& c : {Case{6, "MAX", 5.0f / 6}, Case{9, "MAX", 1}, Case{4, "3/6", 0.5f}}) {
        card->SetData(screen, "C0005", 1, 0, 0, holding(c.heldAfter));
        EXPECT_EQ(TextOf("Card/Count/Bar/Value"), c.counter) << c.heldAfter;
        EXPECT_FLOAT_EQ(screen->GetObject()->FindChild("Card/Count/Bar/Fill")->FindComponent<Image>()->FillAmount(),
                        c.bar)
            << c.heldAfter;
    }
    // One copy received and two converted add up to the 3 shown, although the inventory gains only
    // the one.
    card->SetData(screen, "C0005", 1, 2, 300, holding(6));
    EXPECT_THAT(TextOf("Card/Item/Take"), HasSubstr("</color>3")) << "the copies got and those turned into gold";

    const Ref<TakeRewardUI_Piece> piece = screen->PieceUI();
    auto inventory = std::make_shared<Inventory>();
    inventory->IncludeCard({.cardNo = "C0003", .havePieceCount = 1000, .level = GlobalGameData::MaxCardLevel}, false);
    piece->SetData(screen, "C0003", 10, 0, 0, inventory);
    EXPECT_EQ(TextOf("Piece/Count/Bar/Value"), "MAX") << "the pieces held cover every upgrade";
    // With an empty inventory the held amount reads 0 and the cost is that of a Normal card at
    // level 1. The name still appears, as it comes from the card data in StorageMaster.
    piece->SetData(screen, "C0003", 10, 0, 0, std::make_shared<Inventory>());
    EXPECT_EQ(TextOf("Piece/Count/Bar/Value"),
              Format("0/{0}", GlobalGameData::GetCardUpgradePiece(ECardClass::ECardClass_Normal, 1)))
        << "a card that the copy lacks";
    EXPECT_THAT(TextOf("Piece/Name"), HasSubstr(StorageMaster::Common::TryGetUICardData("C0003")->cardName));
}

TEST_F(RewardScreen, TheTapHintStaysHiddenForASecondAndAHalfAndThenPulses) {
    // The screen is made active without Open, so no reveal runs that could show or hide the hint
    // in between.
    screen->SetActive(true);
    screen->NoticeLabelOpen();
    const Ref<Label> hint = screen->GetObject()->FindChild("Hint")->FindComponent<Label>();
    // The checks fall at 1.4 s, 2.0 s and 3.6 s after the call: before the 1.5 s wait is over,
    // half a second into the pulse, and in its falling half. The last accepts values below 0, as
    // the alpha need not stop there.
    stage.Run(1.4);
    EXPECT_EQ(hint->GetColor().a, 0);
    stage.Run(0.6);
    EXPECT_GT(hint->GetColor().a, 0.5f);
    stage.Run(1.6);
    EXPECT_LE(hint->GetColor().a, 0) << "the falling half of the pulse stays unseen";
}

// Builds single cells and pop-ups on the same stage, apart from the screen's sequence of reveals.
// The two-argument TextOf hides the one inherited from RewardScreen, so tests here name the object
// they read from.
class RewardCells : public RewardScreen {
protected:
    template <class Cell>
    Ref<Cell> Make(std::string_view templateKey, TakeRewardUI::Entry entry) {
        // The template key picks the layout and Cell the component expected on it, so the two must
        // match. The entry goes in before UpdateUI draws it, and Open comes last.
        const Ref<Cell> cell = stage.Add<Cell>(Format("lobby/ui/{0}", templateKey));
        cell->SetData(std::move(entry));
        cell->UpdateUI();
        cell->Open();
        return cell;
    }

    static std::string TextOf(Ref<Component> cell, std::string_view path) {
        return cell->GetObject()->FindChild(path)->FindComponent<Label>()->Text();
    }
    static std::string SpriteOf(Ref<Component> cell, std::string_view path) {
        return cell->GetObject()->FindChild(path)->FindComponent<Image>()->GetSprite()->Name();
    }
};

TEST_F(RewardCells, ShowTheirEntries) {
    // The count covers converted copies as well: 1 + 1 gives "x2". The conversion panel shows only
    // when something was converted, as the second card proves.
    const auto card = Make<ResultItemUI_Card>(
        "ResultCardItem", std::make_shared<TakeRewardUI::CardInfo>(GetCardData{
                              .cardNo = "C0005", .cardCount = 1, .convertedCount = 1, .convertedGold = 1234}));
    EXPECT_EQ(TextOf(card, "Count"), "x2");
    EXPECT_EQ(TextOf(card, "Converted/Amount"), "1,234");
    EXPECT_TRUE(card->GetObject()->FindChild("Converted")->IsActive());
    const auto whole = Make<ResultItemUI_Card>(
        "ResultCardItem", std::make_shared<TakeRewardUI::CardInfo>(GetCardData{.cardNo = "C0005", .cardCount = 1}));
    EXPECT_FALSE(whole->GetObject()->FindChild("Converted")->IsActive());

    struct Case {
        ECardClass cardClass;
        std::string_view panel;
    };
    // The panel names differ from the class names: Rare uses the Common panel and Hero the Epic
    // one. The class is read from the entry, since the card number is the same in all three cases.
    for (const Case& c : {Case{ECardClass::ECardClass_Rare, "resultItem_backPanel_Common"},
                          Case{ECardClass::ECardClass_Hero, "resultItem_backPanel_Epic"},
                          Case{ECardClass::ECardClass_Legend, "resultItem_backPanel_Legend"}}) {
        const auto piece = Make<ResultItemUI_Piece>(
            "ResultPieceItem",
            std::make_shared<TakeRewardUI::PieceInfo>(GetPieceData{.cardNo = "C0003", .cardClass = c.cardClass}));
        EXPECT_EQ(SpriteOf(piece, "Back"), c.panel);
    }

    // Gems share the gold cell and its "+" text, on the Epic panel.
    const auto gems = Make<ResultItemUI_GameMoney>("ResultGameMoneyItem", std::make_shared<TakeRewardUI::CashInfo>(50));
    EXPECT_EQ(TextOf(gems, "Count"), "+50");
    EXPECT_EQ(SpriteOf(gems, "Back"), "resultItem_backPanel_Epic");

    // An entry of the wrong type is reported and not drawn as money. ElementsAre with one matcher
    // also requires that nothing else was reported up to this point.
    Make<ResultItemUI_GameMoney>("ResultGameMoneyItem", std::make_shared<TakeRewardUI::EmoticonInfo>("EMC001_1", 0));
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Wrong Type : EMOTICON")));
}

TEST_F(RewardCells, TheOlderCellDrawsItsEntryAndAMoneyParticleRisesAndFades) {
    const Ref<TakeRewardUI_ResultItem> cell = stage.Place<TakeRewardUI_ResultItem>(R"(
        Cell: {active: false, components: {WidgetGroup: , Animator: {controller: lobby/RewardResultCell},
               TakeRewardUI_ResultItem: {baseObject: ., itemImage: Picture, countText: Count}},
               children: {Picture: {components: {Image: }}, Count: {components: {Label: }}}})");
    // The first argument is the cell's place, which sets its delay: place 2 at 0.2 s a place waits
    // 0.4 s, so at 0.3 s it cannot have finished opening.
    cell->SetData(2, std::make_shared<TakeRewardUI::GoldInfo>(140));
    cell->UpdateUI();
    cell->Open();
    EXPECT_EQ(TextOf(cell, "Count"), "+140");
    EXPECT_EQ(SpriteOf(cell, "Picture"), "Gold_Reward");
    stage.Run(0.3);
    EXPECT_FALSE(cell->ChkEndOpen()) << "it waits 0.4 s for its turn";
    EXPECT_TRUE(stage.RunUntil([&] { return cell->ChkEndOpen(); }, 1));

    // The same cell now shows a card: 2 + 1 converted gives "x3", and a card face is added as a
    // child of the cell.
    cell->SetData(0, std::make_shared<TakeRewardUI::CardInfo>(
                         GetCardData{.cardNo = "C0005", .cardCount = 2, .convertedCount = 1}));
    cell->UpdateUI();
    EXPECT_EQ(TextOf(cell, "Count"), "x3");
    EXPECT_TRUE(cell->GetObject()->FindInChildren<CardInfoUI>(Inactive::Include));
    cell->Close();
    stage.Frame();
    // Inactive objects are included in the search, so the face must be gone and not merely hidden.
    // It is looked for one frame after Close.
    EXPECT_FALSE(cell->GetObject()->FindInChildren<CardInfoUI>(Inactive::Include));

    const Ref<TakeRewardUI_MoneyParticle> particle = stage.Place<TakeRewardUI_MoneyParticle>(
        "Coin: {size: [40, 40], active: false, components: {Image: , TakeRewardUI_MoneyParticle: {icon: .}}}");
    particle->SetData(nullptr, true);
    particle->Open();
    // Read after Open, so the comparison five frames later measures the coin's own rise.
    const float start = particle->GetRect()->AnchoredPosition().y;
    stage.Frames(5);
    const Ref<Image> icon = particle->FindComponent<Image>();
    EXPECT_GT(particle->GetRect()->AnchoredPosition().y, start);
    EXPECT_LT(icon->GetColor().a, 1.5f);
    EXPECT_TRUE(stage.RunUntil([&] { return !particle->IsActive(); }, 2));
    // The coin does not fade to nothing: its alpha is still about 0.6 when it closes.
    EXPECT_NEAR(icon->GetColor().a, 0.6f, 0.01f) << "it closes with less than a tenth of its rise left";
}

// One icon is given four rewards in turn, so each step also checks that nothing of the previous
// one stays visible.
TEST_F(RewardCells, ALobbyRewardIconShowsWhatItIsGivenAndNoAmountForABox) {
    const Ref<LobbyRewardItemUI> icon = stage.Place<LobbyRewardItemUI>(R"(
        Icon: {components: {LobbyRewardItemUI: {amountText: Amount, itemImage: Picture, rewardCardInfoObject: Card,
               rewardCardInfoFrame: Card, rewardPieceInfoObject: Piece, rewardPieceInfoFrame: Piece}},
               children: {Picture: {components: {Image: }}, Card: {components: {Image: }},
                          Piece: {components: {Image: }}, Amount: {components: {Label: }}}})");
    const auto amount = [&] { return TextOf(icon, "Amount"); };

    icon->SetData(Reward(ERewardType::GAMEMONEY, "500"));
    icon->Open();
    EXPECT_EQ(amount(), "500");
    // A CARD reward names a class and a count, not a particular card, and turns on the Card child
    // that the box must hide again.
    icon->SetData(
        Reward(ERewardType::CARD, ToJson(RewardCardInfo{.CardClass = ECardClass::ECardClass_Hero, .CardCount = 3})));
    icon->Open();
    EXPECT_THAT(amount(), HasSubstr("</size>3"));
    EXPECT_TRUE(icon->GetObject()->FindChild("Card")->IsActive());

    icon->SetData(Reward(ERewardType::BOX, ""));
    icon->Open();
    EXPECT_EQ(SpriteOf(icon, "Picture"), "BOX_001_Full");
    EXPECT_EQ(amount(), "") << "a reused icon keeps no amount beside a box";
    EXPECT_FALSE(icon->GetObject()->FindChild("Card")->IsActive());
    EXPECT_FALSE(icon->GetObject()->FindChild("Piece")->IsActive());

    // GET_CARD is not a type this icon can draw. It reports that and keeps its picture, which is
    // why the box picture from the step before is expected again.
    icon->SetData(Reward(ERewardType::GET_CARD, "[]"));
    icon->Open();
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Not setting type")));
    EXPECT_EQ(SpriteOf(icon, "Picture"), "BOX_001_Full");
}

TEST_F(RewardCells, TheNewCardGreetingLeadsWithTheMostValuableCard) {
    const Ref<NewCardPopUpUI> popUp = stage.Add<NewCardPopUpUI>("lobby/popups/NewCardPopUp");
    // Cards are added one by one, and Close empties the list, so the message has to be read before
    // it. A card left over would change the "more" number of the next headline.
    const auto headline = [&](std::vector<std::string> cards) {
        for (const std::string& card : cards) popUp->SetData(card);
        popUp->Open();
        stage.Run(0.5);
        const std::string message = TextOf(popUp, "Window/Body/Message");
        popUp->Close();
        stage.Run(0.5);
        EXPECT_EQ(popUp->newCardCount(), 0);
        return message;
    };
    const auto nameOf = [](std::string_view card) { return StorageMaster::Common::TryGetUICardData(card)->cardName; };

    // A Normal card of cost 3, a Legend of 5 and a Hero of 4; of two Rares the dearer leads.
    EXPECT_EQ(headline({"C0012", "C0013", "C0015"}), nameOf("C0013") + " and 2 more");
    // Both are Rare, so the cost decides, and C2005 leads although it was added second. The number
    // counts the other cards: 2 - 1 = 1.
    EXPECT_EQ(headline({"C0025", "C2005"}), nameOf("C2005") + " and 1 more");
    EXPECT_EQ(headline({"C0001"}), nameOf("C0001") + " joins your collection!");
    popUp->SetData("");
    popUp->SetData("C9999");
    // Neither call adds a card, and only the unknown number is reported as a problem.
    EXPECT_EQ(popUp->newCardCount(), 0);
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("UICardData(C9999) not found")));
}

TEST_F(RewardCells, ABoxSaysWhatItMayHoldAndOffersItselfOnlyForSale) {
    const Ref<BoxItemInfoPopUpUI> popUp = stage.Add<BoxItemInfoPopUpUI>("lobby/popups/BoxItemInfoPopUp");
    const Ref<Object> buy = popUp->GetObject()->FindChild("Window/Buttons/Buy");
    const auto show = [&](BoxProductShopData box, bool forSale) {
        popUp->Close();
        stage.Run(0.5);
        // The product is registered with the lobby data before the pop-up receives it, and the
        // pop-up is closed beforehand because an earlier call may have left it open.
        lobbyData->boxProductInfo.SetBoxProductInfo({box});
        popUp->SetData(box, "Iron box", forSale);
        popUp->Open();
        stage.Run(0.5);
    };
    UserInfo::Instance().SetUserInfoData({.Cash = 60});

    // Fixed cards raise both ends of the range: 1 + 1 = 2 and 3 + 1 = 4.
    show({.ItemNo = "BOX_007", .Price = 60, .minCard = 1, .maxCard = 3, .fixHeroCard = 1}, true);
    EXPECT_THAT(TextOf(popUp, "Window/Body/Lines/Cards"), HasSubstr("2 <color=#FFFFFFFF>~</color> 4"));
    EXPECT_THAT(TextOf(popUp, "Window/Body/Lines/Fixed/Text"), HasSubstr("x</color>1"));
    EXPECT_TRUE(popUp->GetObject()->FindChild("Window/Body/Lines/Fixed")->IsActive());
    EXPECT_TRUE(buy->IsActive());
    const Ref<Label> price = popUp->GetObject()->FindChild("Window/Buttons/Buy/Price/Amount")->FindComponent<Label>();
    EXPECT_EQ(price->Text(), "60");
    EXPECT_EQ(price->GetColor(), kWhite) << "gems equal to the price";

    // With 60 gems a price of 60 is white and 61 is not, so equal counts as enough. The price is
    // coloured even when the buy button is hidden.
    show({.ItemNo = "BOX_008", .Price = 61, .fixRareCard = 1, .fixLegendCard = 1}, false);
    EXPECT_NE(price->GetColor(), kWhite) << "one gem short";
    EXPECT_FALSE(buy->IsActive()) << "information only";
    EXPECT_EQ(TextOf(popUp, "Window/Body/Lines/Fixed/Text"),
              GlobalGameData::GetFixedItemText({.fixRareCard = 1, .fixLegendCard = 1}, ECardClass::ECardClass_Rare));

    show({.ItemNo = "BOX_009"}, false);
    EXPECT_FALSE(popUp->GetObject()->FindChild("Window/Body/Lines/Fixed")->IsActive());
}

TEST_F(RewardCells, AnEmoticonPackPlaysTheEmoticonThatIsTapped) {
    const Ref<EmoticonPackInfoPopUpUI> popUp = stage.Add<EmoticonPackInfoPopUpUI>("lobby/popups/EmoticonPackInfoPopUp");
    popUp->Open();
    EXPECT_FALSE(popUp->IsOpen()) << "no pack was given";

    struct Case {
        std::string_view pack;
        std::string_view first;
    };
    // The number after "EMP_" is padded to three digits: 7 gives 007, 42 gives 042 and 123 stays
    // as it is. Text that is not a number falls back to 001.
    for (const Case& c : {Case{"EMP_7", "EMC007_1"}, Case{"EMP_42", "EMC042_1"}, Case{"EMP_123", "EMC123_1"},
                          Case{"EMP_x", "EMC001_1"}}) {
        popUp->SetData(std::string(c.pack), 30);
        EXPECT_EQ(popUp->EmoticonInfos().At(0).itemNo, c.first) << c.pack;
    }

    popUp->SetData("EMP_3", 30);
    popUp->Open();
    stage.Run(0.5);
    const Ref<EmoticonUI> preview = popUp->GetObject()->FindChild("Window/Body/Preview")->FindComponent<EmoticonUI>();
    // Before any tap the preview plays the pack's first emoticon.
    EXPECT_EQ(preview->emoticonId, "EMC003_1");
    const auto cells = popUp->GetObject()->FindAllInChildren<EmoticonPackInfoPopUp_EmoticonItem>();
    ASSERT_EQ(cells.size(), 3);
    // The cells are in pack order, so index 2 is the third emoticon, EMC003_3, and index 1 shows
    // EMC003_2.
    stage.hand.Tap(cells[2]->GetObject());
    stage.Run(0.2);
    EXPECT_EQ(preview->emoticonId, "EMC003_3");
    EXPECT_EQ(cells[1]->GetObject()->FindChild("Face")->FindComponent<Image>()->GetSprite()->Name(), "EMC003_2");
}

}  // namespace
}  // namespace duelgate::test
