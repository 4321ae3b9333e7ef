#include "game/backend/BackendFixture.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"

namespace duelgate::test {
namespace {

/// Claims whose reply lists reward records only: the backend has given the goods, so the client asks again for what
/// changed and shows each reward from the state before.
class RewardClaims : public BackendTest {
protected:
    RewardClaims() {
        user.Id = "u1";
        user.SetUserInfoData(UserInfoData{});
        user.SetCash(40);
        user.SetMagicInk(300);
    }

    int Sent(std::string_view path) const {
        int count = 0;
        for (const BackendStub::Request& request : backend.Requests()) count += request.path.ends_with(path);
        return count;
    }

    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> lobby = Object::Create("Store")->AddComponent<LobbyDataManager>();
};

TEST_F(RewardClaims, ACouponQueuesEachRewardFromTheStateBeforeAndRefreshesOnce) {
    const Json rewards = Json::Array({{{"type", static_cast<int>(ERewardType::CASH)}, {"contents", "30"}},
                                      {{"type", static_cast<int>(ERewardType::GAMEMONEY)}, {"contents", "500"}},
                                      {{"type", static_cast<int>(ERewardType::BOX)}, {"contents", "BOX_002"}}});
    backend.Respond([&](const BackendStub::Request& request) {
        if (request.path.ends_with("/ConfirmCoupon")) return BackendStub::Reply{BackendStub::Enciphered(rewards)};
        return BackendStub::Reply{"ERR_DB"};
    });
    client->ConfirmCoupon("u1", "notice-1");
    Settle(5);

    for (const std::string_view path :
         {"/RequestCardInventoryArray", "/RequestUserMagicInk", "/RequestUserCash", "/RequestEmoticonInventoryArray"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Sent(path), 1);
    }
    std::vector<ERewardType> types;
    while (const std::optional<TakeRewardData> queued = lobby->DequeueZirRewardWaitQueue()) {
        EXPECT_EQ(queued->prevCashAmount, 40);
        EXPECT_EQ(queued->prevGameMoneyAmount, 300);
        types.push_back(queued->rewardData.type);
    }
    EXPECT_THAT(types, testing::ElementsAre(ERewardType::CASH, ERewardType::GAMEMONEY, ERewardType::BOX));
    // Nothing is applied locally: the refreshed balances come from the backend.
    EXPECT_EQ(user.GetCash(), 40);
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
