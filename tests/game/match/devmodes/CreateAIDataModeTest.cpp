/*
 * Runs the match mode in which a tester builds a deck and plays a computer opponent while the game
 * is recorded. AIDataMatch puts the opponent's data into the network layer and opens the deck
 * builder on north; the builder's clicks then decide north's deck, and confirming it lets the
 * layer set both sides. After that the tester's player object is bound and the match can run. The
 * other tests look at parts of this path: ending early through the save button, which connections
 * are accepted, the builder's limits and the rebuilding of the recorded hand list.
 */
#include <gmock/gmock.h>

#include "game/match/devmodes/DevMatch.h"
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_CreateAIData.h"
#include "game/match/devmodes/NormalGameTurn_CreateAIData.h"
#include "game/ui/devmodes/InGameUI_CreateCardDeck.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Recorder = NormalGameAIDataRecorder;

/// The AI-data match with its opponent's document given, the tester connected, and the deck builder for north.
struct AIDataMatch {
    AIDataMatch() {
        layer = dynamic_cast<IngameNetworkLayer_PersonalMatch_CreateAIData*>(match.manager->NetworkLayer.get());
        // The match info and the recorded document are put in place before anyone connects. South
        // later takes its nickname from this info.
        layer->serverAIMatchInfo = std::make_shared<PersonalAIMatchInfo>();
        layer->serverAIMatchInfo->aiNickname = "Mina";
        layer->serverAIMatchInfo->mainCardNo = "C0005";
        layer->serverAIData = std::make_shared<Recorder::PlayerData>(*Recorder::ReadPlayerData(
            R"({"fieldType":1,"endGameTurn":6,"datas":[{"cardKey":"C0005","cardCount":30,"level":1}]})"));
        // Works on a copy, so the clicks of one test leave the template as it was for the next.
        builder = MakeCopy(Assets::Find<Template>("ingame/ui/CreateCardDeck")->Root())
                      ->FindComponent<InGameUI_CreateCardDeck>();
        builder->SetData(PlayerInfo::GetPlayerInfo(FieldType::NORTH), "north");
        builder->Open();
    }

    /// A cell of the builder for the card; a tap on it adds a copy, a right click removes one.
    void Click(const std::string& key, bool isRemoved = false, int times = 1) {
        // Each call makes a new cell, so the number of copies has to be kept by the builder and
        // not by the cell.
        const Ref<InGameUI_CreateCardDeck_Card> cell =
            Object::Create("Cell")->AddComponent<InGameUI_CreateCardDeck_Card>();
        cell->SetData(builder, 0, key, 0);
        for (int i = 0; i < times; ++i) builder->SelectCard(cell, isRemoved);
    }

    /// The tester's client asks for its player object once the server has set both sides.
    void SeatUserOnceSet() {
        // South is set only after the builder has delivered north's deck, so call this after
        // CreateCardDeck or SaveToFile. A failed ASSERT leaves just this helper, and the calling
        // test carries on.
        ASSERT_TRUE(match.stage.RunUntil([] { return PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->IsDataSet(); }, 2));
        match.stage.Run(0.5);
        match.SeatUser();
    }

    /// Until the end's queued steps have run.
    bool RunToServerEnd() {
        return match.stage.RunUntil(
            [] {
                // The driver is looked up on every check and may be missing or of another type;
                // both count as not finished.
                const auto* driver = dynamic_cast<NormalGameTurn_CreateAIData*>(GameTurnBase::Instance().Get());
                return driver && driver->EndServerProcess;
            },
            5);
    }

    // Tells two cases apart: -1 means the card has no entry, while 0 means that it has one whose
    // copies were all removed.
    int Copies(const std::string& key) const {
        const auto found = builder->DeckCardInfos().find(key);
        return found == builder->DeckCardInfos().end() ? -1 : found->second.count;
    }

    // Declared ahead of the other members so that the server is already running when the
    // constructor's body asks it for the layer and the templates.
    DevMatch match{EMatchType::PERSONAL_CREATA_AIDATA};
    IngameNetworkLayer_PersonalMatch_CreateAIData* layer = nullptr;
    Ref<InGameUI_CreateCardDeck> builder;
};

