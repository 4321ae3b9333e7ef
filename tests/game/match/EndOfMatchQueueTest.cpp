#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/backend/BackendStub.h"
#include "game/match/MatchWorld.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/ai/NormalGameTurn_AI.h"
#include "game/match/net/MatchLimits.h"
#include "game/net/NetworkManager.h"
#include "platform/time/Clock.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

/// A command as "path player" ("path blue red" for a record), in the order that the backend heard them.
std::vector<std::string> Heard(const BackendStub& backend) {
    std::vector<std::string> heard;
    for (const BackendStub::Request& request : backend.Requests()) {
        const std::string path = request.path.substr(request.path.find("Ingame/"));
        const Json& document = request.document;
        if (document.Find("blueID")) {
            heard.push_back(path + " " + document.Get<std::string>("blueID") + " " +
                            document.Get<std::string>("redID"));
        } else {
            heard.push_back(path + " " + document.GetOr("lID", document.GetOr("ID", std::string())));
        }
    }
    return heard;
}

/// The turn driver with its end of the match in reach.
template <class Turn>
struct EndingTurn : Turn {
    using Turn::ConfirmRewards;
    using Turn::QueueEndOfMatch;
};

/// Runs the confirmation of each player's rewards to its end, and tells whether it settled the match.
template <class Turn>
bool ConfirmRewards(MatchWorld& world, EndingTurn<Turn>& turn, EMatchType matchType) {
    const auto isSettled = std::make_shared<bool>(false);
    const RoutineHandle confirming = turn.StartRoutine(turn.ConfirmRewards(matchType, 7, isSettled));
    EXPECT_TRUE(WaitFor([&] {
        world.stage.Frame();
        return !confirming.IsRunning();
    }));
    return *isSettled;
}

int Asked(const BackendStub& backend, const std::string& playerId) {
    const std::vector<std::string> heard = Heard(backend);
    return static_cast<int>(std::ranges::count(heard, "Ingame/ConfirmRewardData_New " + playerId));
}

/// The hub of a match server, and a match that the north, "north-id", won against the south.
void NorthWinsAgainst(MatchWorld& world, const std::string& southId) {
    NetworkManager::Create(EConnectTargetServer::DevServer);
    world.north->id = "north-id";
    world.south->id = southId;
    world.north->userQuestData.GameResult = EGameResult::WIN;
    world.south->userQuestData.GameResult = EGameResult::LOSE;
}

