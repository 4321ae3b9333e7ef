#include <gmock/gmock.h>

#include "game/match/net/GameNetMessages.h"
#include "support/RawPeer.h"

namespace duelgate::test {
namespace {

TEST(replication, handshake_messages_have_their_bytes) {
    using enum GameNetMsgType;
    EXPECT_EQ(Hex(MessageOf(C2S_ConnectRequest, ConnectMessage{EInGameStart::Adventure, "u", ""})),
              "09 00 30 00 08 00 00 00 01 00 75 00 00");
    EXPECT_EQ(Hex(MessageOf(S2C_GameDataResponse, GameDataMessage())), "08 00 33 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(MessageOf(S2C_ConnectResult, BooleanMessage{true})), "01 00 34 00 01");
    EXPECT_EQ(Hex(MessageOf(S2C_BreakRoom, DummyMessage())), "00 00 36 00");
    EXPECT_NO_THROW(WireReader("").ReadLast<DummyMessage>());
}

}  // namespace
}  // namespace duelgate::test