TEST(devmodes, ai_data_match_against_the_recorded_opponent_runs_to_its_end_and_logs_the_recording) {
    AIDataMatch world;
    ASSERT_TRUE(world.match.Connect("tester"));
    EXPECT_TRUE(world.match.seats->requested.empty()) << "the deck builder gives the tester's data";
    world.match.stage.Run(2);
    // Two seconds after the connect the layer is still waiting, because no deck has been
    // confirmed.
    EXPECT_EQ(world.layer->ProcessStatus(), IngameNetworkLayer_PersonalMatch::EProcessStatus::WaitForSetAllPlayerDatas);

    // This makes 8 + 6 + 8 = 22 cards, so a deck may be confirmed before it reaches the full
    // thirty.
    world.Click("C0003", false, 8);
    world.Click("C0001", false, 6);
    world.Click("C0016", false, 8);
    world.builder->CreateCardDeck();
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    ASSERT_TRUE(north->IsDataSet());
    EXPECT_EQ(north->playerData->ID, "CreateAIDataPlayer");
    world.SeatUserOnceSet();

    ASSERT_TRUE(world.match.stage.RunUntil([] { return GameTurnBase::IsStandbyTurn(); }, 30));
    EXPECT_TRUE(world.match.stage.log.Contains("Create NormalGameTurn_CreateAIData !!"));
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    EXPECT_EQ(south->playerData->Nickname, "Mina");
    EXPECT_TRUE(Scenes::FindObject("AISimulator")) << "the computer opponent plays south";

    ASSERT_TRUE(world.match.PlayToEnd(900));
    ASSERT_TRUE(world.RunToServerEnd());
    EXPECT_TRUE(world.match.stage.log.Contains("Normal Game AI Data Recorder Logs"));
}

TEST(devmodes, ai_data_save_button_ends_the_match_from_its_start) {
    AIDataMatch world;
    ASSERT_TRUE(world.match.Connect("tester"));
    world.Click("C0003", false, 3);
    // Saving takes the place of CreateCardDeck here: it too delivers north's data, with a deck of
    // just three cards, but the match then goes to its end without a standby phase.
    world.builder->SaveToFile();
    world.SeatUserOnceSet();
    ASSERT_TRUE(world.match.PlayToEnd(30));
    ASSERT_TRUE(world.RunToServerEnd());
    EXPECT_FALSE(world.match.stage.log.Contains("StandbyPhase")) << "no standby came before the end";
    EXPECT_TRUE(world.match.stage.log.Contains("Normal Game AI Data Recorder Logs"));
}

TEST(devmodes, ai_data_refuses_other_starts_before_any_session_check_and_a_refused_session_at_once) {
    AIDataMatch world;
    for (const EInGameStart type : {EInGameStart::Observe, EInGameStart::Tutorial, EInGameStart::Reconnect}) {
        // Calls the layer directly, since DevMatch::Connect can send nothing but a new game.
        EXPECT_FALSE(world.layer->AcceptConnectProcess({}, ConnectMessage{type, "tester", "psess-1234"}))
            << NameOf(type);
    }
    // The start type is checked first, so a refused type costs no session check and leaves the
    // seat empty.
    EXPECT_EQ(world.match.seats->sessionChecks, 0);
    EXPECT_TRUE(world.match.seats->Id(0).empty());

    // A session that the fleet role does not admit is refused, a reconnect from within the match as well.
    world.match.seats->acceptsSessions = false;
    for (const EInGameStart type : {EInGameStart::Reconnect_InGameSceneStay, EInGameStart::NewGame}) {
        // Cleared on each pass so that the message found below belongs to this start type and not
        // to the one before.
        world.match.stage.log.Clear();
        EXPECT_FALSE(world.layer->AcceptConnectProcess({}, ConnectMessage{type, "tester", "psess-1234"}))
            << NameOf(type);
        EXPECT_TRUE(world.match.stage.log.Contains("AcceptPlayerSession(tester) is failure.")) << NameOf(type);
    }
    // One check for each of the two start types, with no second try after a refusal.
    EXPECT_EQ(world.match.seats->sessionChecks, 2);
    EXPECT_TRUE(world.match.seats->Id(0).empty());
    world.match.seats->acceptsSessions = true;
    EXPECT_TRUE(world.layer->AcceptConnectProcess(
        {}, ConnectMessage{EInGameStart::Reconnect_InGameSceneStay, "tester", "psess-1234"}));
    EXPECT_TRUE(world.match.seats->Id(0).empty()) << "a reconnect within the match seats nobody";
    // The player session shows no more than a glimpse in the log.
    EXPECT_TRUE(world.layer->AcceptConnectProcess({}, ConnectMessage{EInGameStart::NewGame, "tester", "psess-1234"}));
    // The log was last cleared before the refused new game, so this covers that refusal and both
    // accepted connects.
    EXPECT_FALSE(world.match.stage.log.Contains("psess-1234"));
}

