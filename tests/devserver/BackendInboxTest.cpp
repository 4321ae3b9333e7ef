/*
 * Claims, deletes and lists the notices in one player's inbox by posting commands to a backend
 * that runs with developer commands on. Send creates a notice and returns its guid, Claim passes
 * that guid to a claim or delete command, and Notices reads back what the inbox still holds. Gem
 * balances are read straight from the backend's store, so a reward is checked by what the account
 * holds as well as by the answer.
 */
#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"

namespace duelgate::test {
namespace {

class Inbox : public LocalBackend {
protected:
    Inbox() {
        StartWithDeveloperCommands();
        player = NewPlayer("inbox-device");
    }

    // Returns the opened answer, which the tests use as the notice's guid. An answer that does not
    // open comes back as it is, so a refusal word ends up in the comparisons below instead of
    // being lost.
    std::string Send(int kind, Json extra = Json::Object()) {
        Json request{{"ID", player.id},
                     {"dataType", kind},
                     {"title", "Hello"},
                     {"body", "<b>Gift</b>"},
                     {"token", player.token}};
        for (const auto& [key, value] : extra.Members()) request.Set(key, value);
        const auto answer = Post("Dev/SendZirNotice", request);
        return devserver::Envelope::Open(answer.body).value_or(answer.body);
    }

    // Returns the body unopened, because refusals and "SUCCEED" are compared as plain words; a
    // caller that expects goods opens it itself.
    std::string Claim(std::string_view command, const std::string& guid) {
        return Post(command, {{"ID", player.id}, {"guid", guid}, {"token", player.token}}).body;
    }

    Json Notices() {
        return Opened(Post("RequestAllZirNotificationData", {{"ID", player.id}, {"token", player.token}}));
    }

    Player player;
};

TEST_F(Inbox, EachClaimableKindIsClaimedOnceWhateverItsGoodsAndTheMessagesAreDeleted) {
    struct Case {
        int kind;
        const char* command;
        int rewardType;
        const char* contents;
        const char* answered;  // What the claim's answer holds.
        int gems;
    };
    // Bought gems answer the new balance and a package its goods, as the store's own confirmations do.
    for (const Case& claim : {Case{2, "ConfirmZirNotificationReward", 1, "30", "\"contents\":\"30\"", 30},
                              Case{5, "ConfirmCoupon", 1, "30", "\"contents\":\"30\"", 30},
                              Case{3, "ConfirmCash", 1, "30", "\"Cash\":", 30},
                              Case{4, "ConfirmLimitedPackage", 1001, "LP001", "\"contents\":\"300\"", 300}}) {
        SCOPED_TRACE(claim.command);
        // Read afresh for each case because all four pay into the same account: the gains are 30,
        // 30, 30 and 300, so only the difference tells what this claim gave.
        const int gemsBefore = backend->Store().Find(player.id)->cash;
        const std::string guid =
            Send(claim.kind, {{"rewardType", claim.rewardType}, {"rewardContents", claim.contents}});
        // Another kind's command does not claim it.
        EXPECT_EQ(Claim(claim.kind == 2 ? "ConfirmCoupon" : "ConfirmZirNotificationReward", guid), "ERR_MISMATCH_KEY");
        const auto first = devserver::Envelope::Open(Claim(claim.command, guid));
        ASSERT_TRUE(first);
        EXPECT_THAT(*first, testing::HasSubstr(claim.answered));
        // The repeated claim comes before the balance is read, so the next check also shows that
        // it paid nothing: 30 more gems, not 60.
        EXPECT_EQ(Claim(claim.command, guid), "ERR_MISMATCH_KEY");
        EXPECT_EQ(backend->Store().Find(player.id)->cash, gemsBefore + claim.gems);
    }
    EXPECT_EQ(Notices()["notificationList"].Count(), 0);

    const std::string message = Send(0);
    const std::string gift = Send(2, {{"rewardType", 0}, {"rewardContents", "100"}});
    // A gift that still holds its reward cannot be deleted, while the plain message of kind 0 can.
    EXPECT_EQ(Claim("RequestDeleteZirNotificationData", gift), "ERR_MISMATCH_KEY");
    EXPECT_EQ(Claim("RequestDeleteZirNotificationData", message), "SUCCEED");
    const Json left = Notices()["notificationList"];
    ASSERT_EQ(left.Count(), 1);
    EXPECT_EQ(left[0].Get<std::string>("guid"), gift);
    EXPECT_EQ(left[0]["msgData"].Get<std::string>("body"), "<b>Gift</b>");
}

TEST_F(Inbox, ALapsedNoticeGivesNothingAndNewerOnesComeAfterTheNamedOne) {
    const std::string lapsed = Send(2, {{"rewardType", 0}, {"rewardContents", "100"}, {"expiresInSeconds", 60}});
    // The notice lasts 60 seconds and the player's clock moves on by 120, so the claim comes a
    // minute too late.
    backend->Store().ShiftClock(player.id, 120);
    EXPECT_EQ(Claim("ConfirmZirNotificationReward", lapsed), "ERR_MISMATCH_KEY");

    const Json first = Notices()["notificationList"][0];
    const std::string newer = Send(0);
    const Json stacked = Opened(Post(
        "RequestStackedZirNotificationData",
        {{"ID", player.id}, {"guid", first["guid"]}, {"lastRecordDate", first["sendDate"]}, {"token", player.token}}));
    ASSERT_EQ(stacked["messageList"].Count(), 1);
    EXPECT_EQ(stacked["messageList"][0].Get<std::string>("guid"), newer);
}

}  // namespace
}  // namespace duelgate::test
