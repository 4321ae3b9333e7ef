/*
 * Checks small records of the lobby that turn a reply's raw values into something the game can
 * use. Reward contents are text whose reading depends on the reward's type, and an older form
 * packs a card and its count into one number. The other tests cover quest progress, the counts
 * sent as JSON and the choice of a product's guaranteed card. Each test builds its own data and
 * shares nothing with the others.
 */
#include <gmock/gmock.h>

#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/lobby/data/BoxProductInfo.h"
#include "game/lobby/data/CS_Reward.h"
#include "game/lobby/data/RewardData.h"
#include "game/lobby/data/UserQuest.h"
#include "game/lobby/data/UserQuestData.h"
#include "game/ui/popups/UIQuestData.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using enum ERewardType;
using testing::Contains;
using testing::HasSubstr;

// The result is empty both when the form does not belong to the type and when the text cannot be
// read in that form.
template <class Form>
std::optional<Form> Read(ERewardType type, std::string contents) {
    return CS_Reward::RewardData{type, std::move(contents)}.TryParseRewardContents<Form>();
}

TEST(RewardData, ContentsAreReadOnlyInTheFormOfTheirType) {
    Stage stage;
    EXPECT_EQ(Read<int>(TROPHY_SCORE, "12"), 12);
    EXPECT_FALSE(Read<int>(RANK_RATING, "12"));
    // The whole text must be a number; the leading 12 is not taken on its own.
    EXPECT_FALSE(Read<int>(GAMEMONEY, "12a"));
    EXPECT_EQ(Read<std::string>(LIMITED_PACKAGE, "LP001"), "LP001");
    EXPECT_FALSE(Read<std::string>(CASH, "12"));
    EXPECT_EQ(Read<RewardBoxInfo>(REWARD_BOX, R"({"boxID": "BOX_001", "boxCount": 2})").value().boxCount, 2);

    // The null list is accepted, so a reply may leave out the pieces.
    const std::string box = R"({"cardList": [{"cardNo": "C0001"}], "pieceList": null, "gold": 9})";
    EXPECT_EQ(Read<OpenTrophyOrBoxResponse>(BOX, box).value().cardList.at(0).cardNo, "C0001");
    EXPECT_FALSE(Read<OpenTrophyOrBoxResponse>(REWARD_BOX, box));
    for (const char* rubbish : {"", "null", "BOX_001", "[1]", R"({"gold": "much"})"})
        EXPECT_FALSE(Read<OpenTrophyOrBoxResponse>(BOX, rubbish)) << rubbish;
    // The failures so far are silent. Only the emoticon read as a list below is reported, together
    // with its contents.
    EXPECT_TRUE(stage.TakeProblems().empty());

    const std::string one = R"({"emoticonID": "EMC001_1"})";
    EXPECT_EQ(Read<GetEmoticonData>(EMOTICON, one).value().emoticonID, "EMC001_1");
    EXPECT_FALSE(Read<std::vector<GetEmoticonData>>(EMOTICON, one));
    EXPECT_THAT(stage.TakeProblems(), Contains(HasSubstr(one)));
}

TEST(RewardData, TheOlderFormPacksACardAndACount) {
    const auto unpacked = [](RewardData reward) {
        const auto [key, count] = reward.ParseToCardData();
        return Format("{0}x{1}", key, count);
    };
    // Without the leading million, 305 splits into card 3 and count 5, as the last two digits are
    // the count. In the same way 1210 gives card 12 and count 10.
    EXPECT_EQ(unpacked({CARD, 1'000'305}), "S3x5");
    EXPECT_EQ(unpacked({PIECE, 1'001'210}), "C12x10");
    // Money holds no card, so the same number gives an empty key and a count of 0.
    EXPECT_EQ(unpacked({GAMEMONEY, 1'000'305}), "x0");
}

TEST(UserQuest, ProgressStopsAtTheGoalAndEmptySlotsAreNoQuests) {
    Stage stage;
    UserQuest quests;
    quests.SetUserQuestInfoS2CDatas(FromJson<std::vector<UserQuestInfo::S2CData>>(R"([
        {"questNo": "NO_QUEST"},
        {"questNo": "Q1", "compValue": 5, "curValue": 7},
        {"questNo": "Q2", "compValue": 3.5, "curValue": 1, "data2": "spells"}])"));
    // The empty slot keeps its index, so Q1 is at 1. Its progress of 7 is cut to the goal of 5,
    // which also makes it the one completed quest.
    EXPECT_EQ(quests.GetUserQuestInfo(1)->CurValue(), 5);
    EXPECT_EQ(quests.UserComplateQuestCount(), 1);
    EXPECT_FALSE(quests.isHaveQuest());
    // The goal of 3.5 is shown as 3.
    EXPECT_EQ(UIQuestData{.contents = "Cast [comp] [data2]"}.CreateContents(*quests.GetUserQuestInfo(2)),
              "Cast 3 spells");

    // A new list replaces the old one as a whole, so index 1 is empty afterwards.
    quests.SetUserQuestInfoS2CDatas({{.questNo = "Q3", .compValue = 1}});
    EXPECT_TRUE(quests.isHaveQuest());
    EXPECT_FALSE(quests.isHaveCompletedQuest());
    EXPECT_FALSE(quests.GetUserQuestInfo(1));
}

TEST(UserQuestData, CountsTravelAsObjects) {
    UserQuestData data;
    for (const int cost : {3, 5, 3}) data.IncreaseCardsCountByCost(cost, 1);
    for (const char* cardNo : {"S0001", "S0001"}) data.IncreaseCardsCountByCardNo(cardNo);
    // Each count is wrapped in an object of its own instead of being a plain number. Cost 3 was
    // added twice and so counts 2.
    EXPECT_THAT(ToJson(data), HasSubstr(R"("UsedCardsCountByCost":{"3":{"count":2},"5":{"count":1}},)"
                                        R"("UsedCardsCountByCardNo":{"S0001":{"count":2}})"));
}

TEST(BoxProductInfo, TheGuaranteedCardIsTheBoxsBeforeTheTrophys) {
    BoxProductInfo products;
    // A guarantees both a rare and a legendary card; the answer is the rare one, although there
    // are more legendary cards.
    products.SetBoxProductInfo({{.ItemNo = "A", .fixRareCard = 1, .fixLegendCard = 2}, {.ItemNo = "B"}});
    products.SetTrophyProductInfo({{.ItemNo = "B", .fixHeroCard = 1}, {.ItemNo = "C", .fixLegendCard = 1}});
    EXPECT_EQ(products.IsHaveFixedCard("A"), ECardClass::ECardClass_Rare);
    // B is listed as a box without a guaranteed card. That settles it, and the hero card of the
    // trophy with the same number is not looked at.
    EXPECT_FALSE(products.IsHaveFixedCard("B"));
    EXPECT_EQ(products.IsHaveFixedCard("C"), ECardClass::ECardClass_Legend);
    EXPECT_FALSE(products.IsHaveFixedCard("D"));
}

}  // namespace
}  // namespace duelgate::test
