#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/LogInFailures.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {

struct Ban {
    std::string id;
    DateTime start;
    DateTime end;
};

/// What the settings "devserver.*" choose.
/// How far the clock may go back before an account's clock is taken as one put right after running ahead.
inline constexpr int64_t kClockResumeSeconds = 3 * 24 * 3600;

struct BackendSettings {
    /// Throws `DataError` for a value that is wrong.
    static BackendSettings FromSettings();

    /// Whether the backend is closed at that moment.
    bool IsClosed(DateTime now) const;
    std::optional<Ban> BanOf(std::string_view id, DateTime now) const;
    bool IsWhite(std::string_view id) const;
    /// A peer on this machine, or at an address of the setting.
    bool IsMatchServerAddress(std::string_view peerAddress) const;
    /// A peer on this machine's own loopback addresses.
    static bool IsThisMachine(std::string_view peerAddress);
    DateTime SeasonEnd(DateTime now) const;

    std::filesystem::path database;
    std::filesystem::path tables;
    std::filesystem::path bundles;
    bool developerCommands = false;
    std::string liveVersion = "1.0";
    bool maintenanceOn = false;
    std::optional<DateTime> maintenanceStart;
    std::optional<DateTime> maintenanceEnd;
    std::string maintenanceTitle;
    std::string maintenanceBody;
    std::vector<std::string> whiteList;
    std::vector<Ban> bans;

    /// Events that wait on a connection for its log-in: at most so many, of so many bytes in all.
    int heldEvents = 64;
    size_t heldBytes = 16 * 1024;
    /// Chat between friends: at most `lines` lines of a sender within `seconds`, and the newest `keptLines` lines of a
    /// conversation kept and given back.
    struct Chat {
        int lines = 60;
        int seconds = 60;
        int keptLines = 500;
    } chat;
    /// The answers to purchases and openings that came with a request id, kept for each account so that a retry gets
    /// the first answer: for `seconds`, and at most the newest `perAccount`.
    struct RequestAnswers {
        int seconds = 86400;
        int perAccount = 200;
    } requestAnswers;
    std::vector<std::string> unavailableCards;
    std::vector<std::string> matchServerAddresses;
    /// The match servers that may run at once.
    int matchServers = 64;
    /// Seconds from a match server's start within which its ready call must come.
    int matchServerReadySeconds = 60;
    /// The matches that may be placed or run at once for the players of one connection, and of one address.
    int matchServersPerConnection = 2;
    int matchServersPerAddress = 48;
    /// The accounts that sign-ups on one connection may make.
    int signUpsPerConnection = 3;
    /// The accounts that sign-ups from one address, and from all of them together, may make within `seconds`.
    struct SignUps {
        int perAddress = 100;
        int total = 1000;
        int seconds = 3600;
    } signUps;
    /// The longest id of a password account, in letters.
    int passwordIdLetters = 32;
    /// The most that a player's stored matched session holds, in bytes of its texts.
    int matchingInfoBytes = 1024;
    FailureLimits passwordFailures;
    /// Wrong transfer codes, counted as wrong passwords are, and bounded in total over an hour.
    FailureLimits transferCodeFailures{.total = 10, .totalSeconds = 3600};
    /// The longest matchmaking ticket id that a player may use.
    size_t ticketIdBytes = 64;
    /// What a match server registers its domain with; empty refuses every registration.
    std::string matchServerGuid;
    int seasonNumber = 1;
    int64_t clockResumeSeconds = kClockResumeSeconds;
    std::optional<DateTime> seasonEnd;
    /// The gems of an account's first link to a social account.
    int socialLinkRewardCash = 50;
    /// How long a transfer code may be used, once.
    int transferCodeSeconds = 120;

    /// What connections may hold of the backend, far beyond what a player's game does.
    struct Connections {
        /// Open at once, HTTP and channel together; the descriptors may lower it.
        int most = 2000;
        /// For a whole request, from a connection's opening and after each answer.
        int requestSeconds = 10;
        /// For the peer to take an answer.
        int answerSeconds = 20;
        /// For a channel's log-in, or a match server's sign-in.
        int logInSeconds = 120;
        /// What a channel may leave unread.
        int unsentBytes = 1 << 20;
        /// The largest request body or channel message of a connection, and what all requests and messages that are
        /// still arriving may hold together.
        int requestBytes = 1 << 20;
        int arrivingBytes = 64 << 20;
        /// What all HTTP answers that their peers have not taken may hold together, and the slowest reading of a
        /// connection whose answer holds more than its share of it.
        int answersBytes = 64 << 20;
        int slowestReadBytesPerSecond = 4096;
    } connections;
    /// The lines that a peer's requests and events cause: each at most `lineBytes` long, at most `peerLines` for one
    /// connection within `peerSeconds`, at most `peersBytes` of all peers' lines within it, and `peersBytesADay` of
    /// them in a day.
    struct LogLimits {
        int lineBytes = 2000;
        int peerLines = 200;
        int peerSeconds = 60;
        int peersBytes = 8 << 20;
        int peersBytesADay = 1 << 30;
    } log;
    /// Sign-ups with a password, each of which is hashed: so many for one connection, and so many in all at once.
    struct PasswordSignUps {
        int perConnection = 3;
        int atOnce = 8;
    } passwordSignUps;
    /// The ids of one request for players' main cards.
    int mainCardIds = 50;
    /// The friend requests that a player may have sent, and have received, that wait for an answer.
    struct FriendRequests {
        int sent = 100;
        int received = 100;
    } friendRequests;
    /// The requests that one connection, and one account over all its connections, may send: `burst` at once, and
    /// `perSecond` from then on.
    struct RequestRate {
        int burst = 200;
        int perSecond = 100;
    } connectionRequests, accountRequests;
};

/// The default database: beside the profiles' folder.
std::filesystem::path DefaultDatabaseFile();

}  // namespace duelgate::devserver
