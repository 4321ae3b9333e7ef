// The local backend under a crowd: a thousand players signed in on the channel, while other threads send it the
// lobby's requests as fast as it answers them; and other players' answers while some send it slow requests.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "bench/Figures.h"
#include "devserver/ChannelGuest.h"
#include "devserver/Database.h"
#include "devserver/Envelope.h"
#include "devserver/ManyAccounts.h"
#include "devserver/Newcomers.h"
#include "devserver/Secrets.h"
#include "devserver/UnfinishedRequests.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/realtime/SocketIoClient.h"
#include "platform/text/Format.h"
#include "platform/text/Json.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "support/CommandConnection.h"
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
/// A crowd of players on this machine signs up from its loopback, as many as the sign-ups of an address in an hour.
const std::vector<std::string> kCrowdSignUps = {"--set", "devserver.signUps.perAddress=5000", "--set",
                                                "devserver.signUps.total=5000"};

/// Guests named `prefix` and a number that connect to the backend's channel and sign in. Throws, saying how many did,
/// unless all have within the time.
std::vector<std::unique_ptr<ChannelGuest>> SignedInGuests(const std::string& url, std::string_view prefix, int count,
                                                          std::chrono::seconds within) {
    std::vector<std::unique_ptr<ChannelGuest>> guests;
    for (int i = 0; i < count; ++i) guests.push_back(std::make_unique<ChannelGuest>(url, Format("{0}{1}", prefix, i)));
    const auto signedIn = [&] {
        return std::ranges::count_if(
            guests, [](const auto& guest) { return guest->isSignedIn.load() && !guest->Get(guest->token).empty(); });
    };
    if (!WaitFor([&] { return signedIn() == count; }, within)) {
        throw std::runtime_error(Format("only {0} of {1} players signed in", signedIn(), count));
    }
    return guests;
}

/// Each guest's id and token.
std::vector<std::pair<std::string, std::string>> SessionsOf(const std::vector<std::unique_ptr<ChannelGuest>>& guests) {
    std::vector<std::pair<std::string, std::string>> sessions;
    for (const auto& guest : guests) sessions.emplace_back(guest->Get(guest->id), guest->Get(guest->token));
    return sessions;
}

/// A thousand players connect to the real backend's channel and sign in. Then eight threads, each on a connection of
/// its own, send "RequestUserCash" for one player after another, with that player's token, for five seconds; only
/// answers that decipher count.
void BackendUnderACrowd(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "backendload");
            LocalBackend backend(journey);
            // The eight senders each ask as fast as they are answered, past the rate of any player's connection.
            std::vector<std::string> arguments = kCrowdSignUps;
            arguments.insert(arguments.end(), {"--set", "devserver.requestRate.connection.burst=1000000", "--set",
                                               "devserver.requestRate.connection.perSecond=1000000"});
            backend.Start(arguments);
            const std::string url = Format("http://127.0.0.1:{0}/", backend.Port());

            std::vector<std::unique_ptr<ChannelGuest>> players = SignedInGuests(url, "load", kPlayers, 300s);
            const auto sessions = SessionsOf(players);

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

constexpr int kOthers = 8;
constexpr auto kFloodTime = 5s;
constexpr double kMostSeconds = 0.5;
constexpr std::string_view kSignUpsName = "local backend, 100 channels signing up with passwords: others' p99 answer";
constexpr std::string_view kLogInsName = "local backend, 100 channels logging in with passwords: others' p99 answer";
constexpr std::string_view kListsName = "local backend, lists of 45,000 ids: others' p99 answer";

/// Eight players who ask for their cash every 20 ms, each on a connection of its own, for as long as the flood lasts;
/// answers the time of each answer.
std::vector<double> OthersWhile(int port, const std::vector<std::pair<std::string, std::string>>& sessions,
                                const std::function<void(const std::atomic<bool>& isOver)>& flood,
                                std::chrono::seconds floodTime = kFloodTime) {
    std::mutex timesLock;
    std::vector<double> times;
    std::atomic<bool> isOver = false;
    {
        std::vector<std::jthread> others;
        for (int other = 0; other < kOthers; ++other) {
            others.emplace_back([&, other] {
                CommandConnection connection(port);
                const auto& [id, token] = sessions[other % sessions.size()];
                while (!isOver) {
                    const auto start = std::chrono::steady_clock::now();
                    const auto answer =
                        connection.Post("RequestUserCash", Envelope::SealRequest(Json{{"ID", id}, {"token", token}}));
                    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    // One that got no answer counts as waiting for ever.
                    const bool isAnswered = answer && Envelope::Open(*answer);
                    {
                        const std::scoped_lock lock(timesLock);
                        times.push_back(isAnswered ? took : std::numeric_limits<double>::infinity());
                    }
                    std::this_thread::sleep_for(20ms);
                }
            });
        }
        std::jthread flooding([&] { flood(isOver); });
        std::this_thread::sleep_for(floodTime);
        isOver = true;
    }
    return times;
}

