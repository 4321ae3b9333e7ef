/*
 * Checks the data that a match server gets for the computer opponents. The fixture starts a
 * backend with developer commands, places a match between two veteran players and takes the server
 * token of that match. The test then requests every opponent in the rules table with this token
 * and checks its deck and its recorded turns.
 */
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"

namespace duelgate::test {
namespace {

constexpr int kNoSuchProcess = 4'000'000;

class AIOpponents : public LocalBackend {
protected:
    AIOpponents() {
        StartWithDeveloperCommands();
        LaunchNoServers(kNoSuchProcess);
        for (const char* device : {"north-device", "south-device"}) {
            players.push_back(NewVeteran(device));
        }
        const Json placed = Opened(Post("Dev/PlaceMatch", {{"PlayerIds", Json::Array({players[0].id, players[1].id})},
                                                           {"token", players[0].token}}));
        serverToken = ServerToken(placed.Get<std::string>("GameSessionId"));
    }

    std::vector<Player> players;
    std::string serverToken;
};

TEST_F(AIOpponents, AMatchServerLoadsTheRecordedPlayOfEachOpponent) {
    const std::set<std::string> castable = {"S0001", "S0002", "S0003", "S0004", "S0005", "S0006", "S0007", "S1001"};
    const SourceTable& table = backend->GameRules().Table("aiOpponents");
    // Stops here if the table is nearly empty, as the loop below would then prove little.
    ASSERT_GE(table.rows.Count(), 3);
    bool anyRecordedTurns = false;
    for (const auto& [guid, row] : table.rows) {
        SCOPED_TRACE(guid);
        EXPECT_FALSE(row.At("Nickname").empty());
        const Json data = Opened(Post("Ingame/GetAIDataByGUID", {{"AIDataGUID", guid}, {"token", serverToken}}));
        int cards = 0;
        for (const Json& entry : data["datas"].Items()) {
            cards += entry.Get<int>("cardCount");
            const std::string key = entry.Get<std::string>("cardKey");
            // Only keys that begin with S are compared with the list, so a deck that gains another
            // spell needs its key added there.
            if (key.starts_with('S')) EXPECT_TRUE(castable.contains(key)) << key;
        }
        EXPECT_EQ(cards, 30);
        if (data["allocatedCardDatas"].Count() > 0) anyRecordedTurns = true;
        // Before its last recorded turn the opponent only replays: a turn without a record would place nothing.
        for (int turn = 1; turn < data.Get<int>("endGameTurn"); ++turn) {
            // Records are keyed by the turn number as text. With an endGameTurn of 4, the keys 1,
            // 2 and 3 must exist, while 4 itself is not required.
            EXPECT_TRUE(data["allocatedCardDatas"].Find(std::to_string(turn))) << "turn " << turn;
        }
    }
    EXPECT_TRUE(anyRecordedTurns);

    EXPECT_EQ(Post("Ingame/GetAIDataByGUID", {{"AIDataGUID", "AI-NOBODY"}, {"token", serverToken}}).body,
              "ERR_NO_DATA");
    // Taking part in the match is not enough: this player's own token does not open the opponents'
    // data.
    EXPECT_EQ(Post("Ingame/GetAIDataByGUID", {{"AIDataGUID", "AI-ROOKIE-01"}, {"token", players[0].token}}).body,
              "ERR_INVALID_TOKEN");
}

}  // namespace
}  // namespace duelgate::test
