/*
 * Drives the AI match's network layer with connect messages and server replies, then checks whom
 * it seats, what it asks for and what it logs. Each test builds a fresh AIMatch, whose
 * StandInSeats takes the place of the real sides and writes down the session checks and player
 * data requests that reach it. Connect messages travel through the layer into those lists, while
 * replies leave their result in two fields of the layer that stay empty when a reply can't be
 * used. What the layer logs is read back through the Stage.
 */
#include <array>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "game/match/ai/IngameNetworkLayer_PersonalMatch_AI.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The sides as the layer sees them; a player session is good when it is the one the fleet gave the user.
struct StandInSeats : HandshakeSeats {
    std::string Id(int side) const override { return ids[side]; }
    Ref<NetConnection> Connection(int) const override { return {}; }
    void Seat(int side, const std::string& userId, Ref<NetConnection>) override { ids[side] = userId; }
    bool IsDataSet(int) const override { return false; }
    bool IsClientReady(int) const override { return false; }
    void SetPlayerData(const std::string&) override {}
    // The type is noted before the session is judged, so a refused session still counts as
    // checked. A test can thus tell a start refused for its session from one the layer turns away
    // without asking.
    bool AcceptPlayerSession(Ref<NetConnection>, const ConnectMessage& message) override {
        checked.push_back(message.connectType);
        return message.strData == "psess-alice-1234";
    }
    bool TryGetAllPlayerSessions(int, std::vector<FleetPlayerSession>&) override { return true; }
    // Requests are kept in order with duplicates, so a single entry after two starts proves that
    // the second one asked for nothing.
    void RequestPlayerData(const std::string& userId) override { requested.push_back(userId); }
    void RemoveMatchingInfo(const std::string&) override {}
    void StartMatch() override {}

    std::array<std::string, kSideCount> ids;
    std::vector<EInGameStart> checked;
    std::vector<std::string> requested;
};

// The stage is declared first, so it exists before the layer is built and outlives it. The layer
// owns the seats; the raw pointer only looks at them and is valid for as long as the layer keeps
// them.
struct AIMatch {
    AIMatch() {
        auto owned = std::make_unique<StandInSeats>();
        // The pointer has to be taken before the move, which leaves the local owner null.
        seats = owned.get();
        layer.SetSeats(std::move(owned));
    }

    bool Connect(EInGameStart type, const std::string& id, const std::string& session) {
        return layer.AcceptConnectProcess({}, ConnectMessage{type, id, session});
    }

    Stage stage;
    IngameNetworkLayer_PersonalMatch_AI layer{Ref<GameNetworkManagerBase>()};
    StandInSeats* seats = nullptr;
};

TEST(ai_match_layer, every_admitted_start_passes_the_session_check_and_the_user_always_sits_north) {
    struct Case {
        EInGameStart type;
        std::string session;
        bool accepted;
        bool checked;
    };
    // Three start types get as far as the session check, and two of them are also tried with a
    // forged session. Reconnect and Observe carry a good session and are still refused with no
    // check made, so it is their type that rules them out.
    for (const Case& c : {Case{EInGameStart::NewGame, "psess-alice-1234", true, true},
                          Case{EInGameStart::Reconnect_NewStartApp, "psess-alice-1234", true, true},
                          Case{EInGameStart::Reconnect_InGameSceneStay, "psess-alice-1234", true, true},
                          Case{EInGameStart::Reconnect_InGameSceneStay, "forged", false, true},
                          Case{EInGameStart::NewGame, "forged", false, true},
                          Case{EInGameStart::Reconnect, "psess-alice-1234", false, false},
                          Case{EInGameStart::Observe, "psess-alice-1234", false, false}}) {
        SCOPED_TRACE(NameOf(c.type) + " " + c.session);
        // A new match for each case starts the lists empty, so the counts below belong to one
        // connect alone.
        AIMatch match;
        EXPECT_EQ(match.Connect(c.type, "alice", c.session), c.accepted);
        EXPECT_EQ(match.seats->checked.size(), c.checked ? 1u : 0u);
        // Staying in the game scene is accepted but binds nobody and requests nothing, so
        // acceptance alone doesn't mean that a side was filled.
        const bool seated = c.accepted && c.type != EInGameStart::Reconnect_InGameSceneStay;
        EXPECT_EQ(match.seats->ids[0], seated ? "alice" : "");
        EXPECT_EQ(match.seats->ids[1], "");
        EXPECT_EQ(match.seats->requested.size(), seated ? 1u : 0u);
        // The player session never shows in full in the log.
        EXPECT_FALSE(match.stage.log.Contains("alice-1234"));
        // The masked form must be logged in every case, refusals included, so a failed start can
        // still be traced in the log.
        EXPECT_TRUE(match.stage.log.Contains(IngameNetworkLayer_PersonalMatch_AI::Masked(c.session)));
    }
}