/// While a hundred channels send password sign-ups, each a new id, as fast as they are answered, while a hundred
/// channels log in to accounts of their own with the right password as fast as they are answered, and while eight
/// connections post "RequestUserMainCardList" with 45,000 ids, other players ask for their cash: the 99th percentile
/// of their answer times under each.
void BackendUnderSlowRequests(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "backendslow");
            LocalBackend backend(journey);
            backend.Start(kCrowdSignUps);
            const std::string url = Format("http://127.0.0.1:{0}/", backend.Port());
            const std::vector<std::unique_ptr<ChannelGuest>> players = SignedInGuests(url, "other", kOthers, 60s);
            const auto sessions = SessionsOf(players);

            std::atomic<int> signUps = 0;
            const auto signingUp = OthersWhile(backend.Port(), sessions, [&](const std::atomic<bool>& isOver) {
                std::vector<std::unique_ptr<SocketIoClient>> channels;
                for (int channel = 0; channel < 100; ++channel) {
                    auto& client = *channels.emplace_back(std::make_unique<SocketIoClient>(url));
                    const auto send = [&client, channel, &signUps] {
                        client.Emit("RequestSignInToIDPW",
                                    Envelope::SealJson(Json{{"ID", Format("flood{0}x{1}", channel, ++signUps)},
                                                            {"Password", "hunter2"}}));
                    };
                    client.On("SignInToIDPWResult", [send](const std::optional<std::string>&) { send(); });
                    client.OnConnect(send);
                    client.Connect();
                }
                while (!isOver) std::this_thread::sleep_for(10ms);
            });
            Record(state, kSignUpsName, NinetyNinth(signingUp) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
            state.counters["sign-ups sent"] = static_cast<double>(signUps.load());

            // Each channel signs up an account of its own first, again while the backend is too busy to hash it.
            std::vector<std::unique_ptr<SocketIoClient>> loggers;
            std::atomic<int> signedUp = 0;
            std::atomic<bool> isLogging = false;
            std::atomic<int> logIns = 0;
            for (int channel = 0; channel < 100; ++channel) {
                auto& client = *loggers.emplace_back(std::make_unique<SocketIoClient>(url));
                const std::string id = Format("login{0}", channel);
                const auto signUp = [&client, id] {
                    client.Emit("RequestSignInToIDPW", Envelope::SealJson(Json{{"ID", id}, {"Password", "hunter2"}}));
                };
                const auto logIn = [&client, id, &logIns] {
                    ++logIns;
                    client.Emit("RequestLogInToIDPW", Envelope::SealJson(Json{{"ID", id}, {"Password", "hunter2"}}));
                };
                client.On("SignInToIDPWResult", [&, signUp](const std::optional<std::string>& answer) {
                    if (answer && answer->find("ERR_DB") != std::string::npos) return signUp();
                    ++signedUp;
                });
                client.On("LoginToIDPWResult", [&isLogging, logIn](const std::optional<std::string>&) {
                    if (isLogging) logIn();
                });
                client.OnConnect(signUp);
                client.Connect();
            }
            if (!WaitFor([&] { return signedUp == 100; }, 60s))
                throw std::runtime_error("the accounts did not sign up");
            const auto loggingIn = OthersWhile(backend.Port(), sessions, [&](const std::atomic<bool>& isOver) {
                isLogging = true;
                for (int channel = 0; channel < 100; ++channel) {
                    loggers[channel]->Emit(
                        "RequestLogInToIDPW",
                        Envelope::SealJson(Json{{"ID", Format("login{0}", channel)}, {"Password", "hunter2"}}));
                }
                while (!isOver) std::this_thread::sleep_for(10ms);
                isLogging = false;
            });
            Record(state, kLogInsName, NinetyNinth(loggingIn) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
            state.counters["log-ins sent"] = static_cast<double>(logIns.load());
            loggers.clear();

            Json ids = Json::Array();
            for (int i = 0; i < 45'000; ++i) ids.Add(sessions[i % sessions.size()].first);
            const std::string list = ids.Write();
            const auto listing = OthersWhile(backend.Port(), sessions, [&](const std::atomic<bool>& isOver) {
                std::vector<std::jthread> askers;
                for (int asker = 0; asker < 8; ++asker) {
                    askers.emplace_back([&, asker] {
                        CommandConnection connection(backend.Port());
                        const auto& [id, token] = sessions[asker % sessions.size()];
                        const std::string body =
                            Envelope::SealRequest(Json{{"ID", id}, {"token", token}, {"IDList", list}});
                        while (!isOver) std::ignore = connection.Post("RequestUserMainCardList", body);
                    });
                }
            });
            Record(state, kListsName, NinetyNinth(listing) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
        } catch (const std::exception& failure) {
            RecordMissing(kSignUpsName, "ms", Target::AtMost(kMostSeconds * 1000), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(BackendUnderSlowRequests)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kReadAccounts = 100'000;
constexpr int kReadFloodConnections = 50;
constexpr int kListFloodConnections = 8;
constexpr int kWaitingRequests = 30'000;
constexpr std::string_view kRankingFloodName =
    "local backend, 100,000 accounts, 50 connections of one player asking for the ranking: others' p99 answer";
constexpr std::string_view kReadsFloodName =
    "local backend, 100,000 accounts, 50 connections of one player asking for places, nicknames and records: others' "
    "p99 answer";
constexpr std::string_view kFriendListFloodName =
    "local backend, 100,000 accounts, 8 connections asking for the friend lists of a player whom 30,000 asked: "
    "others' p99 answer";

/// Connections that each post one request after another, as fast as they are answered, until the flood is over: the
/// requests of `requests` in turn, as command and body.
void Flood(int port, int connections, const std::vector<std::pair<std::string, std::string>>& requests,
           const std::atomic<bool>& isOver) {
    std::vector<std::jthread> flooders;
    for (int flooder = 0; flooder < connections; ++flooder) {
        flooders.emplace_back([&, flooder] {
            CommandConnection connection(port);
            for (size_t next = flooder; !isOver; ++next) {
                const auto& [command, body] = requests[next % requests.size()];
                std::ignore = connection.Post(command, body);
            }
        });
    }
}

/// The backend holds 100,000 ranked accounts. Eight signed-in players ask for their cash every 20 ms while one player
/// asks on fifty connections for the ranking as fast as it is answered, then for the reads that name its place, find a
/// nickname or give its records; and while eight connections ask for the friend lists of a player whom 30,000
/// accounts asked to be friends, as a store may hold from before its bounds. The figures are the 99th percentile of
/// the eight players' answers under each.
void BackendUnderReadFloods(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "backendreads");
            LocalBackend backend(journey);
            backend.Start();
            backend.Kill();
            AddAccounts(journey.Folder() / "backend.sqlite", kReadAccounts, "CROWD", "(i * 7919) % 6000");
            backend.Start();
            const std::string url = Format("http://127.0.0.1:{0}/", backend.Port());
            const std::vector<std::unique_ptr<ChannelGuest>> players = SignedInGuests(url, "other", kOthers + 2, 60s);
            const auto sessions = SessionsOf(players);
            const std::vector others(sessions.begin(), sessions.begin() + kOthers);
            const auto& [flooderId, flooderToken] = sessions[kOthers];
            const auto& [victimId, victimToken] = sessions[kOthers + 1];
            {
                devserver::Database database(journey.Folder() / "backend.sqlite");
                devserver::Database::Transaction transaction(database);
                database.Run(
                    "INSERT INTO friend_requests (from_id, to_id, sent) SELECT id, ?, created FROM accounts "
                    "WHERE id LIKE 'CROWD%' ORDER BY id LIMIT ?",
                    {victimId, int64_t{kWaitingRequests}});
                transaction.Commit();
            }

            const auto sealed = [&](Json keys) {
                keys.Set("token", flooderToken);
                return Envelope::SealRequest(keys);
            };
            const Json own{{"ID", flooderId}};
            const std::vector<std::pair<std::string, std::string>> ranking = {
                {"RequestCurrentUserRankingData", sealed(Json::Object())}};
            const auto rankingFlood = OthersWhile(backend.Port(), others, [&](const std::atomic<bool>& isOver) {
                Flood(backend.Port(), kReadFloodConnections, ranking, isOver);
            });
            Record(state, kRankingFloodName, NinetyNinth(rankingFlood) * 1000, "ms",
                   Target::AtMost(kMostSeconds * 1000));

            const std::vector<std::pair<std::string, std::string>> reads = {
                {"RequestGetUserID", sealed({{"Nickname", "CROWD77777"}})},
                {"RequestSearchFriends", sealed({{"ID", flooderId}, {"FriendNickname", "CROWD77777"}})},
                {"RequestUserInfoData", sealed(own)},
                {"RequestLobbyPackedData", sealed(own)},
                {"RequestGetUserRanking", sealed(own)},
                {"RequestLastPlayerRecordDatas", sealed(own)},
                {"RequestSeasonPlayerRecordDatas", sealed(own)},
                {"RequestTotalPlayerRecordDatas", sealed(own)},
            };
            const auto readsFlood = OthersWhile(backend.Port(), others, [&](const std::atomic<bool>& isOver) {
                Flood(backend.Port(), kReadFloodConnections, reads, isOver);
            });
            Record(state, kReadsFloodName, NinetyNinth(readsFlood) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));

            const std::vector<std::pair<std::string, std::string>> lists = {
                {"RequestFriendsList", Envelope::SealRequest(Json{{"ID", victimId}, {"token", victimToken}})}};
            const auto listFlood = OthersWhile(backend.Port(), others, [&](const std::atomic<bool>& isOver) {
                Flood(backend.Port(), kListFloodConnections, lists, isOver);
            });
            Record(state, kFriendListFloodName, NinetyNinth(listFlood) * 1000, "ms",
                   Target::AtMost(kMostSeconds * 1000));
        } catch (const std::exception& failure) {
            RecordMissing(kRankingFloodName, "ms", Target::AtMost(kMostSeconds * 1000), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(BackendUnderReadFloods)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kStoreAccounts = 100'000;
/// Each of the answers takes the backend seconds to make, so the readers need a while to hold many.
constexpr auto kSlowReadingTime = 30s;
constexpr std::string_view kSignUpFloodName =
    "local backend, 100,000 accounts, guest sign-ups on a new connection each: others' p99 answer";
constexpr std::string_view kInviteFloodName =
    "local backend, 100,000 accounts, one account asking for invitation codes: others' p99 answer";
constexpr std::string_view kLogFloodName =
    "local backend, 100,000 accounts, 16 connections' reports and unknown events: others' p99 answer";
constexpr std::string_view kConversationsFloodName =
    "local backend, 100,000 accounts, 8 connections asking for 50 full conversations: others' p99 answer";
constexpr std::string_view kSlowReadersName =
    "local backend, 100,000 accounts, 24 slow readers of large answers: others' p99 answer";

/// A connection that posts the command with a small receive window, and takes a byte of the answer each second.
class SlowReader {
public:
    SlowReader(int port, std::string_view command, const std::string& body)
        : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const int window = 4096;
        setsockopt(socket.Number(), SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        std::ignore = connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const std::string request = Format("POST /cluster/{0} HTTP/1.1\r\nHost: here\r\nContent-Length: {1}\r\n\r\n{2}",
                                           command, body.size(), body);
        std::ignore = send(socket.Number(), request.data(), request.size(), MSG_NOSIGNAL);
    }

    /// False once the backend has closed the connection.
    bool TakeAByte() {
        char byte = 0;
        const ssize_t count = recv(socket.Number(), &byte, 1, MSG_DONTWAIT);
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        return true;
    }

private:
    Descriptor socket;
};

/// Makes the account a friend of 50 of the store's accounts, with a conversation of 500 lines of 300 letters with each:
/// the largest answer that a player asks for, the lines of all its conversations.
void GiveFullConversations(const std::filesystem::path& store, const std::string& id) {
    devserver::Database database(store);
    devserver::Database::Transaction transaction(database);
    database.Run(
        "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO friendships (account_id, friend_id, bookmarked, since) "
        "SELECT ?, printf('STORE%05d', i), 0, '2026-01-01T00:00:00Z' FROM n",
        {id});
    database.Run(
        "WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 24999) "
        "INSERT INTO chat_entries (guid, sender_id, recver_id, kind, message, sent) "
        "SELECT printf('line%05d', i), printf('STORE%05d', i % 50 + 1), ?, 0, printf('%.300c', 'x'), "
        "strftime('%Y-%m-%dT%H:%M:%SZ', '2026-01-01', printf('+%d seconds', i)) FROM n",
        {id});
    transaction.Commit();
}

/// The backend holds 100,000 accounts, and eight signed-in players ask for their gems every 20 ms while, in turn, for
/// 5 s each: eight threads sign up guests, each on a new channel that it closes after its answer; eight connections
/// ask for one account's invitation code as fast as they are answered; sixteen connections send exception reports
/// and unknown channel events of 100 kB; and 24 connections, one more every 100 ms and each again once it is closed,
/// ask for the lines of a player's 50 full conversations and take a byte of them a second, for 30 s. The figures are
/// the eight players' 99th percentile under each; the counters say what the floods made: accounts, codes, log and
/// memory. Between the last two, eight connections ask for the lines of the 50 full conversations as fast as they
/// are answered, for 5 s.
void BackendUnderGrowingFloods(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "backendgrowth");
            LocalBackend backend(journey);
            backend.Start();
            backend.Kill();
            AddAccounts(journey.Folder() / "backend.sqlite", kStoreAccounts, "STORE", "i % 6000");
            const Process& server = backend.Start();
            const std::string url = Format("http://127.0.0.1:{0}/", backend.Port());
            const std::vector<std::unique_ptr<ChannelGuest>> players = SignedInGuests(url, "grown", kOthers + 1, 60s);
            const auto sessions = SessionsOf(players);
            const auto& [floodId, floodToken] = sessions.back();

            std::atomic<int> accounts = 0;
            const auto signingUp = OthersWhile(backend.Port(), sessions, [&](const std::atomic<bool>& isOver) {
                std::vector<std::jthread> scripts;
                for (int script = 0; script < 8; ++script) {
                    scripts.emplace_back([&, script] {
                        for (int made = 0; !isOver; ++made) {
                            std::atomic<int> answer = 0;
                            SocketIoClient client(url);
                            client.On("SignInToGuestResult", [&](const std::optional<std::string>& word) {
                                answer = word && *word != "ERR_DB" ? 1 : 2;
                            });
                            client.OnConnect([&] {
                                client.Emit("RequestSignInToGuest",
                                            Envelope::SealJson(Json{{"DeviceID", Format("script{0}x{1}", script, made)},
                                                                    {"Region", "US"},
                                                                    {"StoreType", "GOOGLEPLAY"}}));
                            });
                            client.Connect();
                            std::ignore = WaitFor([&] { return answer != 0 || isOver; }, 5s);
                            if (answer == 1) ++accounts;
                        }
                    });
                }
            });
            Record(state, kSignUpFloodName, NinetyNinth(signingUp) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
            state.counters["accounts made"] = accounts.load();

            std::mutex codesLock;
            std::set<std::string> codes;
            std::atomic<int> asked = 0;
            const auto inviting = OthersWhile(backend.Port(), sessions, [&](const std::atomic<bool>& isOver) {
                std::vector<std::jthread> askers;
                for (int asker = 0; asker < 8; ++asker) {
                    askers.emplace_back([&] {
                        CommandConnection connection(backend.Port());
                        const std::string body = Envelope::SealRequest(Json{{"ID", floodId}, {"token", floodToken}});
                        while (!isOver) {
                            const auto answer = connection.Post("RequestGenerateFriendInviteCode", body);
                            ++asked;
                            const auto plain = answer ? Envelope::Open(*answer) : std::nullopt;
                            if (!plain) continue;
                            const std::scoped_lock lock(codesLock);
                            codes.insert(Json::Parse(*plain).GetOr("inviteCode", ""));
                        }
                    });
                }
            });
            Record(state, kInviteFloodName, NinetyNinth(inviting) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
            state.counters["codes asked"] = asked.load();
            state.counters["codes made"] = static_cast<double>(codes.size());

            const size_t logBefore = server.Errors().size();
            const auto logging = OthersWhile(backend.Port(), sessions, [&](const std::atomic<bool>& isOver) {
                std::vector<std::jthread> floods;
                for (int flood = 0; flood < 16; ++flood) {
                    floods.emplace_back([&, flood] {
                        const std::string filler(100'000, 'x');
                        CommandConnection reports(backend.Port());
                        SocketIoClient channel(url);
                        channel.Connect();
                        for (int i = 0; !isOver; ++i) {
                            std::ignore = reports.Post(
                                "ReportException",
                                Envelope::SealRequest(Json{{"ID", "nobody"},
                                                           {"condition", Format("{0} {1} {2}", flood, i, filler)},
                                                           {"stackTrace", ""},
                                                           {"OS", "script"}}));
                            channel.Emit(Format("{0}{1}{2}", filler, flood, i));
                        }
                    });
                }
            });
            Record(state, kLogFloodName, NinetyNinth(logging) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
            state.counters["log kB"] = static_cast<double>(server.Errors().size() - logBefore) / 1024;

            GiveFullConversations(journey.Folder() / "backend.sqlite", floodId);
            const std::string history =
                Envelope::SealRequest(Json{{"ID", floodId}, {"token", floodToken}, {"clientLastReadDateDic", "{}"}});
            CommandConnection historian(backend.Port());
            const auto askedAt = std::chrono::steady_clock::now();
            const auto whole = historian.Post("RequestMyFriendChatData", history);
            state.counters["answer ms"] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - askedAt).count();
            if (!whole || !Envelope::Open(*whole)) throw std::runtime_error("the conversations were not answered");
            state.counters["answer MB"] = static_cast<double>(whole->size()) / (1 << 20);
            std::atomic<int> histories = 0;
            const auto asking = OthersWhile(backend.Port(), sessions, [&](const std::atomic<bool>& isOver) {
                std::vector<std::jthread> askers;
                for (int asker = 0; asker < 8; ++asker) {
                    askers.emplace_back([&] {
                        CommandConnection connection(backend.Port());
                        while (!isOver) {
                            if (connection.Post("RequestMyFriendChatData", history)) ++histories;
                        }
                    });
                }
            });
            Record(state, kConversationsFloodName, NinetyNinth(asking) * 1000, "ms",
                   Target::AtMost(kMostSeconds * 1000));
            state.counters["conversations answered"] = histories.load();
            const int residentBefore = StatusKilobytes(server.Id(), "VmRSS:");
            int residentMost = residentBefore;
            std::atomic<int> readersOpened = 0;
            const auto reading = OthersWhile(
                backend.Port(), sessions,
                [&](const std::atomic<bool>& isOver) {
                    // One more every 100 ms, up to 24, and each that the backend closes opens again.
                    std::vector<std::unique_ptr<SlowReader>> readers;
                    for (auto lastByte = std::chrono::steady_clock::now(); !isOver;
                         std::this_thread::sleep_for(100ms)) {
                        if (readers.size() < 24) {
                            readers.push_back(
                                std::make_unique<SlowReader>(backend.Port(), "RequestMyFriendChatData", history));
                            ++readersOpened;
                        }
                        if (std::chrono::steady_clock::now() - lastByte >= 1s) {
                            lastByte = std::chrono::steady_clock::now();
                            std::erase_if(readers, [](const auto& reader) { return !reader->TakeAByte(); });
                        }
                        residentMost = std::max(residentMost, StatusKilobytes(server.Id(), "VmRSS:"));
                    }
                },
                kSlowReadingTime);
            state.counters["readers opened"] = readersOpened.load();
            Record(state, kSlowReadersName, NinetyNinth(reading) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
            state.counters["backend MB before readers"] = residentBefore / 1024.0;
            state.counters["backend MB most with readers"] = residentMost / 1024.0;
        } catch (const std::exception& failure) {
            RecordMissing(kSignUpFloodName, "ms", Target::AtMost(kMostSeconds * 1000), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(BackendUnderGrowingFloods)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kUnfinishedBodies = 600;
constexpr auto kReopenEvery = 9s;
constexpr int kTableReaders = 16;
constexpr auto kUnfinishedTime = 20s;
constexpr auto kNewcomerEvery = 50ms;
constexpr std::string_view kUnfinishedOthersName =
    "local backend, 600 unfinished bodies of 1 MB opened every 9 s and 16 readers of the skill table: others' p99 "
    "answer";
constexpr std::string_view kUnfinishedNewName =
    "local backend, 600 unfinished bodies of 1 MB opened every 9 s and 16 readers of the skill table: p99 answer on a "
    "new connection";
constexpr std::string_view kUnfinishedSignUpName =
    "local backend, 600 unfinished bodies of 1 MB opened every 9 s and 16 readers of the skill table: p99 guest "
    "sign-up";

/// A counter of the system's TCP, as /proc/net/snmp or /proc/net/netstat name it under `group`.
int64_t TcpCounter(const char* table, std::string_view group, std::string_view name) {
    std::ifstream rows(table);
    for (std::string names, values; std::getline(rows, names) && std::getline(rows, values);) {
        if (!names.starts_with(group)) continue;
        std::istringstream keys(names);
        std::istringstream numbers(values);
        std::string key;
        std::string number;
        while (keys >> key && numbers >> number) {
            if (key == name) return std::stoll(number);
        }
    }
    return 0;
}

/// Six hundred connections each announce a request body of 1 MB and send all of it but its last byte, and open again
/// every 9 s, while sixteen connections ask for the skill table, some 94 kB, as fast as they are answered. Meanwhile
/// for 20 s eight signed-in players ask for their gems every 20 ms on kept-alive connections, and every 50 ms a player
/// asks on a new connection and a guest signs up on a new channel. The figures are the 99th percentile of each; the
/// counters say what TCP sent again and what the backend held.
void BackendUnderUnfinishedBodies(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "unfinishedbodies");
            LocalBackend backend(journey);
            const Process& server = backend.Start(kCrowdSignUps);
            const std::string url = Format("http://127.0.0.1:{0}/", backend.Port());
            const std::vector<std::unique_ptr<ChannelGuest>> players = SignedInGuests(url, "other", kOthers + 1, 60s);
            const auto sessions = SessionsOf(players);
            const std::vector others(sessions.begin(), sessions.begin() + kOthers);
            const auto& [newcomerId, newcomerToken] = sessions.back();

            const std::vector<std::pair<std::string, std::string>> table = {
                {"Ingame/GetAllSkillDataArray", Envelope::SealRequest(Json::Object())}};
            CommandConnection probe(backend.Port());
            state.counters["skill table kB"] =
                static_cast<double>(probe.Post(table[0].first, table[0].second).value_or("").size()) / 1024;

            const int64_t retransmitted = TcpCounter("/proc/net/snmp", "Tcp:", "RetransSegs");
            const int64_t dropped = TcpCounter("/proc/net/netstat", "TcpExt:", "ListenDrops");
            int residentMost = 0;
            std::vector<double> newConnections;
            std::vector<double> signUps;
            const auto kept = OthersWhile(
                backend.Port(), others,
                [&](const std::atomic<bool>& isOver) {
                    const UnfinishedRequests bodies(backend.Port(), UnfinishedRequests::Kind::Body, kUnfinishedBodies,
                                                    size_t{1} << 20, kReopenEvery);
                    std::jthread readers([&] { Flood(backend.Port(), kTableReaders, table, isOver); });
                    Newcomers newcomers(backend.Port(), newcomerId, newcomerToken, kNewcomerEvery);
                    while (!isOver) {
                        residentMost = std::max(residentMost, StatusKilobytes(server.Id(), "VmRSS:"));
                        std::this_thread::sleep_for(100ms);
                    }
                    newcomers.Stop();
                    newConnections = newcomers.RequestSeconds();
                    signUps = newcomers.SignUpSeconds();
                },
                kUnfinishedTime);
            Record(state, kUnfinishedOthersName, NinetyNinth(kept) * 1000, "ms", Target::AtMost(kMostSeconds * 1000));
            Record(state, kUnfinishedNewName, NinetyNinth(newConnections) * 1000, "ms",
                   Target::AtMost(kMostSeconds * 1000));
            Record(state, kUnfinishedSignUpName, NinetyNinth(signUps) * 1000, "ms",
                   Target::AtMost(kMostSeconds * 1000));
            state.counters["segments sent again"] =
                static_cast<double>(TcpCounter("/proc/net/snmp", "Tcp:", "RetransSegs") - retransmitted);
            state.counters["listen drops"] =
                static_cast<double>(TcpCounter("/proc/net/netstat", "TcpExt:", "ListenDrops") - dropped);
            state.counters["backend MB most"] = residentMost / 1024.0;
            state.counters["new connections"] = static_cast<double>(newConnections.size());
            state.counters["sign-ups"] = static_cast<double>(signUps.size());
        } catch (const std::exception& failure) {
            RecordMissing(kUnfinishedNewName, "ms", Target::AtMost(kMostSeconds * 1000), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(BackendUnderUnfinishedBodies)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kSeasonAccounts = 100'000;
constexpr int kSeasonSenders = 8;
constexpr auto kSeasonSendEvery = 20ms;
constexpr auto kBeforeTurnover = 1500ms;
/// How long the turnover may take, and how long the players go on asking after it.
constexpr auto kLongestTurnover = 120s;
constexpr auto kAfterTurnover = 1500ms;
constexpr std::string_view kSeasonOthersName =
    "local backend, a season ends for 100,000 accounts: other players' p99 answer, seconds";
constexpr std::string_view kSeasonLobbyName = "local backend: the lobby that ends the season, seconds";
constexpr std::string_view kTurnoverName = "local backend: the season's end for 100,000 accounts, seconds";

/// Seconds from when a request was due, so that one that waited behind a stalled answer counts its wait.
double SecondsSince(std::chrono::steady_clock::time_point due) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - due).count();
}

/// The backend holds 100,000 ranked accounts and the season ends a few seconds after its start. Eight signed-in
/// players each ask for their gems every 20 ms, each answer timed from when its request was due; 1.5 s in, a ninth
/// player enters the lobby, which ends the season for every account, a step at a time, and the eight go on until
/// 1.5 s after the backend says that every account has it. The figure is the 99th percentile of the eight players'
/// answers.
void BackendSeasonTurnover(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "seasonturnover");
            LocalBackend backend(journey);
            backend.Start();
            backend.Kill();
            // Accounts of every rank, as many as the season ends for.
            AddAccounts(journey.Folder() / "backend.sqlite", kSeasonAccounts, "SEASON", "(i * 7919) % 6000");
            const DateTime seasonEnd = Clock::UtcNow().AddSeconds(5);
            const Process& server = backend.Start({"--set", "devserver.season.end=" + seasonEnd.ToText()});
            const std::string url = Format("http://127.0.0.1:{0}/", backend.Port());

            std::vector<std::unique_ptr<ChannelGuest>> players = SignedInGuests(url, "season", kSeasonSenders + 1, 60s);
            while (Clock::UtcNow() < seasonEnd) std::this_thread::sleep_for(10ms);

            std::mutex timesLock;
            std::vector<double> times;
            std::atomic<int64_t> failed = 0;
            std::atomic<bool> isOver = false;
            double lobbySeconds = -1;
            double turnoverSeconds = -1;
            {
                std::vector<std::jthread> senders;
                for (int s = 0; s < kSeasonSenders; ++s) {
                    senders.emplace_back([&, s] {
                        CommandConnection sender(backend.Port());
                        const std::string body = Envelope::SealRequest(Json{
                            {"ID", players[s]->Get(players[s]->id)}, {"token", players[s]->Get(players[s]->token)}});
                        for (auto due = std::chrono::steady_clock::now(); !isOver; due += kSeasonSendEvery) {
                            std::this_thread::sleep_until(due);
                            const auto answer = sender.Post("RequestUserCash", body);
                            const double seconds = SecondsSince(due);
                            if (!answer || !Envelope::Open(*answer)) ++failed;
                            const std::scoped_lock lock(timesLock);
                            times.push_back(seconds);
                        }
                    });
                }
                std::this_thread::sleep_for(kBeforeTurnover);
                ChannelGuest& last = *players.back();
                CommandConnection lobby(backend.Port());
                const auto asked = std::chrono::steady_clock::now();
                const auto answer =
                    lobby.Post("RequestLobbyPackedData",
                               Envelope::SealRequest(Json{{"ID", last.Get(last.id)}, {"token", last.Get(last.token)}}));
                lobbySeconds = SecondsSince(asked);
                const bool isTurnedOver = WaitFor(
                    [&] { return CountLines(server, "every account has the end of season") > 0; }, kLongestTurnover);
                turnoverSeconds = SecondsSince(asked);
                std::this_thread::sleep_for(kAfterTurnover);
                isOver = true;
                if (!answer || !Envelope::Open(*answer)) throw std::runtime_error("the lobby was not answered");
                if (!isTurnedOver) throw std::runtime_error("the season did not end for every account");
            }
            if (times.empty()) throw std::runtime_error("no answers");
            std::ranges::sort(times);
            const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
            Record(state, kSeasonOthersName, p99, "s", Target::AtMost(0.5));
            Record(state, kSeasonLobbyName, lobbySeconds, "s", Target::None());
            Record(state, kTurnoverName, turnoverSeconds, "s", Target::None());
            state.counters["failed"] = static_cast<double>(failed);
            state.counters["answers"] = static_cast<double>(times.size());
            players.clear();
        } catch (const std::exception& failure) {
            RecordMissing(kSeasonOthersName, "s", Target::AtMost(0.5), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(BackendSeasonTurnover)->Iterations(1)->Unit(benchmark::kSecond);

constexpr std::string_view kStartCheckName =
    "local backend, a store of 100,000 accounts: its check at the start, seconds";

/// A store of 100,000 accounts, opened as a start of the backend opens it, whose check of every page and index comes
/// before anything is written; and the same opening without the check, for what the check alone costs.
void BackendStartOnManyAccounts(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Journey journey(1, "startcheck");
            LocalBackend backend(journey);
            backend.Start();
            backend.Kill();
            const std::filesystem::path store = journey.Folder() / "backend.sqlite";
            AddAccounts(store, kSeasonAccounts, "START", "(i * 7919) % 6000");
            const auto secondsOf = [&](const std::filesystem::path& witness) {
                const auto start = std::chrono::steady_clock::now();
                const devserver::Database database(store, witness);
                return SecondsSince(start);
            };
            const double checked = secondsOf(devserver::Secrets::KeyFileOf(store));
            const double unchecked = secondsOf({});
            Record(state, kStartCheckName, checked, "s", Target::AtMost(1));
            state.counters["unchecked"] = unchecked;
        } catch (const std::exception& failure) {
            RecordMissing(kStartCheckName, "s", Target::AtMost(1), failure.what());
            state.SkipWithError(failure.what());
        }
    }
}
BENCHMARK(BackendStartOnManyAccounts)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace duelgate::test
