/*
 * Checks the recorder that keeps, for each side, the cards placed on each turn, the cards that
 * came into the hand and how the game ended. The first tests work on a bare recorder or a
 * hand-made PlayerData and compare the stored entries, the JSON text and the deck figures. The
 * later ones build a RecordedMatch, which sets the match type, gives south a deck and deals its
 * hands, so that the match code itself fills the recorder. What such a match stores depends on its
 * type, and the log is read from the same recorded data.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/core/GameSetting.h"
#include "game/core/GlobalGameData.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/MatchWorld.h"
#include "game/match/ai/NormalGameAIDataRecorder.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using Recorder = NormalGameAIDataRecorder;
using Action = Recorder::EAllocateCardAction;

std::vector<std::string> HandKeys(const Recorder::PlayerData& data) {
    std::vector<std::string> keys;
    for (const Recorder::AIHandCardData& entry : data.handCardDatas) keys.push_back(entry.cardKey);
    return keys;
}

TEST(ai_data, unrecordable_cards_still_open_their_turn_and_an_unknown_side_is_ignored) {
    Recorder recorder;
    // Neither of these keys is stored, yet each call opens its turn, so turn 2 exists with an
    // empty list. The empty batch for turn 3 has the same effect. Together with the lock on turn 1
    // this gives the three turns counted below.
    recorder.AddAllocatedCardData(FieldType::SOUTH, 2, {"M0001", 1, 1, Action::Allocate});
    recorder.AddAllocatedCardData(FieldType::SOUTH, 2, {"C3001", 1, 1, Action::Allocate});
    recorder.AddAllocatedCardDatas(FieldType::SOUTH, 3, {});
    recorder.AddAllocatedCardData(FieldType::SOUTH, 1, {"C0003", IntVector2{4, 2}, Action::Lock});
    recorder.AddAllocatedCardData(FieldType::NONE, 1, {"C0003", 4, 2, Action::Allocate});

    // The reference is taken once and read again after later calls, so the recorder has to change
    // a side's data in place.
    const Recorder::PlayerData& south = *recorder.TryGetPlayerData(FieldType::SOUTH);
    ASSERT_EQ(south.allocatedCardDatas.Count(), 3);
    EXPECT_TRUE(south.allocatedCardDatas.Find(2)->empty());
    EXPECT_TRUE(south.allocatedCardDatas.Find(3)->empty());
    EXPECT_THAT(*south.allocatedCardDatas.Find(1),
                ElementsAre(FieldsAre("C0003", FieldsAre(4.0f, 2.0f), Action::Lock)));
    // Both sides have an entry without any call for north, and the card given to FieldType::NONE
    // has not added a third.
    EXPECT_TRUE(recorder.TryGetPlayerData(FieldType::NORTH)->allocatedCardDatas.Count() == 0);
    EXPECT_EQ(recorder.playerDatas.Count(), 2);

    const HandCardData none;
    const HandCardData reset(std::string(HandCardData::kReset), 1, 1, ECardClass::ECardClass_Normal);
    const HandCardData spell(std::string("S0001"), 2, 1, ECardClass::ECardClass_Normal);
    // Of these four calls two leave an entry: the default card and the null pointer are skipped,
    // while the reset marker is kept under its own key because it shows where one hand ends and
    // the next begins.
    recorder.AddPlayerHandCard(FieldType::SOUTH, 3, &none);
    recorder.AddPlayerHandCard(FieldType::SOUTH, 0, &reset);
    recorder.AddPlayerHandCard(FieldType::SOUTH, 4, &spell);
    recorder.AddPlayerHandCard(FieldType::SOUTH, 4, nullptr);
    EXPECT_THAT(south.handCardDatas, ElementsAre(FieldsAre(0, "Reset"), FieldsAre(4, "S0001")));

    // The end turn is written to both sides even when no side is the winner.
    recorder.SetEndGameData(9, FieldType::NONE);
    EXPECT_EQ(recorder.winnerField, FieldType::NONE);
    EXPECT_EQ(south.endGameTurn, 9);
    EXPECT_EQ(recorder.TryGetPlayerData(FieldType::NORTH)->endGameTurn, 9);
}

TEST(ai_data, the_document_writes_derived_members_and_reads_back_in_any_case) {
    Recorder::PlayerData data(FieldType::NORTH);
    data.rankScore = 120;
    data.datas = {{"C0003", 3, 2}};
    data.handCardDatas = {{0, "C0003"}};
    // Turn 2 is filled before turn 1 on purpose: the text below lists "2" first, so the turns are
    // written in the order they were added and not sorted.
    data.allocatedCardDatas[2] = {{"S0001", -1, 0, Action::Allocate}};
    data.allocatedCardDatas[1] = {{"C0003", 3, 4, Action::Lock}};
    // Members worked out from others are written too. The cell (3, 4) gives sqrMagnitude 9 + 16 =
    // 25 and magnitude 5, and IsLocked is true just for the entry whose action is Lock. An id or
    // nickname that was not set is written as null.
    EXPECT_EQ(
        Json(data).Write(),
        R"({"fieldType":-1,"id":null,"nickname":null,"rankScore":120,"endGameTurn":0,)"
        R"("datas":[{"cardKey":"C0003","cardCount":3,"level":2}],"handCardDatas":[{"handIdx":0,"cardKey":"C0003"}],)"
        R"("allocatedCardDatas":{"2":[{"cardKey":"S0001","allocatedPos":{"x":-1.0,"y":0.0,"magnitude":1.0,"sqrMagnitude":1.0},)"
        R"("action":0,"IsLocked":false}],"1":[{"cardKey":"C0003","allocatedPos":{"x":3.0,"y":4.0,"magnitude":5.0,)"
        R"("sqrMagnitude":25.0},"action":1,"IsLocked":true}]}})");

    // Member names match whatever their case, and the unknown "extra" is passed over. The
    // magnitude of 9 does not fit the cell (2, 1) and has no effect, since a position is read from
    // x and y alone. Members left out keep their defaults: no id and an empty deck.
    const std::optional<Recorder::PlayerData> read = Recorder::ReadPlayerData(
        R"({"FIELDTYPE":0,"Nickname":"Kim","extra":[1,2],"ENDGAMETURN":7,)"
        R"("AllocatedCardDatas":{"3":[{"cardkey":"C0005","allocatedPos":{"x":2,"y":1,"magnitude":9},"action":1}]}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fieldType, FieldType::SOUTH);
    EXPECT_EQ(read->nickname, "Kim");
    EXPECT_FALSE(read->id);
    EXPECT_EQ(read->endGameTurn, 7);
    EXPECT_TRUE(read->datas.empty());
    EXPECT_THAT(*read->allocatedCardDatas.Find(3),
                ElementsAre(FieldsAre("C0005", FieldsAre(2.0f, 1.0f), Action::Lock)));

    LoadedStage stage;
    // A broken text and an empty one both give no value instead of a half-filled one, and neither
    // puts a problem on the stage's list.
    EXPECT_FALSE(Recorder::ReadPlayerData("{"));
    EXPECT_FALSE(Recorder::ReadPlayerData(""));
    EXPECT_THAT(stage.TakeProblems(), testing::IsEmpty());
}

TEST(ai_data, deck_average_weighs_copies_and_has_none_without_a_known_card) {
    LoadedStage stage;
    Recorder::PlayerData data;
    // With no cards at all the highest level is 1, not 0.
    EXPECT_EQ(data.GetMaxLv(), 1);
    // The average counts copies of known cards: (3 * 2 + 1 * 6) / (3 + 1) = 3. C9999 is left out
    // of it, but the highest level still takes that card's 12.
    data.datas = {{"C0003", 3, 2}, {"C0005", 1, 6}, {"C9999", 5, 12}};
    EXPECT_FLOAT_EQ(data.GetDeckAvgLv(), 3.0f);
    EXPECT_EQ(data.GetMaxLv(), 12);
    data.datas = {{"C9999", 5, 12}};
    // With the unknown card alone there are no copies to divide by. The result is NaN, so a caller
    // has to test for it with isnan, as NaN equals nothing, itself included.
    EXPECT_TRUE(std::isnan(data.GetDeckAvgLv()));

    // The fitting to a player then raises nothing.
    GameSetting rules;
    rules.Initialize(std::make_shared<GameSettingData>(GameSettingData{.etcData = "2_2//1_3"}));
    const auto deck = std::make_shared<AIDeck>(data);
    stage.Finish(GlobalGameData::Ingame::UpdateAIDataCardLevel(deck, {.avgDeckLv = 8}, &rules));
    EXPECT_EQ(deck->datas[0].level, 12);
    stage.TakeProblems();
}

/// A normal match root of one kind, with both sides set up.
struct RecordedMatch : MatchWorld {
    // The match type is set before south gets its data, because the recorder decides by the type
    // whether to store that data.
    explicit RecordedMatch(EMatchType matchType) {
        root = stage.Build("Root: {components: {InGameManager: {}}}")->FindComponent<InGameManager>();
        root->SetMatchType(matchType);
        south->SetInGamePlayerData(EIngameDeckType::Player, IngameUserInfoData("u1", "Kim", "C0001", 120, 0, 0),
                                   {{"C0003", 10, 2}, {"S0001", 20, 1}}, {});
        // The first deal and the reroll each bring five cards, with the reset marker recorded
        // between them.
        south->Deck()->InitHandCard();
        south->Deck()->ResetHandCards();
        stage.TakeProblems();
    }

    Ref<InGameManager> root;
};

TEST(ai_data, ranked_and_computer_matches_record_the_side_and_its_hands_and_others_do_not) {
    for (const EMatchType matchType :
         {EMatchType::PERSONAL, EMatchType::PERSONAL_AI, EMatchType::FRIENDSHIP, EMatchType::TUTORIAL}) {
        SCOPED_TRACE(NameOf(matchType));
        RecordedMatch match(matchType);
        const Recorder::PlayerData& south = *match.root->AiDataRecorder().TryGetPlayerData(FieldType::SOUTH);
        // In the other match types the side's entry still exists, which is why the pointer above
        // can be followed, but it stays as empty as it was at the start.
        if (matchType != EMatchType::PERSONAL && matchType != EMatchType::PERSONAL_AI) {
            EXPECT_FALSE(south.id);
            EXPECT_TRUE(south.datas.empty());
            EXPECT_TRUE(south.handCardDatas.empty());
            continue;
        }
        EXPECT_EQ(south.id, "u1");
        EXPECT_EQ(south.nickname, "Kim");
        EXPECT_EQ(south.rankScore, 120);
        EXPECT_THAT(south.datas, ElementsAre(FieldsAre("C0003", 10, 2), FieldsAre("S0001", 20, 1)));
        // The first hand, the reroll marker at slot 0, then the new hand.
        const std::vector<std::string> keys = HandKeys(south);
        // Five cards, the marker and five more make 11 entries. The marker therefore sits at index
        // 5, and the last entry, index 10, belongs to hand slot 4.
        ASSERT_EQ(keys.size(), 11u);
        EXPECT_EQ(keys[5], "Reset");
        EXPECT_EQ(south.handCardDatas[5].handIdx, 0);
        EXPECT_EQ(south.handCardDatas[10].handIdx, 4);
        for (int index : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}) EXPECT_NE(keys[index], "Reset");

        // Using a card refills its slot, and the refill is recorded as a new entry at the end. Its
        // key is compared with the card now lying in slot 2, since the draw itself is not fixed
        // here.
        match.south->Deck()->UseCard(2, false);
        EXPECT_EQ(south.handCardDatas.back().handIdx, 2);
        EXPECT_EQ(south.handCardDatas.back().cardKey, match.south->Deck()->PeekHandCard(2).cardKey);
        match.stage.TakeProblems();
    }
}

TEST(ai_data, the_log_names_each_side_and_its_deck) {
    RecordedMatch match(EMatchType::PERSONAL);
    // Every deck entry is followed by a comma and a space, the last one included. The match is on
    // a part of the log because the log holds more than south's block.
    EXPECT_THAT(match.root->AiDataRecorder().GetLog(),
                HasSubstr("# Player Data(SOUTH), ID(u1) Nickname(Kim) RankScore(120)\n\n# Deck List :: C0003(x10), "
                          "S0001(x20), \n"));
}

}  // namespace
}  // namespace duelgate::test
