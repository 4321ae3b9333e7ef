// The local backend under a crowd: a thousand players signed in on the channel, while other threads send it the
// lobby's requests as fast as it answers them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figures.h"
#include "devserver/ChannelGuest.h"
#include "devserver/Envelope.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "support/CommandConnection.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using devserver::Envelope;

constexpr int kPlayers = 1000;
constexpr int kSenders = 8;
constexpr auto kLoadTime = 5s;
constexpr std::string_view kRateName = "local backend, 1,000 players on the channel: requests a second";
constexpr std::string_view kConnectedName = "local backend: players still on the channel after the load";

/// A thousand players connect to the real backend's channel and sign in. Then eight threads, each on a connection of
/// its own, send "RequestUserCash" for one player after another, with that player's token, for five seconds; only
/// answers that decipher count.
void BackendUnderACrowd(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "backendload");
            LocalBackend backend(journey);
            backend.Start();
            const std::string url = Format("http://127.0.0.1:{0}/", backend.Port());

            std::vector<std::unique_ptr<ChannelGuest>> players;
            for (int i = 0; i < kPlayers; ++i)
                players.push_back(std::make_unique<ChannelGuest>(url, Format("load{0}", i)));
            const bool signedIn = WaitFor(
                [&] {
                    return std::ranges::all_of(players, [](const auto& player) { return player->isSignedIn.load(); });
                },
                300s);
            std::vector<std::pair<std::string, std::string>> sessions;
            for (const auto& player : players) {
                if (player->isSignedIn && !player->Get(player->token).empty())
                    sessions.emplace_back(player->Get(player->id), player->Get(player->token));
            }
            if (!signedIn || sessions.size() != kPlayers) {
                throw std::runtime_error(Format("only {0} of {1} players signed in", sessions.size(), kPlayers));
            }

            std::atomic<int64_t> answered = 0;
            std::atomic<int64_t> failed = 0;
            std::atomic<bool> isOver = false;
            const auto start = std::chrono::steady_clock::now();
            {
                std::vector<std::jthread> senders;
                for (int s = 0; s < kSenders; ++s) {
                    senders.emplace_back([&, s] {
                        CommandConnection sender(backend.Port());
                        for (size_t next = s; !isOver; next += kSenders) {
                            const auto& [id, token] = sessions[next % sessions.size()];
                            const auto answer = sender.Post("RequestUserCash",
                                                            Envelope::SealRequest(Json{{"ID", id}, {"token", token}}));
                            if (answer && Envelope::Open(*answer)) {
                                ++answered;
                            } else {
                                ++failed;
                            }
                        }
                    });
                }
                std::this_thread::sleep_for(kLoadTime);
                isOver = true;
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const auto connected =
                std::ranges::count_if(players, [](const auto& player) { return player->client.IsConnected(); });
            Record(state, kRateName, static_cast<double>(answered) / seconds, "", Target::AtLeast(2000));
            Record(state, kConnectedName, static_cast<double>(connected), "", Target::AtLeast(kPlayers));
            state.counters["failed"] = static_cast<double>(failed);
            players.clear();
        } catch (const std::exception& failure) {
            RecordMissing(kRateName, "", Target::AtLeast(2000), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(BackendUnderACrowd)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace duelgate::test
