#include <gmock/gmock.h>

#include "devserver/LocalBackend.h"
#include "game/core/Crypto.h"

namespace duelgate::test {
namespace {

constexpr char kGuid[] = "0123456789abcdef0123456789abcdef";

class Fleet : public LocalBackend {
protected:
    Fleet() {
        devserver::BackendSettings choices = Choices();
        choices.matchServerGuid = kGuid;
        Start(choices);
    }

    devserver::HttpAnswer Register(std::string guid, std::string peer = "127.0.0.1") {
        return backend->OnRequest({"POST", "/cluster/RegistDomain", "",
                                   devserver::Envelope::SealRequest({{"guid", std::move(guid)}}), std::move(peer)});
    }
};

TEST_F(Fleet, AMatchServerOfThisMachineLearnsItsDomainAndNoOtherCallerDoes) {
    EXPECT_EQ(Crypto::Decrypt2(Register(kGuid).body), "localhost");
    EXPECT_EQ(Register("ffffffffffffffffffffffffffffffff").body, "ERR_INVALID_ACCESS");
    EXPECT_EQ(Register(kGuid, "203.0.113.9").body, "ERR_INVALID_ACCESS");

    Start();
    EXPECT_EQ(Register("").body, "ERR_INVALID_ACCESS");
}

}  // namespace
}  // namespace duelgate::test