TEST(ai_match_layer, a_second_start_keeps_the_first_binding) {
    AIMatch match;
    ASSERT_TRUE(match.Connect(EInGameStart::NewGame, "alice", "psess-alice-1234"));
    // The repeat is still accepted, because the session is good and the same user holds the seat.
    // It ends at the log line checked below, without a second request for player data.
    EXPECT_TRUE(match.Connect(EInGameStart::Reconnect_NewStartApp, "alice", "psess-alice-1234"));
    EXPECT_THAT(match.seats->requested, ElementsAre("alice"));
    EXPECT_TRUE(match.stage.log.Contains("Already Set User PlayerInfo Id(alice)"));
}

TEST(ai_match_layer, the_descriptor_and_the_recorded_play_are_read_from_their_replies) {
    AIMatch match;
    // The error words arrive as plain text, unlike real replies, which are encrypted. The reply
    // after them decrypts to valid JSON but is an array rather than an object, and it too must
    // leave the descriptor unset.
    for (const char* word : {"ERR_DB", "ERR_NO_DATA", "ERR_MANY_RESULT"}) match.layer.ServerGetCurMatchingAIInfo(word);
    match.layer.ServerGetCurMatchingAIInfo(Crypto::Encrypt("[1]"));
    EXPECT_FALSE(match.layer.serverAIMatchInfo);
    match.layer.ServerGetCurMatchingAIInfo(
        Crypto::Encrypt(R"({"AINick":"Mina","AIDataGUID":"g-1","AIRankScore":"310","PlacementID":"p"})"));
    ASSERT_TRUE(match.layer.serverAIMatchInfo);
    EXPECT_EQ(match.layer.serverAIMatchInfo->aiNickname, "Mina");
    // The reply above has no card field, so this main card is supplied by the layer itself.
    EXPECT_EQ(match.layer.serverAIMatchInfo->mainCardNo, "C0002");
    EXPECT_EQ(match.layer.serverAIMatchInfo->aiDataGUID, "g-1");
    // The score comes as the string "310" and has to be turned into a number.
    EXPECT_EQ(match.layer.serverAIMatchInfo->aiRankScore, 310);

    match.layer.ServerGetAIDataByGUIDResult("ERR_NO_DATA");
    EXPECT_FALSE(match.layer.serverAIData);
    match.layer.ServerGetAIDataByGUIDResult(Crypto::Encrypt("{not json"));
    EXPECT_FALSE(match.layer.serverAIData);
    // Exactly one problem is expected over the whole test so far: text that decrypts but doesn't
    // parse is reported, while the error words and the array before it add nothing to the list.
    EXPECT_THAT(match.stage.TakeProblems(), ElementsAre(HasSubstr("PlayerData can't deserialized")));
    match.layer.ServerGetAIDataByGUIDResult(
        Crypto::Encrypt(R"({"fieldType":0,"endGameTurn":4,"datas":[{"cardKey":"C0003","cardCount":30,"level":2}]})"));
    ASSERT_TRUE(match.layer.serverAIData);
    EXPECT_EQ(match.layer.serverAIData->endGameTurn, 4);
    EXPECT_EQ(match.layer.serverAIData->datas.size(), 1u);
}

TEST(ai_match_layer, a_secret_is_masked_but_for_its_first_characters) {
    // Of 16 characters the first four stay and the other twelve become stars, so the length is
    // kept. A secret of three characters is starred whole, since leaving its start readable would
    // give all of it away.
    EXPECT_EQ(IngameNetworkLayer_PersonalMatch_AI::Masked("psess-alice-1234"), "pses************");
    EXPECT_EQ(IngameNetworkLayer_PersonalMatch_AI::Masked("abc"), "***");
    EXPECT_EQ(IngameNetworkLayer_PersonalMatch_AI::Masked(""), "");
}

}  // namespace
}  // namespace duelgate::test
