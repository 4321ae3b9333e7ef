/*
 * Pins the byte format of values, messages and state changes, which both ends of a connection must
 * share. Expected bytes are written as hex text, so a failure shows where they part. ExpectBytes
 * checks single values in both directions, DeltaOf writes the changed variables of a component,
 * and compose tries whole messages against the limits of size.
 */
#include <gmock/gmock.h>

#include "support/RawPeer.h"
#include "support/SampleWorld.h"

namespace duelgate::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Compares the value read back by encoding it again, so T needs no equality. Every shorter prefix,
// the empty one included, must throw instead of giving half a value.
template <class T>
void ExpectBytes(const T& value, std::string_view hex) {
    const std::string bytes = WireWriter::Encode(value);
    EXPECT_EQ(Hex(bytes), hex);
    EXPECT_EQ(Hex(WireWriter::Encode(WireReader(bytes).ReadLast<T>())), hex);
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(WireReader(std::string_view(bytes).substr(0, length)).Read<T>(), WireError) << hex;
    }
}

// Leaves the dirty mask as it is, so changes add up from one call to the next.
std::string DeltaOf(const Replicated& component) {
    WireWriter writer;
    component.GetSyncedState().WriteDelta(writer, component.GetSyncedState().DirtyMask());
    return Hex(writer.Bytes());
}

TEST(replication, values_have_their_bytes) {
    ExpectBytes(240u, "F0");
    // Up to 240 a number is its own byte. F1 to F8 add one more: 240 + 0 * 256 + 1 = 241, and at
    // the top 240 + 7 * 256 + 255 = 2287.
    ExpectBytes(241u, "F1 01");
    ExpectBytes(2287u, "F8 FF");
    ExpectBytes(2288u, "F9 00 00");
    // After F9 the two bytes hold the number less 2288, high byte first. After FA and FB the plain
    // number follows, low byte first: 67824 is 0x0108F0 and reads F0 08 01.
    ExpectBytes(2288u + 0x0102, "F9 01 02");
    ExpectBytes(67823u, "F9 FF FF");
    ExpectBytes(67824u, "FA F0 08 01");
    ExpectBytes(16777215u, "FA FF FF FF");
    ExpectBytes(16777216u, "FB 00 00 00 01");
    ExpectBytes(-1, "FB FF FF FF FF");
    ExpectBytes(int16_t{-2}, "FE FF");
    ExpectBytes(true, "01");
    ExpectBytes(Vec3(1, 0, -2), "00 00 80 3F 00 00 00 00 00 00 00 C0");
    ExpectBytes(kNoRotation, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F");
    ExpectBytes(""s, "00 00");
    ExpectBytes("가"s, "03 00 EA B0 80");
    ExpectBytes(std::vector<int>(), "00 00");
    // The list and the string each start with a count of two bytes. The enum takes four plain
    // bytes, while 255 is packed as F1 0F, 240 + 15.
    ExpectBytes(std::vector<SampleCard>{{"A", SampleSide::North, 255}}, "01 00 01 00 41 FF FF FF FF F1 0F");
    ExpectBytes(std::make_shared<SampleCard>(), "00 00 00 00 00 00 00");

    EXPECT_EQ(Hex(MessageOf(SampleMessage::Echo, 241)), "02 00 30 00 F1 01");
    EXPECT_EQ(CallIdOf("Player:Cmd:CmdClientReady"), 1350758039u);
    EXPECT_EQ(CallIdOf("Player:Rpc:RpcSetAllHandCard"), 2238707221u);
}

TEST(replication, values_beyond_the_limits_are_refused) {
    // Length bytes 00 80 mean 0x8000 = 32768, one more than allowed. The s suffix keeps the zero
    // byte, which would otherwise end the literal.
    EXPECT_THAT([] { WireReader("\x00\x80"s).Read<std::string>(); },
                ThrowsMessage<WireError>("ReadString() too long: 32768"));
    EXPECT_THROW(WireReader("\xFC\0\0\0\0\0"s).Read<int>(), WireError);
    // 240 + 16 = 256, one too many for a uint8_t.
    EXPECT_THROW(WireReader("\xF1\x10").Read<uint8_t>(), WireError);
    EXPECT_EQ(WireReader("\x01\x00\xFF"s).Read<std::string>(), "\uFFFD");

    const LogCapture log;
    const auto compose = [](const auto&... values) {
        return ComposeMessage(WireMessage::Command, [&](WireWriter& writer) { writer.Write(values...); });
    };
    const std::string longest(32767, 'a');
    EXPECT_TRUE(compose(longest));
    EXPECT_FALSE(compose(longest + "a"));
    // Each string is within its limit, but two of 2 + 32767 bytes make 65538, more than a message
    // may hold.
    EXPECT_FALSE(compose(longest, longest));
    EXPECT_FALSE(compose(std::vector<int>(65536)));
    EXPECT_FALSE(compose(std::shared_ptr<SampleCard>()));
    EXPECT_THAT(log.Problems(), ElementsAre("Serialize(string) too long: 32768", HasSubstr("65538 bytes"),
                                            HasSubstr("65536 elements"), HasSubstr("missing record")));
}

TEST(replication, each_class_level_repeats_the_mask_and_the_third_shares_bits) {
    SampleStormSkill skill;
    skill.level = 0;
    EXPECT_EQ(DeltaOf(skill), "00 00 00");
    skill.coolTime = 1;
    // All three levels write the mask 02. The first has nothing under that bit, the second writes
    // coolTime, and the third writes a variable of its own that shares the bit, though it is
    // unchanged.
    EXPECT_EQ(DeltaOf(skill), "02 02 00 00 80 3F 02 00 00 00 00");
    skill.level = 9;
    skill.count = 2;
    EXPECT_EQ(DeltaOf(skill), "07 09 07 00 00 80 3F 07 00 00 00 00 00 00 00 40");

    WireWriter initial;
    skill.GetSyncedState().WriteInitial(initial);
    // The initial state holds every variable and no masks.
    EXPECT_EQ(Hex(initial.Bytes()), "09 00 00 80 3F 00 00 00 00 00 00 00 40");
}

struct Poolable {
    virtual void RpcPark() = 0;
};

struct WithInterface : Poolable, SampleUnit {
    Synced<bool> isParked{this};

    CLIENT_CALL(RpcPark) override {}
};

struct WithoutVariables : SampleUnit {};

struct BelowAnEmptyLevel : WithoutVariables {
    Synced<bool> isLocked{this};
};

TEST(replication, bits_count_on_from_the_direct_base_alone) {
    WithInterface second;
    second.isParked = true;
    // Bits 1 and 2 belong to SampleUnit, so isParked gets 4, even though the interface is named
    // first among the bases.
    EXPECT_EQ(DeltaOf(second), "04 04 01");
    EXPECT_EQ(second.CallRpcPark.Id(), CallIdOf("WithInterface:Rpc:RpcPark"));
    EXPECT_EQ(second.CallRpcDeal.Id(), CallIdOf("SampleUnit:Rpc:RpcDeal"));

    BelowAnEmptyLevel third;
    third.isLocked = true;
    // The direct base has no variables, so isLocked starts again at bit 1, which hp has too. Hence
    // hp goes along as 64, which is 100, and the empty level writes no mask.
    EXPECT_EQ(DeltaOf(third), "01 64 01 01");
}

}  // namespace
}  // namespace duelgate::test
