#include <gmock/gmock.h>

#include "platform/replication/Transport.h"
#include "platform/replication/UdpCookie.h"
#include "support/FreePort.h"
#include "support/UnconfirmedConnects.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using Kind = Transport::Arrival::Kind;

TEST(replication, a_cookie_holds_for_its_address_and_port_from_one_slot_of_time_to_two) {
    const CookieJar jar;
    const uint32_t host = 0x0100007F;
    const uint16_t port = 7400;
    const auto slot = std::chrono::seconds(CookieJar::kSlotSeconds);
    const CookieJar::Time made = CookieJar::Time{} + 1000 * slot;
    const uint32_t cookie = jar.Make(host, port, made);
    struct Case {
        const char* what;
        uint32_t cookie;
        uint32_t host;
        uint16_t port;
        CookieJar::Time at;
        bool isTaken;
    };
    for (const Case& each : std::vector<Case>{
             {"at once", cookie, host, port, made, true},
             {"at the end of the next slot", cookie, host, port, made + 2 * slot - 1s, true},
             {"two slots on", cookie, host, port, made + 2 * slot, false},
             {"from another address", cookie, host + (1 << 24), port, made, false},
             {"from another port", cookie, host, port + 1, made, false},
             {"with a bit turned", cookie ^ 1u << 16, host, port, made, false},
             {"of another server", CookieJar().Make(host, port, made), host, port, made, false},
         }) {
        EXPECT_EQ(jar.Takes(each.cookie, each.host, each.port, each.at), each.isTaken) << each.what;
    }
    // An ask under a forged address makes the server send no more than it was sent.
    EXPECT_EQ(CookieAsk().size(), CookieAnswer(cookie).size());
    EXPECT_EQ(ReadCookieAnswer(CookieAnswer(cookie)), cookie);
    EXPECT_EQ(ReadCookieAnswer(CookieAsk()), std::nullopt);
}

/// One end of a connection to the server, and what it has heard.
struct Client {
    explicit Client(int port) : transport(ConnectOverUdp("127.0.0.1", port, 5)) {}

    void Pump() {
        transport->Flush();
        while (const auto arrival = transport->Poll()) {
            isConnected |= arrival->kind == Kind::Connected;
            isDisconnected |= arrival->kind == Kind::Disconnected;
        }
    }

    std::unique_ptr<Transport> transport;
    bool isConnected = false;
    bool isDisconnected = false;
};

// Strangers on six addresses ask for connects and never confirm one, each address wanting more under way than it may
// have, and all of them together more than the room beside the server's two places holds. Those that bring no cookie or
// a forged one are never answered, and those with their own hold no place: two clients connect while they go on, and a
// third finds both places taken and is told so at once.
TEST(replication, connects_that_are_never_confirmed_hold_no_place_on_a_udp_server) {
    constexpr int kPlaces = 2;
    const int port = FreePort();
    const auto server = ListenOnUdp("127.0.0.1", port, kPlaces, 5, 2);
    ASSERT_TRUE(server);
    int connectedCount = 0;
    const auto serve = [&] {
        server->Flush();
        while (const auto arrival = server->Poll()) connectedCount += arrival->kind == Kind::Connected;
    };

    UnconfirmedConnects strangers(port, 6, 10ms);
    ASSERT_TRUE(WaitFor([&] { return serve(), strangers.TakenWithCookie() >= 100; }));
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kPlaces + 1; ++i) {
        Client& client = *clients.emplace_back(std::make_unique<Client>(port));
        ASSERT_TRUE(WaitFor([&] { return serve(), client.Pump(), client.isConnected; })) << "client " << i;
    }
    ASSERT_TRUE(WaitFor([&] { return serve(), clients.back()->Pump(), clients.back()->isDisconnected; }));
    for (int i = 0; i < kPlaces; ++i) {
        clients[i]->Pump();
        EXPECT_FALSE(clients[i]->isDisconnected) << "client " << i;
    }
    EXPECT_EQ(connectedCount, kPlaces);
    EXPECT_EQ(strangers.TakenWithoutCookie(), 0);
    EXPECT_EQ(strangers.TakenWithForgedCookie(), 0);
}

}  // namespace
}  // namespace duelgate::test
