/*
 * Checks the text form of Socket.IO packets in both directions. One table holds texts that Parse
 * and Write turn into each other exactly, a second holds variants that Parse accepts although
 * Write would put them differently, and a third holds texts for which Parse must return nothing.
 * The last test covers text that cannot be sent as it is.
 */
#include <gtest/gtest.h>

#include "platform/realtime/SocketIoPacket.h"

namespace duelgate::socketio {
namespace {

using namespace std::chrono_literals;
using Case = std::pair<std::string, Packet>;

// The comparison is exact, so it also fixes the order of the JSON fields and what is left out: a
// Connect without an id has no body. An event without an argument differs from one whose argument
// is empty.
TEST(SocketIoPacket, ReadsAndWritesEveryKind) {
    const Case cases[] = {
        {R"(0{"sid":"abc","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000})",
         Open{"abc", 300ms, 200ms, 1000}},
        {"1", Close{}},
        {"2", Ping{}},
        {"3", Pong{}},
        {"40", Connect{}},
        {R"(40{"sid":"xyz"})", Connect{"xyz"}},
        {"41", Disconnect{}},
        {R"(42["LogOut"])", Event{"LogOut"}},
        {R"(42["Chat",""])", Event{"Chat", ""}},
        {R"(42["Chat","안녕 \"친구\"\n"])", Event{"Chat", "안녕 \"친구\"\n"}},
        {R"(44{"message":"Not allowed"})", ConnectError{"Not allowed"}},
    };
    for (const auto& [text, packet] : cases) {
        EXPECT_EQ(Parse(text), packet) << text;
        EXPECT_EQ(Write(packet), text);
    }
}

// Only the first argument of an event is kept. A number or an object arrives as its JSON text,
// without spaces and with its keys in the order received, and null counts as no argument. An
// acknowledgement number, such as 17, is skipped.
TEST(SocketIoPacket, ReadsWhatOnlyOthersWrite) {
    const Case cases[] = {
        {R"(0{"sid":"abc","pingInterval":300,"pingTimeout":200})", Open{"abc", 300ms, 200ms}},
        {R"(40{"token":"t"})", Connect{}},
        {R"(42/,["a","\ud55c"])", Event{"a", "한"}},
        {R"(4217["a","asks for an acknowledgement"])", Event{"a", "asks for an acknowledgement"}},
        {R"(42["a",null])", Event{"a"}},
        {R"(42["a",7,8])", Event{"a", "7"}},
        {R"(42["a",{"z":1, "y":[true]}])", Event{"a", R"({"z":1,"y":[true]})"}},
    };
    for (const auto& [text, packet] : cases) EXPECT_EQ(Parse(text), packet) << text;
}

// The deeply nested case has one more closing bracket than the repeated opening ones because the
// event's own array needs closing too. It is therefore well formed and must be refused for its
// depth, without exhausting the stack.
TEST(SocketIoPacket, RefusesTheMalformedAndTheUnsupported) {
    const std::string cases[] = {
        "",
        "9",
        "0",
        R"(0{"sid":"a"})",
        R"(0{"sid":"a","pingInterval":-1,"pingTimeout":1})",
        R"(0{"sid":"a","pingInterval":1,"pingTimeout":9223372036854775807})",
        R"(0{"sid":"a","pingInterval":1e300,"pingTimeout":1})",
        "4",
        "40[]",
        "40/admin,",
        "42",
        "42[]",
        "42[1]",
        R"(42{"0":"a"})",
        R"(42["a")",
        R"(42["a"]x)",
        R"(42/admin,["a"])",
        "42[\"\xff\"]",
        "42[\"a\"," + std::string(100'000, '[') + std::string(100'001, ']'),
        R"(431["a"])",
        R"(451-["a",{"_placeholder":true,"num":0}])",
    };
    // Shortens the message, since one case is over 200,000 characters long.
    for (const auto& text : cases) EXPECT_EQ(Parse(text), std::nullopt) << text.substr(0, 80);
}

TEST(SocketIoPacket, NeverWritesInvalidUtf8) {
    // The byte ff cannot occur in UTF-8, so the replacement character takes its place and the rest
    // of the text is still sent.
    EXPECT_EQ(Write(Event{"a", "b\xff"}), "42[\"a\",\"b\uFFFD\"]");
}

}  // namespace
}  // namespace duelgate::socketio