TEST(devmodes, deck_builder_keeps_each_class_to_its_copies_and_a_full_deck_to_thirty) {
    AIDataMatch world;
    struct Case {
        std::string key;
        int copies;
    };
    for (const Case& c : {Case{"C0003", 8}, Case{"C0001", 6}, Case{"C0015", 4}, Case{"C0013", 2}}) {
        // One click more than the limit is made for each card, and the extra one must change
        // nothing. The four limits add up to 8 + 6 + 4 + 2 = 20.
        world.Click(c.key, false, c.copies + 1);
        EXPECT_EQ(world.Copies(c.key), c.copies) << c.key;
    }
    EXPECT_EQ(world.builder->GetCurDeckCardCount(), 20);
    EXPECT_THAT(world.builder->CurDeckCardCount()->Text(), HasSubstr("20"));

    world.Click("C0016", true);
    EXPECT_EQ(world.Copies("C0016"), -1) << "a removal of a card not in the deck changes nothing";
    // Three removals meet two copies: the count goes 2, 1, 0 and then stays at 0 instead of
    // turning negative.
    world.Click("C0013", true, 3);
    EXPECT_EQ(world.Copies("C0013"), 0) << "the entry stays, at 0";

    // With C0013 gone the deck holds 18; eight more make 26 and four more make 30. The next click
    // is refused and the label says that the deck is full.
    world.Click("C0016", false, 8);
    world.Click("C0005", false, 4);
    ASSERT_EQ(world.builder->GetCurDeckCardCount(), 30);
    world.Click("C0005");
    EXPECT_EQ(world.Copies("C0005"), 4);
    EXPECT_THAT(world.builder->CurDeckCardCount()->Text(), HasSubstr("꽉 찼습니다"));
    // A full deck still lets a copy go.
    world.Click("C0005", true);
    EXPECT_EQ(world.Copies("C0005"), 3);

    world.builder->CreateCardDeck();
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    ASSERT_TRUE(north->IsDataSet());
    EXPECT_EQ(north->playerData->Nickname, "CreateAIDataPlayer");
    EXPECT_FALSE(world.builder->GetObject()->IsActive());
    // Each entry at the level of its class.
    struct Level {
        std::string key;
        int level;
    };
    for (const Level& c : {Level{"C0003", 1}, Level{"C0001", 2}, Level{"C0015", 4}, Level{"C0016", 1}}) {
        // Starts at 0, which is no expected level, so a lookup that leaves it untouched fails the
        // comparison too.
        int level = 0;
        EXPECT_TRUE(north->Deck()->TryGetCardLevelByCardKey(c.key, level)) << c.key;
        EXPECT_EQ(level, c.level) << c.key;
    }
}

TEST(devmodes, ai_data_end_rebuilds_the_hand_list_from_the_placements) {
    Recorder::PlayerData data(FieldType::NORTH);
    data.handCardDatas = {{0, "C0099"}};
    data.allocatedCardDatas.Set(1, {{"C0003", 1, 1, Recorder::EAllocateCardAction::Allocate},
                                    {"S0001", -1, 0, Recorder::EAllocateCardAction::Allocate},
                                    {"C0003", 1, 1, Recorder::EAllocateCardAction::Lock}});
    data.allocatedCardDatas.Set(2, {{"C0005", 2, 2, Recorder::EAllocateCardAction::Allocate}});
    // The old list with C0099 is thrown away and a new one is made from the placements, turn 1
    // before turn 2. Entries with the action Lock are left out, so C0003 appears once, while the
    // spell counts although its x is -1.
    NormalGameTurn_CreateAIData::RebuildHandCardDatas(data);
    std::vector<std::string> keys;
    for (const Recorder::AIHandCardData& card : data.handCardDatas) keys.push_back(card.cardKey);
    EXPECT_THAT(keys, ElementsAre("C0003", "S0001", "C0005"));
}

}  // namespace
}  // namespace duelgate::test
