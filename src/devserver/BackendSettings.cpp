/*
 * Turns the settings' text into one BackendSettings value and answers the questions that depend on
 * it: closed or open, banned, listed, which peers count as match servers, when the season ends.
 * FromSettings starts from the struct's own defaults and overwrites them key by key through small
 * readers, which give each number its range and each date or path its form. The registration of
 * the setting keys carries a check that runs the same FromSettings, so a key read there comes
 * under that check too. The questions at the end change nothing and take the time from their
 * caller, so one answer can use a single moment throughout.
 */
#include "devserver/BackendSettings.h"

#include <algorithm>
#include <limits>

#include "platform/storage/DataNode.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"
#include "platform/storage/Settings.h"

namespace duelgate::devserver {
namespace {

/// A year: a clock put back further than that was not the one that the accounts lived by.
constexpr int kLongestClockResumeSeconds = 366 * 24 * 3600;

// A missing key and an empty text both mean no date, so a key may stay written without a value.
// Text that is there but is no date is reported against its node instead of passing for unset.
std::optional<DateTime> OptionalDate(std::string_view key) {
    const DataNode* node = Settings::Find(key);
    if (!node || node->AsText().empty()) return std::nullopt;
    const auto date = DateTime::TryParse(node->AsText());
    if (!date) node->Expected("a date such as 2026-12-24T09:00:00Z");
    return date;
}

DateTime RequiredDate(const DataNode& node) {
    const auto date = DateTime::TryParse(node.AsText());
    // The report must not return: the next line reads the date without looking again whether there
    // is one.
    if (!date) node.Expected("a date such as 2026-12-24T09:00:00Z");
    return *date;
}

std::vector<std::string> Texts(std::string_view key) {
    std::vector<std::string> texts;
    // A missing key gives an empty list. Order and duplicates are kept as written.
    if (const DataNode* list = Settings::Find(key)) {
        for (const DataNode& item : list->Items()) texts.push_back(item.AsText());
    }
    return texts;
}

/// A whole number above 0.
int Positive(std::string_view key, int fallback) {
    // The fallback must itself be above 0. Then a value below 1 can only come from a written key,
    // and the node that the report goes through exists.
    const int value = Settings::GetInt(key, fallback);
    if (value < 1) Settings::Find(key)->Expected("a whole number above 0");
    return value;
}

/// A limit: a whole number above 0, and at most `most`.
int Limit(std::string_view key, int fallback, int most = std::numeric_limits<int>::max()) {
    // The lower bound of 1 means that a limit cannot be switched off with 0. Without `most`, only
    // the range of int bounds it from above.
    return Settings::GetInt(key, fallback, 1, most);
}

/// The friend list's answer holds each request that it lists: beyond some thousands it is megabytes.
constexpr int kMostHeldFriendRequests = 1000;

void ReadConnectionLimits(BackendSettings& settings) {
    constexpr int kDay = 24 * 60 * 60;
    BackendSettings::Connections& connections = settings.connections;
    // The braces are read in full before the assignment, so each fallback is still the value that
    // the struct had before. A field added to the struct but not named here would go back to its
    // initializer, whatever the settings say. Times are held to a day, 86,400 seconds; counts and
    // bytes have no such cap.
    connections = {.most = Limit("devserver.connections.most", connections.most),
                   .requestSeconds = Limit("devserver.connections.requestSeconds", connections.requestSeconds, kDay),
                   .answerSeconds = Limit("devserver.connections.answerSeconds", connections.answerSeconds, kDay),
                   .logInSeconds = Limit("devserver.connections.logInSeconds", connections.logInSeconds, kDay),
                   .unsentBytes = Limit("devserver.connections.unsentBytes", connections.unsentBytes),
                   .requestBytes = Limit("devserver.connections.requestBytes", connections.requestBytes),
                   .arrivingBytes = Limit("devserver.connections.arrivingBytes", connections.arrivingBytes),
                   .answersBytes = Limit("devserver.connections.answersBytes", connections.answersBytes),
                   .slowestReadBytesPerSecond =
                       Limit("devserver.connections.slowestReadBytesPerSecond", connections.slowestReadBytesPerSecond)};
    settings.log = {.lineBytes = Limit("devserver.log.lineBytes", settings.log.lineBytes),
                    .peerLines = Limit("devserver.log.peerLines", settings.log.peerLines),
                    .peerSeconds = Limit("devserver.log.peerSeconds", settings.log.peerSeconds, kDay),
                    .peersBytes = Limit("devserver.log.peersBytes", settings.log.peersBytes),
                    .peersBytesADay = Limit("devserver.log.peersBytesADay", settings.log.peersBytesADay)};
    settings.passwordSignUps = {
        .perConnection = Limit("devserver.passwordSignUps.perConnection", settings.passwordSignUps.perConnection),
        .atOnce = Limit("devserver.passwordSignUps.atOnce", settings.passwordSignUps.atOnce)};
    settings.mainCardIds = Limit("devserver.listLimits.mainCardIds", settings.mainCardIds);
    settings.friendRequests = {
        .sent = Limit("devserver.friendRequests.sent", settings.friendRequests.sent, kMostHeldFriendRequests),
        .received =
            Limit("devserver.friendRequests.received", settings.friendRequests.received, kMostHeldFriendRequests)};
    // Reads a burst and a rate per second from one group of keys: "devserver.requestRate.account"
    // leads to "devserver.requestRate.account.burst" and
    // "devserver.requestRate.account.perSecond".
    const auto rate = [](std::string_view group, BackendSettings::RequestRate fallback) {
        const auto key = [&](std::string_view name) { return std::string(group) + "." + std::string(name); };
        return BackendSettings::RequestRate{.burst = Limit(key("burst"), fallback.burst),
                                            .perSecond = Limit(key("perSecond"), fallback.perSecond)};
    };
    settings.connectionRequests = rate("devserver.requestRate.connection", settings.connectionRequests);
    settings.accountRequests = rate("devserver.requestRate.account", settings.accountRequests);
    // The window may be longer than the other times here: up to seven days, 604,800 seconds.
    settings.signUps = {.perAddress = Limit("devserver.signUps.perAddress", settings.signUps.perAddress),
                        .total = Limit("devserver.signUps.total", settings.signUps.total),
                        .seconds = Limit("devserver.signUps.seconds", settings.signUps.seconds, 7 * kDay)};
}

FailureLimits FailureLimitsOf(std::string_view group) {
    // The fallbacks are those of a plain FailureLimits, not those that BackendSettings may give
    // its own members. Fields that are not read below, such as the totals, come back with their
    // plain defaults as well, so a caller that wants others must set them afterwards.
    const FailureLimits fallback;
    const auto key = [&](std::string_view name) { return std::string(group) + "." + std::string(name); };
    return {.free = Limit(key("free"), fallback.free),
            .firstWaitSeconds = Limit(key("firstWaitSeconds"), fallback.firstWaitSeconds),
            .refuseAfter = Limit(key("refuseAfter"), fallback.refuseAfter),
            .refuseSeconds = Limit(key("refuseSeconds"), fallback.refuseSeconds)};
}

std::filesystem::path FromInstall(std::string_view key) {
    const std::filesystem::path path = Settings::GetText(key);
    // A relative path is taken from the install folder and not from the working directory, so it
    // does not matter where the process was started.
    return path.is_absolute() ? path : InstallFolder() / path;
}

/// An IPv4 peer of a socket that also takes IPv6 comes as "::ffff:" and its address.
std::string_view Unmapped(std::string_view address) {
    constexpr std::string_view kMapped = "::ffff:";
    return address.starts_with(kMapped) ? address.substr(kMapped.size()) : address;
}

bool IsLoopback(std::string_view address) {
    return address.starts_with("127.") || address == "::1";
}

/// Far above the gems of any reward.
constexpr int kMostRewardCash = 100'000;
/// A server that takes an hour to start is one that will not.
constexpr int kLongestReadySeconds = 60 * 60;

/// A code that stays good for a week is one that anybody who once saw it can use.
constexpr int kLongestTransferCodeSeconds = 7 * 24 * 60 * 60;

/// The backend reads every setting of its own at its start; of the others only where it listens, what a match server
/// registers with and the payload's cipher.
const SettingKeys kKeys({"devserver"},
                        {"backend.host", "backend.port", "backend.matchServerGuid", "ciphers.payloadKey",
                         "ciphers.payloadIv"},
                        [] {
                            // The port is not kept in BackendSettings, so FromSettings does not
                            // read it; this call puts its range to it.
                            Settings::GetInt("backend.port", 1, 1, 65'535);
                            // The result is dropped: the call is made for the checks that reading
                            // brings with it.
                            BackendSettings::FromSettings();
                        });

}  // namespace

std::filesystem::path DefaultDatabaseFile() {
    // Beside the profiles' folder, not inside it.
    return Profile::ProfilesFolder().parent_path() / "devserver" / "backend.sqlite";
}

BackendSettings BackendSettings::FromSettings() {
    BackendSettings settings;
    const std::string database = Settings::GetText("devserver.database", "");
    // An empty text counts as unset. It must not reach FromInstall, which would make it the
    // install folder itself.
    settings.database = database.empty() ? DefaultDatabaseFile() : FromInstall("devserver.database");
    settings.tables = FromInstall("devserver.tables");
    settings.bundles = FromInstall("devserver.bundles");
    settings.developerCommands = Settings::GetBool("devserver.developerCommands", false);
    settings.liveVersion = Settings::GetText("devserver.liveVersion", "1.0");
    settings.maintenanceOn = Settings::GetBool("devserver.maintenance.on", false);
    settings.maintenanceStart = OptionalDate("devserver.maintenance.start");
    settings.maintenanceEnd = OptionalDate("devserver.maintenance.end");
    settings.maintenanceTitle = Settings::GetText("devserver.maintenance.title", "");
    settings.maintenanceBody = Settings::GetText("devserver.maintenance.body", "");
    settings.whiteList = Texts("devserver.whiteList");
    if (const DataNode* bans = Settings::Find("devserver.bans")) {
        for (const DataNode& ban : bans->Items()) {
            ban.AllowOnly({"id", "start", "end"});
            settings.bans.push_back(
                {ban.At("id").AsText(), RequiredDate(ban.At("start")), RequiredDate(ban.At("end"))});
        }
    }
    settings.heldEvents = Positive("devserver.channel.heldEvents", settings.heldEvents);
    // Read as an int and widened afterwards, so the default must fit an int too.
    settings.heldBytes =
        static_cast<size_t>(Positive("devserver.channel.heldBytes", static_cast<int>(settings.heldBytes)));
    settings.chat = {.lines = Positive("devserver.chat.lines", settings.chat.lines),
                     .seconds = Positive("devserver.chat.seconds", settings.chat.seconds),
                     .keptLines = Positive("devserver.chat.keptLines", settings.chat.keptLines)};
    settings.requestAnswers = {
        .seconds = Settings::GetInt("devserver.requestAnswers.seconds", settings.requestAnswers.seconds, 1, 86400 * 30),
        .perAccount =
            Settings::GetInt("devserver.requestAnswers.perAccount", settings.requestAnswers.perAccount, 1, 100000)};
    settings.unavailableCards = Texts("devserver.unavailableCards");
    settings.matchServerAddresses = Texts("devserver.matchServerAddresses");
    settings.matchServerGuid = Settings::GetText("backend.matchServerGuid", "");
    // The fallback stands here and not in the struct: another initializer for the member would
    // change nothing in what FromSettings returns. The same holds for the other reads with a
    // literal fallback.
    settings.matchServers = Positive("devserver.matchLimits.servers", 64);
    settings.matchServerReadySeconds =
        Limit("devserver.matchLimits.readySeconds", settings.matchServerReadySeconds, kLongestReadySeconds);
    settings.matchServersPerConnection =
        Limit("devserver.matchLimits.serversPerConnection", settings.matchServersPerConnection);
    settings.matchServersPerAddress = Limit("devserver.matchLimits.serversPerAddress", settings.matchServersPerAddress);
    settings.signUpsPerConnection = Limit("devserver.channel.signUps", settings.signUpsPerConnection);
    settings.passwordIdLetters = Limit("devserver.passwordIdLetters", settings.passwordIdLetters);
    settings.matchingInfoBytes = Limit("devserver.matchLimits.matchingInfoBytes", settings.matchingInfoBytes);
    settings.passwordFailures = FailureLimitsOf("devserver.passwordFailures");
    settings.transferCodeFailures = FailureLimitsOf("devserver.transferCodeFailures");
    // The call just above replaced the whole member, its totals included. A fresh BackendSettings
    // brings back the totals meant for transfer codes, to serve as fallbacks for the two keys
    // below.
    const FailureLimits codeFallback = BackendSettings().transferCodeFailures;
    settings.transferCodeFailures.total = Limit("devserver.transferCodeFailures.total", codeFallback.total);
    settings.transferCodeFailures.totalSeconds =
        Limit("devserver.transferCodeFailures.totalSeconds", codeFallback.totalSeconds);
    settings.ticketIdBytes = static_cast<size_t>(Positive("devserver.matchLimits.ticketIdBytes", 64));
    settings.seasonNumber = Settings::GetInt("devserver.season.number", 1, 1, std::numeric_limits<int>::max());
    settings.seasonEnd = OptionalDate("devserver.season.end");
    // From one hour up to 366 days, which is 31,622,400 seconds.
    settings.clockResumeSeconds = Settings::GetInt(
        "devserver.clockResumeSeconds", static_cast<int>(kClockResumeSeconds), 3600, kLongestClockResumeSeconds);
    settings.socialLinkRewardCash = Settings::GetInt("devserver.socialLinkRewardCash", 50, 0, kMostRewardCash);
    settings.transferCodeSeconds =
        Settings::GetInt("devserver.transferCodeSeconds", 120, 1, kLongestTransferCodeSeconds);
    ReadConnectionLimits(settings);
    return settings;
}

bool BackendSettings::IsClosed(DateTime now) const {
    if (maintenanceOn) return true;
    // Both dates are needed; with one alone there is no window. The start belongs to it and the
    // end does not: from 09:00 to 10:00, the backend is closed at 09:00 and open again at 10:00.
    return maintenanceStart && maintenanceEnd && *maintenanceStart <= now && now < *maintenanceEnd;
}

std::optional<Ban> BackendSettings::BanOf(std::string_view id, DateTime now) const {
    // Of several bans in force for one id, the first in the settings' order is returned, not the
    // one that ends last. A ban whose end is not after its start never applies.
    for (const Ban& ban : bans) {
        if (ban.id == id && ban.start <= now && now < ban.end) return ban;
    }
    return std::nullopt;
}

bool BackendSettings::IsWhite(std::string_view id) const {
    return std::ranges::find(whiteList, id) != whiteList.end();
}

bool BackendSettings::IsThisMachine(std::string_view peerAddress) {
    return IsLoopback(Unmapped(peerAddress));
}

bool BackendSettings::IsMatchServerAddress(std::string_view peerAddress) const {
    const std::string_view peer = Unmapped(peerAddress);
    return IsLoopback(peer) || std::ranges::find(matchServerAddresses, peer) != matchServerAddresses.end();
}

DateTime BackendSettings::SeasonEnd(DateTime now) const {
    // A set date is returned even when it has passed. Without one the end follows `now`, so the
    // same question asked a month later gets a later date.
    if (seasonEnd) return *seasonEnd;
    // The first day of the next month; the calendar's last month has none.
    const int year = now.Year();
    const int month = now.Month();
    // 2026-05-10 gives 2026-06-01. December goes on to the next line, where 2026-12-24 gives
    // 2027-01-01.
    if (month < 12) return {year, month + 1, 1};
    return year < DateTime::Max().Year() ? DateTime(year + 1, 1, 1) : DateTime::Max();
}

}  // namespace duelgate::devserver
