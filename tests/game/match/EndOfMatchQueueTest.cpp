#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/backend/BackendStub.h"
#include "game/match/MatchWorld.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/ai/NormalGameTurn_AI.h"
#include "game/net/NetworkManager.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

/// The turn driver with its end of the match in reach.
template <class Turn>
struct EndingTurn : Turn {
    using Turn::QueueEndOfMatch;
};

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
        NetworkManager::Create(EConnectTargetServer::DevServer);
        world.north->id = "north-id";
        world.south->id = c.southId;
        world.north->userQuestData.GameResult = EGameResult::WIN;
        world.south->userQuestData.GameResult = EGameResult::LOSE;

        const Ref<Object> driver = Object::Create("GameTurn");
        if (c.computerDriver) {
            const Ref<EndingTurn<NormalGameTurn_AI>> turn = driver->AddComponent<EndingTurn<NormalGameTurn_AI>>();
            turn->QueueEndOfMatch(c.matchType, 7, FieldType::NORTH, "north-id", c.southId);
        } else {
            const Ref<EndingTurn<NormalGameTurn>> turn = driver->AddComponent<EndingTurn<NormalGameTurn>>();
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

}  // namespace
}  // namespace duelgate::test
