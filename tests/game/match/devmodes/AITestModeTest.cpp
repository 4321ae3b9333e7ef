/*
 * Runs the match mode in which both sides are played from scripts held in an asset. The main test
 * registers the scripts, connects a tester, hands the asset over late and then follows the match
 * from the first placements to the end of the server's work. The order matters: the layer has to
 * find the asset and set both sides before the tester's player object can be bound. A second test
 * leaves the asset out and expects the room to break, and the last one checks how a turn number
 * picks an entry of a script.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/core/GlobalGameData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/devmodes/AITestData.h"
#include "game/match/devmodes/DevMatch.h"
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_AITest.h"
#include "game/match/devmodes/NormalGameTurn_AITest.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// North's script: on turn 1 a character, a refused second one on the same cell, a spell and an attack order, which
/// are skipped. South's: a character on each of turns 1 and 2 and nothing after.
constexpr std::string_view kNorthScript = R"(
playerAIData:
  allocateTurnAIDatas:
    - datas:
        - {cardKey: C0003, pos: {x: 3, y: 2}}
        - {cardKey: C0016, pos: {x: 3, y: 2}}
        - {cardKey: S0001, pos: {x: 5, y: 2}}
        - {actionType: SendOffencerAll, cardKey: C0016, pos: {x: 6, y: 2}}
)";
constexpr std::string_view kSouthScript = R"(
playerAIData:
  allocateTurnAIDatas:
    - datas: [{cardKey: C0005, pos: {x: 4, y: 3}}]
    - datas: [{cardKey: C0005, pos: {x: 6, y: 3}}]
)";

// Gives the living characters of one side. Null entries, spell stones, buildings and the dead are
// filtered out, so a size check counts only what a script's character cards have put on the field.
std::vector<Ref<Character>> CharactersOf(FieldType side) {
    std::vector<Ref<Character>> found;
    for (const Ref<Character>& each : Unit::GetAllCharacters()) {
        if (each && each->ownerFieldType == side && !each->IsSpellStone && !each->IsBuilding && !each->isDie) {
            found.push_back(each);
        }
    }
    return found;
}

TEST(devmodes, ai_test_match_places_both_scripts_and_runs_to_its_end) {
    DevMatch match(EMatchType::PERSONAL_AITEST);
    // Each rank adds a hit point to the nexus, so that north, in the third rank, starts with more than south.
    const auto rules = QuickRules();
    rules->KillMonsterCostRatio = 1;
    rules->LoseMonsterCostRatio = 100;
    // Replaces the rules that DevMatch's constructor has already loaded into the same setting
    // object.
    match.root->IngameSetting().Initialize(rules);
    constexpr int kNorthRankScore = 800;
    match.stage.AddAsset("PlayerAIDataAsset", "tests/NorthScript", kNorthScript);
    match.stage.AddAsset("PlayerAIDataAsset", "tests/SouthScript", kSouthScript);
    match.stage.AddAsset("AIGameDataAsset", "tests/Game",
                         "gameData: {northPlayerAIData: tests/NorthScript, southPlayerAIData: tests/SouthScript}");
    auto* layer = dynamic_cast<IngameNetworkLayer_PersonalMatch_AITest*>(match.manager->NetworkLayer.get());
    ASSERT_TRUE(layer);

    // The first connect asks the seats for the tester's data. The second is accepted as well, but
    // it finds the id already set and only logs that.
    ASSERT_TRUE(match.Connect("tester"));
    EXPECT_TRUE(match.Connect("tester"));
    EXPECT_THAT(match.seats->requested, ElementsAre("tester")) << "a second connection asks for no data again";
    EXPECT_TRUE(match.stage.log.Contains("Already Set User PlayerInfo Id(tester)"));
    // DevSeats merely notes a request for player data and never answers it, so the test sets
    // north's data itself.
    PlayerInfo::GetPlayerInfo(FieldType::NORTH)
        ->SetInGamePlayerData(EIngameDeckType::Player,
                              IngameUserInfoData("tester", "Tester", "C0001", kNorthRankScore, 0, 0),
                              {{"C0001", 10, 1}, {"C0016", 10, 1}, {"C0003", 10, 1}}, {});
    // The asset comes late, as it may from whoever hosts the test; the client asks for its player object once the
    // server has set both sides.
    match.stage.Run(3);
    EXPECT_FALSE(layer->AIGameData);
    // From here the layer can find the asset under its key, and it has to do so within one second.
    UserInfo::Instance().dataDic.Add(std::string(AIGameDataAsset::kUserDataKey),
                                     Assets::Find<AIGameDataAsset>("tests/Game"));
    ASSERT_TRUE(match.stage.RunUntil([layer] { return static_cast<bool>(layer->AIGameData); }, 1));
    match.stage.Run(0.5);
    // SeatUser copies north's id into the player object and binds that object to the side, so it
    // comes after the sides are set.
    match.SeatUser();

    ASSERT_TRUE(match.stage.RunUntil([] { return GameTurnBase::IsStandbyTurn(); }, 30));
    EXPECT_TRUE(match.stage.log.Contains("Create NormalGameTurn_AITest !!"));
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    // South never connects; its id and nickname come from the mode itself.
    EXPECT_EQ(south->id.Get(), "AiPlayer");
    EXPECT_EQ(south->playerData->Nickname, "AiTest");
    const Ref<PlayerInfo> northSide = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    int costBefore = 0;
    ASSERT_TRUE(match.stage.RunUntil(
        [&] {
            const bool placed = !CharactersOf(FieldType::NORTH).empty();
            // The cost is stored again on each check until a character appears. The last value is
            // thus the one just before the placement, with any income up to then included, and a
            // charge for the card would show as a difference.
            if (!placed) costBefore = northSide->HaveCost();
            return placed;
        },
        10));
    ASSERT_TRUE(match.stage.RunUntil([] { return CharactersOf(FieldType::SOUTH).size() == 1; }, 2));

    // Turn 1: one character each, at the script's cell one column on, at level 4 and for nothing.
    const std::vector<Ref<Character>> north = CharactersOf(FieldType::NORTH);
    ASSERT_EQ(north.size(), 1u);
    EXPECT_EQ(north[0]->unitKey, "C0003");
    EXPECT_EQ(north[0]->level.Get(), NormalGameTurn_AITest::kScriptedLevel);
    // The script's x of 3 becomes 4 and y stays 2, so the cell is (4, 2).
    EXPECT_EQ(FieldArea::GetGridPosFromAllocatePos(north[0]->GetObject()->Position(), FieldType::NORTH),
              IntVector2(4, 2));
    ASSERT_EQ(CharactersOf(FieldType::SOUTH).size(), 1u);
    // There is exactly one problem, for C0016, which wanted the cell that C0003 had taken; it
    // names the shifted cell (4, 2). The spell and the attack order are thus passed over without a
    // report.
    EXPECT_THAT(match.stage.TakeProblems(), ElementsAre(HasSubstr("CardKey(C0016) GridPos(4,2)")));
    EXPECT_EQ(northSide->HaveCost(), costBefore) << "a scripted character costs nothing";

    ASSERT_TRUE(match.PlayToEnd(600));
    EXPECT_TRUE(match.stage.log.Contains("## EndGame"));
    // South's script has entries for turns 1 and 2, so reaching turn 3 shows that a turn without
    // an entry does not stop the match.
    EXPECT_GE(GameTurnBase::NowTurn(), 3) << "the match reaches a turn beyond south's list";

    // The damage that each side gave is taken from the other's start by its rank, not from the rules' start.
    const GameSetting& setting = match.root->IngameSetting();
    const int northStart = GlobalGameData::Ingame::GetPortalHpByRankScore(setting, kNorthRankScore);
    const int southStart = GlobalGameData::Ingame::GetPortalHpByRankScore(setting, 0);
    // If the rank gave north the same start as the plain rules, the damage checks below could not
    // tell which of the two was used.
    ASSERT_NE(northStart, setting.StartNexusHp);
    // The last hit may take a nexus below zero, and that surplus is not counted as damage: a nexus
    // left at -2 is read as 0, so the damage is the whole start value.
    const auto leftOf = [&](FieldType side) {
        return std::max(0, match.root->ingameMapGroup->GetPortal(side)->NowHp());
    };
    EXPECT_EQ(PlayerInfo::GetPlayerInfo(FieldType::NORTH)->userQuestData.TotalDamageToPortal,
              southStart - leftOf(FieldType::SOUTH));
    EXPECT_EQ(PlayerInfo::GetPlayerInfo(FieldType::SOUTH)->userQuestData.TotalDamageToPortal,
              northStart - leftOf(FieldType::NORTH));
    const auto* driver = dynamic_cast<NormalGameTurn_AITest*>(GameTurnBase::Instance().Get());
    ASSERT_TRUE(driver);
    // The server's closing steps run on after both results are in, so their flag is awaited and
    // not read at once.
    ASSERT_TRUE(match.stage.RunUntil([driver] { return driver->EndServerProcess; }, 5));
}

TEST(devmodes, ai_test_without_an_asset_breaks_the_room_after_its_wait) {
    DevMatch match(EMatchType::PERSONAL_AITEST);
    auto* layer = dynamic_cast<IngameNetworkLayer_PersonalMatch_AITest*>(match.manager->NetworkLayer.get());
    ASSERT_TRUE(match.Connect("tester"));
    // North is complete, which leaves the asset as the one thing the layer is still waiting for.
    PlayerInfo::GetPlayerInfo(FieldType::NORTH)
        ->SetInGamePlayerData(EIngameDeckType::Player, IngameUserInfoData("tester", "Tester", "C0001", 0, 0, 0),
                              {{"C0001", 30, 1}}, {});
    // Stops one second short of the limit, where the room must still stand. The next run goes two
    // seconds past it.
    match.stage.Run(IngameNetworkLayer_PersonalMatch_AITest::kWaitForAsset - 1);
    EXPECT_FALSE(layer->isBreakRoom);
    match.stage.Run(3);
    EXPECT_TRUE(layer->isBreakRoom);
    EXPECT_TRUE(match.stage.log.Contains("WaitForConnectAllPlayer, isBreakRoom"));
    EXPECT_FALSE(match.stage.log.Contains("TIMEOUT")) << "the asset's wait breaks the room without a line of its own";
}

TEST(devmodes, ai_test_script_entries_by_turn) {
    AITest::PlayerAIData script;
    script.allocateTurnAIDatas.resize(2);
    script.allocateTurnAIDatas[1].datas.push_back({AITest::EAllocateActionType::AllocateCard, "C0005", {1, 1}});
    // Turns count from 1 and the list from 0, so turn 2 reads the entry at index 1. Two entries
    // answer turns 1 and 2, while 0, 3 and -1 give null.
    for (const int turn : {0, 3, -1}) EXPECT_FALSE(script.TryGetAllocateTurnAIData(turn)) << turn;
    ASSERT_TRUE(script.TryGetAllocateTurnAIData(2));
    EXPECT_EQ(script.TryGetAllocateTurnAIData(2)->datas.at(0).cardKey, "C0005");
    // A turn whose list is empty still has an entry, which is not the same as a turn with no
    // entry.
    EXPECT_TRUE(script.TryGetAllocateTurnAIData(1)->datas.empty());
}

}  // namespace
}  // namespace duelgate::test
