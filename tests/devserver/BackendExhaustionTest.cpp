// The real local backend, duelgate-devserver with its fleet, against one guest that asks for matches as fast as the
// backend answers: what it holds must not grow with the asking.
#include <chrono>
#include <cstdio>

#include <gmock/gmock.h>

#include "devserver/BackendHome.h"
#include "devserver/ChannelGuest.h"
#include "support/CommandConnection.h"
#include "support/Folders.h"
#include "support/Process.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;

constexpr int kComputerMatches = 1000;
constexpr int kSearches = 10'000;
/// What the backend's resident memory may move by: the store's cache and the allocator's own.
constexpr int kAllowanceKilobytes = 4 * 1024;

// One new guest sends 10,000 ticket starts, every other one with an id of 4,000 bytes, polling now and then, and
// then asks for 1,000 computer matches. Each short id starts a search and is polled, each long one is refused, one
// match server runs for it, every answer names that one match, and the backend's memory stays where it was after the
// first thousand requests.
TEST(BackendUnderOneGuest, AThousandComputerMatchesAndTenThousandSearchesHoldOneServerAndNoMemory) {
    const BackendHome home;
    // What the backend holds for a guest that asks as fast as it is answered, past any rate that a player sends at.
    std::vector<std::string> settings = home.settings;
    for (const char* rate : {"connection", "account"}) {
        settings.insert(settings.end(), {"--set", Format("devserver.requestRate.{0}.burst=1000000", rate), "--set",
                                         Format("devserver.requestRate.{0}.perSecond=1000000", rate)});
    }
    Process backend(ProgramPath("duelgate-devserver"), settings, {.workingFolder = home.folder.Path()});
    ASSERT_TRUE(backend.ReadLineWith("listens on")) << backend.Errors();
    ChannelGuest guest(home.Url(), home.device);
    ASSERT_TRUE(WaitFor([&] { return guest.isSignedIn.load(); }, 60s));
    const std::string id = guest.Get(guest.id);
    const std::string token = guest.Get(guest.token);
    ASSERT_FALSE(token.empty());

    CommandConnection connection(home.port);
    const auto ask = [&](std::string_view command, Json keys) {
        keys.Set("ID", id);
        keys.Set("token", token);
        return connection.Post(command, devserver::Envelope::SealRequest(keys)).value_or("no answer");
    };
    const auto resident = [&] { return StatusKilobytes(backend.Id(), "VmRSS:"); };
    ASSERT_NO_FATAL_FAILURE(FillDeck(connection, guest));

    const auto start = std::chrono::steady_clock::now();
    int before = 0;
    int startedOtherwise = 0;
    int polledOtherwise = 0;
    for (int search = 0; search < kSearches; ++search) {
        const bool isShort = search % 2 == 0;
        const std::string ticketId = id + (isShort ? "" : std::string(4000, '7')) + std::to_string(search);
        const std::string started = ask(
            "GameLift/StartMatchmaking",
            {{"TicketId", ticketId}, {"ConfigurationName", "DEVPersonalMatch-Bronze"}, {"Latency", Json::Object()}});
        if (started != (isShort ? "SUCCEED" : "ERR_CANNOT_MATCHING")) ++startedOtherwise;
        if (search % 10 == 0) {
            const auto polled =
                devserver::Envelope::Open(ask("GameLift/DescribeMatchmaking", {{"TicketId", ticketId}}));
            const Json list = polled ? Json::Parse(*polled)["TicketList"] : Json::Array();
            if (list.Count() != 1 || list[0].GetOr("Status", std::string()) != "QUEUED") ++polledOtherwise;
        }
        if (search == 1000) before = resident();
    }
    const int afterSearches = resident();

    const std::string first = ask("Gamelift/RequestPersonalAIMatch", Json::Object());
    const auto opened = devserver::Envelope::Open(first);
    ASSERT_TRUE(opened) << first;
    const std::string placement = Json::Parse(*opened).Get<std::string>("PlacementID");
    ASSERT_FALSE(placement.empty()) << first;
    int answeredOtherwise = 0;
    for (int request = 1; request < kComputerMatches; ++request) {
        if (ask("Gamelift/RequestPersonalAIMatch", Json::Object()) != first) ++answeredOtherwise;
    }
    const int after = resident();
    const size_t servers = RunningChildren(backend, "duelgate-match").size();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%d searches and %d computer matches in %.1f s: %zu match servers; the backend held %d kB, %d kB after "
        "the searches and %d kB at the end\n",
        kSearches, kComputerMatches, seconds, servers, before, afterSearches, after);

    EXPECT_EQ(startedOtherwise, 0) << "each short id starts a search, and each long one is refused";
    EXPECT_EQ(polledOtherwise, 0) << "each poll lists the search just started";
    EXPECT_EQ(answeredOtherwise, 0) << "every request answers the placement " << placement;
    EXPECT_EQ(servers, 1u);
    EXPECT_LT(after - before, kAllowanceKilobytes);
}

}  // namespace
}  // namespace duelgate::test