// At the end of a match the server settles each player (a friend match only records), skips the computer's side,
// and only when those replies are in removes the players' matching info and lets the process end. Each driver ends
// only its own kinds of match.
TEST(match, the_end_of_a_match_settles_each_player_before_it_removes_the_matching_info) {
    constexpr const char* kConfirm = "Ingame/ConfirmRewardData_New";
    constexpr const char* kRecord = "Ingame/SendGameRecordData";
    constexpr const char* kFriendRecord = "Ingame/SendFriendGameRecordData";
    constexpr const char* kRemove = "Ingame/RemoveMatchingInfo";
    const auto line = [](const char* path, const std::string& ids) { return std::string(path) + " " + ids; };
    struct Case {
        const char* what;
        bool computerDriver;
        EMatchType matchType;
        std::string southId;
        std::vector<std::string> settlement;  // Sorted, as each group: its requests may arrive in either order.
        std::vector<std::string> removals;
    };
    const Case cases[] = {
        {"ranked",
         false,
         EMatchType::PERSONAL,
         "south-id",
         {line(kConfirm, "north-id"), line(kConfirm, "south-id"), line(kRecord, "north-id south-id"),
          line(kRecord, "south-id north-id")},
         {line(kRemove, "north-id"), line(kRemove, "south-id")}},
        {"friend",
         false,
         EMatchType::FRIENDSHIP,
         "south-id",
         {line(kFriendRecord, "north-id south-id"), line(kFriendRecord, "south-id north-id")},
         {line(kRemove, "north-id"), line(kRemove, "south-id")}},
        {"computer",
         true,
         EMatchType::PERSONAL_AI,
         "AiPlayer",
         {line(kConfirm, "north-id"), line(kRecord, "north-id AiPlayer")},
         {line(kRemove, "north-id")}},
        {"a ranked match on the computer's driver", true, EMatchType::PERSONAL, "south-id", {}, {}},
        {"a computer match on the players' driver", false, EMatchType::PERSONAL_AI, "AiPlayer", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchWorld world;
        BackendStub backend;
        backend.Respond([](const BackendStub::Request& request) {
            if (request.path.ends_with("ConfirmRewardData_New"))
                return BackendStub::Reply{BackendStub::Enciphered(Json::Array())};
            return BackendStub::Reply{"SUCCEED"};
        });
        NorthWinsAgainst(world, c.southId);

        const Ref<Object> driver = Object::Create("GameTurn");
        // Each player's settlement is recorded before the result shows, and so before the rest.
        const bool confirms = !c.removals.empty();
        if (c.computerDriver) {
            const Ref<EndingTurn<NormalGameTurn_AI>> turn = driver->AddComponent<EndingTurn<NormalGameTurn_AI>>();
            if (confirms) ASSERT_TRUE(ConfirmRewards(world, *turn, c.matchType));
            turn->QueueEndOfMatch(c.matchType, 7, FieldType::NORTH, "north-id", c.southId);
        } else {
            const Ref<EndingTurn<NormalGameTurn>> turn = driver->AddComponent<EndingTurn<NormalGameTurn>>();
            if (confirms) ASSERT_TRUE(ConfirmRewards(world, *turn, c.matchType));
            turn->QueueEndOfMatch(c.matchType, 7, FieldType::NORTH, "north-id", c.southId);
        }
        const Ref<NormalGameTurn> turn = driver->FindComponent<NormalGameTurn>();

        if (c.removals.empty()) {
            world.stage.Frames(30);
            EXPECT_THAT(world.stage.TakeProblems(), ElementsAreArray({HasSubstr("is not implemented")}));
            EXPECT_TRUE(backend.Requests().empty());
            EXPECT_FALSE(turn->EndServerProcess);
            continue;
        }
        ASSERT_TRUE(WaitFor([&] {
            world.stage.Frame();
            return turn->EndServerProcess && backend.Requests().size() >= c.settlement.size() + c.removals.size();
        }));
        const std::vector<std::string> heard = Heard(backend);
        ASSERT_EQ(heard.size(), c.settlement.size() + c.removals.size());
        std::vector<std::string> settlement(heard.begin(), heard.begin() + c.settlement.size());
        std::ranges::sort(settlement);
        EXPECT_THAT(settlement, ElementsAreArray(c.settlement));
        std::vector<std::string> removals(heard.begin() + c.settlement.size(), heard.end());
        std::ranges::sort(removals);
        EXPECT_THAT(removals, ElementsAreArray(c.removals));
    }
}

// A ranked match's result waits for the backend: a confirmation that fails, is lost or brings no list of rewards is
// asked again, a second apart, until each player's is answered, and then the rewards reach each side. A backend that
// answers nothing useful within the settlement's time leaves the match unsettled.
TEST(match, a_result_waits_until_the_backend_has_confirmed_each_players_rewards) {
    ScopedSettings settings("backend.matchSettlementSeconds: 3");
    MatchLimits::Read();
    MatchWorld world;
    BackendStub backend;
    const std::string rewards = BackendStub::Enciphered(Json::Array({Json{{"type", 5}, {"contents", "20"}}}));
    std::atomic<int> northAnswers = 0;
    backend.Respond([&](const BackendStub::Request& request) {
        if (request.document.GetOr("lID", std::string()) == "north-id") {
            switch (northAnswers++) {
                case 0: return BackendStub::Reply{"ERR_DB"};
                case 1: return BackendStub::Reply{.hangsUp = true};
                case 2: return BackendStub::Reply{"ERR_ALREADY_SETTLED"};
                default: break;
            }
        }
        return BackendStub::Reply{rewards};
    });
    NorthWinsAgainst(world, "south-id");
    const Ref<EndingTurn<NormalGameTurn>> turn = Object::Create("GameTurn")->AddComponent<EndingTurn<NormalGameTurn>>();

    EXPECT_TRUE(ConfirmRewards(world, *turn, EMatchType::PERSONAL));
    EXPECT_EQ(Asked(backend, "north-id"), 4);
    EXPECT_EQ(Asked(backend, "south-id"), 1);
    for (const Ref<PlayerInfo>& side : {world.north, world.south}) {
        ASSERT_TRUE(side->IsRewardDatasSet());
        ASSERT_EQ(side->RewardDatas().size(), 1u);
        EXPECT_EQ(side->RewardDatas()[0].contents, "20");
    }
    world.stage.TakeProblems();

    backend.RespondAll("ERR_DB");
    const double before = Clock::RealNow();
    EXPECT_FALSE(ConfirmRewards(world, *turn, EMatchType::PERSONAL));
    EXPECT_GE(Clock::RealNow() - before, 3);
    EXPECT_GE(Asked(backend, "north-id"), 6);
    world.stage.TakeProblems();
}

// A friend match's result waits until the backend has kept both players' records: a record that fails or is lost is
// sent again, and only that one; one that the backend never keeps within the settlement's time leaves the match
// unsettled.
TEST(match, a_friend_matchs_result_waits_until_the_backend_has_kept_both_records) {
    ScopedSettings settings("backend.matchSettlementSeconds: 3");
    MatchLimits::Read();
    MatchWorld world;
    BackendStub backend;
    std::atomic<int> southAnswers = 0;
    backend.Respond([&](const BackendStub::Request& request) {
        if (request.document.GetOr("blueID", std::string()) == "south-id") {
            switch (southAnswers++) {
                case 0: return BackendStub::Reply{"ERR_DB"};
                case 1: return BackendStub::Reply{.hangsUp = true};
                default: break;
            }
        }
        return BackendStub::Reply{"SUCCEED"};
    });
    NorthWinsAgainst(world, "south-id");
    const Ref<EndingTurn<NormalGameTurn>> turn = Object::Create("GameTurn")->AddComponent<EndingTurn<NormalGameTurn>>();
    const auto sent = [&](const std::string& ids) {
        const std::vector<std::string> heard = Heard(backend);
        return std::ranges::count(heard, "Ingame/SendFriendGameRecordData " + ids);
    };

    EXPECT_TRUE(ConfirmRewards(world, *turn, EMatchType::FRIENDSHIP));
    EXPECT_EQ(sent("north-id south-id"), 1);
    EXPECT_EQ(sent("south-id north-id"), 3);
    EXPECT_EQ(Heard(backend).size(), 4u);
    world.stage.TakeProblems();

    backend.RespondAll("ERR_DB");
    EXPECT_FALSE(ConfirmRewards(world, *turn, EMatchType::FRIENDSHIP));
    EXPECT_GE(sent("north-id south-id"), 3);
    world.stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
