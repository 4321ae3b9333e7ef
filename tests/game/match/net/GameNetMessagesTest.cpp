/*
 * Pins the wire bytes of the match messages and their records by comparing hex dumps with
 * literals, so a reordered or resized field fails here. MessageOf puts a header of two
 * little-endian 16-bit numbers, payload length and message type, before the payload, while
 * WireWriter::Encode gives the payload alone. Input that is cut short must throw when read.
 */
#include <gmock/gmock.h>

#include "game/core/GameSetting.h"
#include "game/lobby/data/CS_Reward.h"
#include "game/lobby/data/UserInfoData.h"
#include "game/match/HandCardData.h"
#include "game/match/net/GameNetMessages.h"
#include "platform/replication/Wire.h"
#include "support/RawPeer.h"

namespace duelgate::test {
namespace {

TEST(replication, handshake_messages_have_their_bytes) {
    using enum GameNetMsgType;
    // The payload length is 9: four bytes for the start type, 01 00 75 for "u", and 00 00 for the
    // empty string, which still sends its length.
    EXPECT_EQ(Hex(MessageOf(C2S_ConnectRequest, ConnectMessage{EInGameStart::Adventure, "u", ""})),
              "09 00 30 00 08 00 00 00 01 00 75 00 00");
    EXPECT_EQ(Hex(MessageOf(S2C_GameDataResponse, GameDataMessage())), "08 00 33 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(MessageOf(S2C_ConnectResult, BooleanMessage{true})), "01 00 34 00 01");
    EXPECT_EQ(Hex(MessageOf(S2C_BreakRoom, DummyMessage())), "00 00 36 00");
    EXPECT_NO_THROW(WireReader("").ReadLast<DummyMessage>());
}

TEST(replication, a_reconnect_data_message_keeps_its_names_players_sides_and_skins) {
    ReconnectDataMessage sent;
    sent.charNames = {"C1"};
    sent.ids = {"u", "v"};
    sent.userDatas.resize(1);
    sent.userDatas[0].ID = "u";
    sent.types = {FieldType::NORTH, FieldType::SOUTH};
    sent.skins = {EMapSkin{2}};
    const std::string bytes = WireWriter::Encode(sent);
    // Sides and skins take four bytes each, after a 16-bit count.
    EXPECT_TRUE(Hex(bytes).ends_with("02 00 FF FF FF FF 00 00 00 00 01 00 02 00 00 00"));
    const auto got = WireReader(bytes).ReadLast<ReconnectDataMessage>();
    EXPECT_EQ(got.charNames, sent.charNames);
    EXPECT_TRUE(got.monNames.empty());
    EXPECT_EQ(got.ids, sent.ids);
    ASSERT_EQ(got.userDatas.size(), 1U);
    EXPECT_EQ(got.userDatas[0].ID, "u");
    EXPECT_EQ(got.types, sent.types);
    EXPECT_EQ(got.skins, sent.skins);
    EXPECT_ANY_THROW(WireReader(bytes.substr(0, bytes.size() - 1)).ReadLast<ReconnectDataMessage>());
}

TEST(replication, the_records_of_the_match_messages_have_their_layouts) {
    GameSettingData settings;
    settings.SettingName = "S";
    settings.AllocateTimeLength = 30;
    settings.NexusHp = 240;
    settings.Round = 241;
    // NexusHp 240 and Round 241 take one byte each, F0 and F1. Non-zero bytes after them are
    // defaults of fields left unset here.
    EXPECT_EQ(Hex(WireWriter::Encode(settings)),
              "01 00 53 1E 00 00 00 00 F0 F1 01 00 00 C0 3F 00 00 A0 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    UserInfoData user;
    user.ID = "u";
    user.MagicInk = -1;
    user.mainCardNo = "C1";
    user.writeReviewFlag = true;
    EXPECT_EQ(Hex(WireWriter::Encode(user)),
              "01 00 75 00 00 FB FF FF FF FF 00 00 00 00 00 00 00 00 00 00 02 00 43 31 01");

    const std::vector<HandCardData> noCards;
    EXPECT_EQ(Hex(WireWriter::Encode(noCards)), "00 00");
    EXPECT_TRUE(WireReader(WireWriter::Encode(noCards)).ReadLast<std::vector<HandCardData>>().empty());
    EXPECT_EQ(Hex(WireWriter::Encode(std::vector{CS_Reward::RewardData{ERewardType::CASH, "12"}})),
              "01 00 01 00 00 00 02 00 31 32");
    // Ten bytes end exactly after MagicInk, between two fields, so a record that merely stops
    // early must throw too, not just one cut inside a value.
    EXPECT_ANY_THROW(WireReader(WireWriter::Encode(user).substr(0, 10)).ReadLast<UserInfoData>());
}

}  // namespace
}  // namespace duelgate::test
