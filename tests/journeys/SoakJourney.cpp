#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include <gmock/gmock.h>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

constexpr int kMatches = 40;
// Eighty processes under the sanitizers run slower than any sped-up clock would allow.
#if defined(__has_feature) && __has_feature(address_sanitizer)
constexpr double kClockSpeed = 1;
#else
constexpr double kClockSpeed = 2;
#endif
constexpr Limit kAllMatchesLimit = 1800s;

// Forty headless newcomers fill their decks and press the battle button at once. Each plays the computer on a match
// server of its own, all on this one machine, by random legal play; every match ends, is settled once for its player,
// and its server goes. It prints the real time from the presses to the last settlement and the peak memory of all
// processes together.
TEST(match, forty_computer_matches_Soak) {
    Journey journey(kClockSpeed);
    LocalBackend backend(journey);
    Process& server = backend.Start();

    std::vector<Process*> clients;
    std::set<std::string> ids;
    for (int match = 0; match < kMatches; ++match) {
        const std::string profile = Format("player{0}", match);
        Process& client = journey.Start("match-client", {ToText(100 + match), "--profile", profile});
        clients.push_back(&client);
    }
    for (Process* client : clients) {
        const auto signedIn = client->ReadLineWith("SignedIn(");
        ASSERT_TRUE(signedIn) << client->Errors();
        ids.insert(signedIn->substr(signedIn->find('(') + 1, signedIn->find(')') - signedIn->find('(') - 1));
    }
    ASSERT_EQ(ids.size(), static_cast<size_t>(kMatches));

    const auto start = std::chrono::steady_clock::now();
    for (Process* client : clients) ASSERT_TRUE(client->WriteLine("battle"));
    int peakKilobytes = 0;
    int peakServerKilobytes = 0;
    size_t mostServers = 0;
    const auto look = [&] {
        int kilobytes = StatusKilobytes(server.Id(), "VmRSS:");
        for (const Process* client : clients) kilobytes += StatusKilobytes(client->Id(), "VmRSS:");
        const std::vector<int> servers = MatchServerIds(server);
        for (const int each : servers) {
            kilobytes += StatusKilobytes(each, "VmRSS:");
            peakServerKilobytes = std::max(peakServerKilobytes, StatusKilobytes(each, "VmHWM:"));
        }
        mostServers = std::max(mostServers, servers.size());
        peakKilobytes = std::max(peakKilobytes, kilobytes);
    };
    const bool ended = WaitFor(
        [&] {
            look();
            return std::ranges::none_of(clients, [](const Process* client) { return client->IsRunning(); });
        },
        kAllMatchesLimit);
    ASSERT_TRUE(ended) << "not every match ended";
    EXPECT_TRUE(WaitFor([&] { return CountLines(server, ", rank score moved by ") >= kMatches; }, 60s));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const Process* client : clients) {
        EXPECT_TRUE(Text::Contains(client->Output(), "Result(")) << client->Output();
    }
    EXPECT_EQ(mostServers, static_cast<size_t>(kMatches));
    for (const std::string& id : ids) EXPECT_EQ(CountLines(server, Format(" settled for {0},", id)), 1) << id;
    EXPECT_TRUE(WaitFor([&] { return MatchServerIds(server).empty(); }, 120s)) << "a match server stays";

    std::printf(
        "%d computer matches at once: all settled %.0f s after the presses (clock x%.0f); peak memory of the "
        "backend, the clients and the servers together %d MB, of one match server %d MB\n",
        kMatches, seconds, kClockSpeed, peakKilobytes / 1024, peakServerKilobytes / 1024);
}

}  // namespace
}  // namespace duelgate::test
