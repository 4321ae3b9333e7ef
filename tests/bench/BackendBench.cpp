// The local backend under a crowd: a thousand players signed in on the channel, while other threads send it the
// lobby's requests as fast as it answers them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "bench/Figures.h"
#include "devserver/Envelope.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/realtime/SocketIoClient.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "support/Descriptor.h"

namespace duelgate::test {
namespace {

using namespace std::chrono_literals;
using devserver::Envelope;

constexpr int kPlayers = 1000;
constexpr int kSenders = 8;
constexpr auto kLoadTime = 5s;
constexpr std::string_view kRateName = "local backend, 1,000 players on the channel: requests a second";
constexpr std::string_view kConnectedName = "local backend: players still on the channel after the load";

/// One player on the channel, signed in as a new guest by the events that the game's login sends.
struct Player {
    Player(const std::string& url, int number)
        : device(Format("load{0}", number)), client(url, {.connectTimeout = 60s}) {
        client.On("SignInToGuestResult", [this](const std::optional<std::string>& argument) {
            Set(id, argument ? Envelope::Open(*argument).value_or("") : "");
            client.Emit("RequestLogInToGUID",
                        Envelope::SealJson(Json{{"ID", Get(id)}, {"utcOffset", 0}, {"DeviceID", device}}));
        });
        client.On("LogInToGUIDResult", [this](const std::optional<std::string>& argument) {
            const std::string plain = argument ? Envelope::Open(*argument).value_or("") : "";
            Set(token, plain.empty() ? "" : Json::Parse(plain).GetOr("token", ""));
            isSignedIn = true;
        });
        client.OnConnect([this] {
            client.Emit("RequestSignInToGuest",
                        Envelope::SealJson(Json{{"DeviceID", device}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}}));
        });
        client.Connect();
    }

    void Set(std::string& field, std::string value) {
        const std::scoped_lock lock(fieldsLock);
        field = std::move(value);
    }
    std::string Get(const std::string& field) {
        const std::scoped_lock lock(fieldsLock);
        return field;
    }

    const std::string device;
    std::mutex fieldsLock;
    std::string id;
    std::string token;
    std::atomic<bool> isSignedIn = false;
    // Last, so that it goes first, and no handler of its runs on the fields after they are gone.
    SocketIoClient client;
};

/// One kept-alive HTTP connection to the backend, which posts commands and reads each answer whole.
class Sender {
public:
    explicit Sender(int port) : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        const int on = 1;
        setsockopt(socket.Number(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const timeval patience{.tv_sec = 30};
        setsockopt(socket.Number(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        if (connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("the backend refuses a connection");
        }
    }

    /// The body of the answer; nothing if the connection failed or the status was not 200.
    std::optional<std::string> Post(std::string_view command, const std::string& body) {
        const std::string request = Format(
            "POST /cluster/{0} HTTP/1.1\r\nHost: here\r\nContent-Type: application/json\r\nContent-Length: "
            "{1}\r\n\r\n{2}",
            command, body.size(), body);
        if (send(socket.Number(), request.data(), request.size(), MSG_NOSIGNAL) != std::ssize(request)) return {};
        size_t headerEnd;
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!Receive()) return {};
        }
        const std::string header = Text::ToLower(buffer.substr(0, headerEnd));
        const size_t lengthAt = header.find("content-length:");
        if (lengthAt == std::string::npos) return {};
        const size_t length = std::stoul(header.substr(lengthAt + 15));
        while (buffer.size() < headerEnd + 4 + length) {
            if (!Receive()) return {};
        }
        std::string answer = buffer.substr(headerEnd + 4, length);
        buffer.erase(0, headerEnd + 4 + length);
        if (!header.starts_with("http/1.1 200")) return {};
        return answer;
    }

private:
    bool Receive() {
        char chunk[16384];
        const ssize_t count = recv(socket.Number(), chunk, sizeof chunk, 0);
        if (count <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(count));
        return true;
    }

    Descriptor socket;
    std::string buffer;
};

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

            std::vector<std::unique_ptr<Player>> players;
            for (int i = 0; i < kPlayers; ++i) players.push_back(std::make_unique<Player>(url, i));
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
                        Sender sender(backend.Port());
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
