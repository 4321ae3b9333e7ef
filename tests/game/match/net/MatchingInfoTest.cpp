/*
 * Checks the text that a match record writes to the log, the lookup of player ids in it, and how
 * it is filled from the backend's JSON.
 */
#include <gmock/gmock.h>

#include "game/match/net/MatchingInfo.h"
#include "platform/text/Json.h"

namespace duelgate::test {
namespace {

TEST(matching_info, its_log_lists_every_id_and_leaves_out_the_session) {
    MatchingInfo info;
    info.matchType = EMatchType::PERSONAL;
    info.matchTicketId = "t-1";
    info.gameSessionId = "secret-session";
    info.serverIp = "127.0.0.1";
    info.serverPort = 3391;
    // The repeated "you" is deliberate: ids are kept as added, with no merging of duplicates, so
    // the log must list it twice. The unset creation date still gets its line, with nothing after
    // the colon.
    for (const char* id : {"me", "you", "you"}) info.AddPlayerId(id);

    EXPECT_EQ(info.GetLog(),
              "#### MatchingInfo Log ####\n# MatchType : PERSONAL\n# TicketId : t-1\n# ServerIp : 127.0.0.1\n"
              "# ServerPort : 3391\n# CreationDate : \n## MatchedPlayerId : me\n## MatchedPlayerId : you\n"
              "## MatchedPlayerId : you\n#########################");
    EXPECT_TRUE(info.TryGetPlayerId("you"));
    EXPECT_FALSE(info.TryGetPlayerId("them"));
}

TEST(matching_info, the_backend_answer_is_read_by_the_field_names) {
    const auto info = FromJson<MatchingInfo>(
        R"({"matchType":3,"matchTicketId":"FriendMatchTicket","gameSessionId":"gs","serverIp":"10.0.0.2",)"
        R"("serverPort":4000,"creationDate":"2026-12-28","playerIds":"[\"a\"]","matchedPlayerIds":["a","b"]})");
    EXPECT_EQ(info.matchType, EMatchType::FRIENDSHIP);
    EXPECT_EQ(info.serverPort, 4000);
    EXPECT_EQ(info.creationDate, "2026-12-28");
    EXPECT_THAT(info.matchedPlayerIds, testing::ElementsAre("a", "b"));
    // Here playerIds is a string that contains array text, not an array. Even when it is the sole
    // field present, it must not fill matchedPlayerIds, which stays empty.
    EXPECT_TRUE(FromJson<MatchingInfo>(R"({"playerIds":"[\"a\"]"})").matchedPlayerIds.empty());
}

}  // namespace
}  // namespace duelgate::test
