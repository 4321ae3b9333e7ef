/*
 * Keeps the social state of the players in SQLite: friendships, requests, conversations, read
 * marks, last-seen times and invite codes, while who is online lives only in memory. Dates are
 * stored as `ToText` gives them and are compared and sorted as text, so that text must sort in the
 * order of time. Reply lists are built from one joined query, sealed, and kept until a store write
 * or a presence change moves the basis that `CurrentBasis` reads. A chat line goes through
 * `AddEntry`, which settles its time, stores it and trims the conversation, and comes back later
 * through `EntriesSince` and `EntryRecord`.
 */
#include "devserver/Friends.h"

#include <algorithm>
#include <utility>

#include "devserver/Commands.h"
#include "devserver/Secrets.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

// Makes an owned string of a view, as the parameter lists of the queries and the `online[...]`
// lookup need.
std::string Text(std::string_view text) {
    return std::string(text);
}

/// The answers kept at once; past them, or past their bytes, the kept ones are let go. Lists are some tens of kB at
/// most, the lines of a player's conversations a few MB; one alone larger than the bytes is not kept.
constexpr size_t kKeptAnswers = 256;
constexpr size_t kKeptBytes = size_t{64} << 20;

}  // namespace

Friends::Friends(Database& database, Accounts& accounts, int keptLines, RequestLimits requestLimits)
    : database(database), accounts(accounts), keptLines(keptLines), requestLimits(requestLimits) {
    // Runs at each construction; with IF NOT EXISTS an existing store keeps its rows, but a column
    // changed here does not reach a table that is already there. A friendship takes two rows, one
    // for each side, so that each has its own bookmark. A request is one row with a direction, and
    // a read mark belongs to one reader of the pair.
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS friendships (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                friend_id TEXT NOT NULL REFERENCES accounts (id),
                                                bookmarked INTEGER NOT NULL, since TEXT NOT NULL,
                                                PRIMARY KEY (account_id, friend_id));
        CREATE TABLE IF NOT EXISTS friend_requests (from_id TEXT NOT NULL REFERENCES accounts (id),
                                                    to_id TEXT NOT NULL REFERENCES accounts (id), sent TEXT NOT NULL,
                                                    PRIMARY KEY (from_id, to_id));
        CREATE INDEX IF NOT EXISTS friend_requests_by_receiver ON friend_requests (to_id, sent);
        CREATE TABLE IF NOT EXISTS chat_entries (guid TEXT PRIMARY KEY, sender_id TEXT NOT NULL,
                                                 recver_id TEXT NOT NULL, kind INTEGER NOT NULL, message TEXT NOT NULL,
                                                 sent TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS chat_entries_by_pair ON chat_entries (sender_id, recver_id, sent);
        CREATE INDEX IF NOT EXISTS chat_entries_by_sender ON chat_entries (sender_id, sent);
        CREATE TABLE IF NOT EXISTS chat_reads (account_id TEXT NOT NULL, friend_id TEXT NOT NULL, date TEXT NOT NULL,
                                               PRIMARY KEY (account_id, friend_id));
        CREATE TABLE IF NOT EXISTS last_seen (account_id TEXT PRIMARY KEY, date TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS invite_codes (code TEXT PRIMARY KEY, account_id TEXT NOT NULL, expires TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS invite_codes_by_account ON invite_codes (account_id);
    )");
}

// Looks for the row of `a` alone: `Befriend` writes both directions and `Unfriend` deletes both,
// so one of them answers for the pair.
bool Friends::AreFriends(std::string_view a, std::string_view b) {
    return database.QueryOne("SELECT 1 FROM friendships WHERE account_id = ? AND friend_id = ?", {Text(a), Text(b)})
        .has_value();
}

// Requests have a direction: one from `to` to `from` is not found here.
bool Friends::HasRequest(std::string_view from, std::string_view to) {
    return database.QueryOne("SELECT 1 FROM friend_requests WHERE from_id = ? AND to_id = ?", {Text(from), Text(to)})
        .has_value();
}

// COUNT gives a row even when nothing matches, so the result is read without a check, here and in
// the two counts below.
int Friends::FriendCount(std::string_view id) {
    return static_cast<int>(
        database.QueryOne("SELECT COUNT(*) FROM friendships WHERE account_id = ?", {Text(id)})->Int(0));
}

int Friends::SentRequestCount(std::string_view id) {
    return static_cast<int>(
        database.QueryOne("SELECT COUNT(*) FROM friend_requests WHERE from_id = ?", {Text(id)})->Int(0));
}

int Friends::ReceivedRequestCount(std::string_view id) {
    return static_cast<int>(
        database.QueryOne("SELECT COUNT(*) FROM friend_requests WHERE to_id = ?", {Text(id)})->Int(0));
}

// A repeated request replaces the row of the pair: it still counts once, but takes the new time
// and so moves to the end of the lists, which are sorted by `sent`.
void Friends::AddRequest(std::string_view from, std::string_view to, DateTime now) {
    database.Run("INSERT OR REPLACE INTO friend_requests (from_id, to_id, sent) VALUES (?, ?, ?)",
                 {Text(from), Text(to), now.ToText()});
}

bool Friends::RemoveRequest(std::string_view from, std::string_view to) {
    return database.Run("DELETE FROM friend_requests WHERE from_id = ? AND to_id = ?", {Text(from), Text(to)}) > 0;
}

// Two players may have asked each other, so the requests of both directions go; one left behind
// would still show as pending between friends. OR IGNORE leaves a friendship that exists as it is,
// with its bookmark and its `since`.
void Friends::Befriend(std::string_view a, std::string_view b, DateTime now) {
    RemoveRequest(a, b);
    RemoveRequest(b, a);
    for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
        database.Run("INSERT OR IGNORE INTO friendships (account_id, friend_id, bookmarked, since) VALUES (?, ?, 0, ?)",
                     {Text(one), Text(other), now.ToText()});
    }
}

// One statement deletes both directions, and the bookmarks of both sides with them. The
// conversation and its read marks stay in their own tables, though `EntriesSince` no longer
// returns it, as it goes through the current friends.
bool Friends::Unfriend(std::string_view a, std::string_view b) {
    const int removed = database.Run(
        "DELETE FROM friendships WHERE (account_id = ? AND friend_id = ?) OR (account_id = ? AND "
        "friend_id = ?)",
        {Text(a), Text(b), Text(b), Text(a)});
    return removed > 0;
}

// The last condition makes the update match only a row whose flag differs, so false means either
// that there is no such friendship or that the flag already had this value.
bool Friends::SetBookmark(std::string_view id, std::string_view friendId, bool isBookmarked) {
    return database.Run(
               "UPDATE friendships SET bookmarked = ? WHERE account_id = ? AND friend_id = ? AND bookmarked <> ?",
               {int64_t{isBookmarked}, Text(id), Text(friendId), int64_t{isBookmarked}}) > 0;
}

bool Friends::IsBookmarked(std::string_view id, std::string_view friendId) {
    const auto row = database.QueryOne("SELECT bookmarked FROM friendships WHERE account_id = ? AND friend_id = ?",
                                       {Text(id), Text(friendId)});
    // Without a friendship there is no row, which counts as not bookmarked.
    return row && row->Int(0) != 0;
}

// Looks up the bookmark and the last-seen time with a query each, which suits a single friend;
// `FriendLists` joins them for whole lists instead.
Json Friends::FriendRecord(std::string_view viewer, const Account& other) {
    const auto seen = database.QueryOne("SELECT date FROM last_seen WHERE account_id = ?", {other.id});
    return Record(other.id, other.nickname, other.mainCardNo, other.rankScore, IsBookmarked(viewer, other.id),
                  seen ? seen->Text(0) : std::string());
}

// Both ways of making a friend's record end here, so a field added here shows in single records
// and lists alike. The connection comes from memory, not from the store, and a last-seen text that
// is missing or does not parse becomes a default `DateTime`.
Json Friends::Record(const std::string& id, const std::string& nickname, const std::string& mainCard, int rankScore,
                     bool isBookmarked, std::string_view lastSeen) const {
    return {{"id", id},
            {"nickname", nickname},
            {"mainCard", mainCard},
            {"rankScore", rankScore},
            {"rankRating", 0},
            {"isBookmarked", isBookmarked},
            {"isConnected", IsOnline(id)},
            {"lastConnectDate", DateTime::TryParse(lastSeen).value_or(DateTime())},
            {"battleRecord_win", 0},
            {"battleRecord_lose", 0},
            {"battleRecord_draw", 0}};
}

Json Friends::FriendLists(std::string_view id) {
    // Each list in one query. A store may hold more than the limits let in now, from before them: the lists show what
    // a player may hold.
    const auto listOf = [&](std::string_view others, int most) {
        // `others` must yield `other`, `ordering` and `position` and use ?1 for the player; LIMIT
        // ?2 is put after its own ORDER BY, so the limit keeps the oldest rows. The outer query
        // sorts again, since a join need not keep the order of its subquery, and rowid settles
        // equal times. Someone who has only a pending request has no friendship row, hence the
        // IFNULL to 0.
        Json list = Json::Array();
        const auto rows = database.Query(
            Format("SELECT a.id, a.nickname, a.main_card_no, a.rank_score, IFNULL(b.bookmarked, 0), s.date "
                   "FROM ({0} LIMIT ?2) o JOIN accounts a ON a.id = o.other "
                   "LEFT JOIN friendships b ON b.account_id = ?1 AND b.friend_id = a.id "
                   "LEFT JOIN last_seen s ON s.account_id = a.id ORDER BY o.ordering, o.position",
                   others),
            {Text(id), int64_t{most}});
        for (const SqlRow& row : rows) {
            list.Add(Record(row.Text(0), row.Text(1), row.Text(2), static_cast<int>(row.Int(3)), row.Int(4) != 0,
                            row.IsNull(5) ? std::string() : row.Text(5)));
        }
        return list;
    };
    return {{"friendList", listOf("SELECT friend_id AS other, since AS ordering, rowid AS position FROM friendships "
                                  "WHERE account_id = ?1 ORDER BY since, rowid",
                                  kMaximumFriendCount)},
            {"requestingFriendList",
             listOf("SELECT to_id AS other, sent AS ordering, rowid AS position FROM friend_requests "
                    "WHERE from_id = ?1 ORDER BY sent, rowid",
                    requestLimits.sent)},
            {"requestedFriendList",
             listOf("SELECT from_id AS other, sent AS ordering, rowid AS position FROM friend_requests "
                    "WHERE to_id = ?1 ORDER BY sent, rowid",
                    requestLimits.received)}};
}

Friends::ListsBasis Friends::CurrentBasis() {
    // The version of the file moves with every commit of another connection, the changes with every write of ours.
    const int64_t fileVersion = database.QueryOne("PRAGMA data_version")->Int(0);
    // Presence is not in the database, so neither of its two counters would notice a player coming
    // online; the third number does.
    return {database.Changes(), fileVersion, presenceChanges};
}

std::string Friends::SealedFriendLists(std::string_view id) {
    // The prefix keeps this key apart from those that other callers of `SealedAnswer` put into the
    // same map.
    return SealedAnswer(Format("lists {0}", id), [&] { return FriendLists(id); });
}

// A change in any part of the basis drops all kept answers, whoever they are for, since the basis
// does not tell whom a write touched. The basis is read before `make` runs: a write that lands
// meanwhile makes the next call see a different basis and build the answer anew, where reading it
// afterwards could keep an outdated answer as current.
std::string Friends::SealedAnswer(std::string key, const std::function<Json()>& make) {
    if (const ListsBasis basis = CurrentBasis(); basis != keptBasis) {
        keptAnswers.clear();
        keptBytes = 0;
        keptBasis = basis;
    } else if (const auto kept = keptAnswers.find(key); kept != keptAnswers.end()) {
        return kept->second;
    }
    std::string sealed = Reply::Document(make()).body;
    // Returned before the eviction below, so an answer too large to keep does not push out the
    // others.
    if (sealed.size() > kKeptBytes) return sealed;
    // Makes room by dropping everything rather than choosing one. With 60 MB kept, a new answer of
    // 5 MB would pass the limit of 64, so the map is emptied and then holds those 5 MB alone.
    // `keptBytes` must be reset along with the map, and counts the answers without their keys.
    if (keptAnswers.size() >= kKeptAnswers || keptBytes + sealed.size() > kKeptBytes) {
        keptAnswers.clear();
        keptBytes = 0;
    }
    keptBytes += sealed.size();
    keptAnswers.emplace(std::move(key), sealed);
    return sealed;
}

void Friends::SetOnline(std::string_view id, bool isOnline, DateTime now) {
    MarkOnline(id, isOnline);
    Seen(id, now);
}

void Friends::MarkOnline(std::string_view id, bool isOnline) {
    // A player not yet in the map is entered as offline first, so marking an unknown player
    // offline counts no change. Online, online, offline counts two: only a real change may drop
    // the kept answers.
    if (std::exchange(online[Text(id)], isOnline) != isOnline) ++presenceChanges;
}

void Friends::Seen(std::string_view id, DateTime now) {
    database.Run("INSERT OR REPLACE INTO last_seen (account_id, date) VALUES (?, ?)", {Text(id), now.ToText()});
}

// A player never marked since the start has no entry and counts as offline.
bool Friends::IsOnline(std::string_view id) const {
    const auto found = online.find(id);
    return found != online.end() && found->second;
}

Json Friends::EntryRecord(const Entry& entry, bool isRead) {
    ShownPlayers shown;
    return EntryRecord(entry, isRead, shown);
}

Json Friends::EntryRecord(const Entry& entry, bool isRead, ShownPlayers& shown) {
    // An account that is not found is remembered too, with blank fields, so it is not looked up
    // again for each entry.
    const auto player = [&](const std::string& id) -> const ShownPlayer& {
        auto found = shown.find(id);
        if (found == shown.end()) {
            const auto account = accounts.Find(id);
            found =
                shown.emplace(id, account ? ShownPlayer{account->nickname, account->mainCardNo} : ShownPlayer()).first;
        }
        return found->second;
    };
    // `sender` stays valid while the second lookup may insert, because a `std::map` does not move
    // its elements; a container that does would leave it dangling.
    const ShownPlayer& sender = player(entry.senderId);
    const ShownPlayer& recver = player(entry.recverId);
    return {{"guid", entry.guid},
            {"senderId", entry.senderId},
            {"senderNickname", sender.nickname},
            {"senderMainNo", sender.mainCardNo},
            {"recverId", entry.recverId},
            {"recverNickname", recver.nickname},
            {"dataType", entry.dataType},
            {"msgJson", entry.msgJson},
            {"sendDate", entry.sendDate},
            {"isRead", isRead}};
}

Json Friends::AddEntry(Entry entry) {
    // Each entry of a conversation is sent after the one before it: the client orders a conversation by the send
    // times and asks for what came after the newest one it holds, so two lines of one millisecond would come back
    // out of order, or one of them never.
    const auto newest = database.QueryOne(
        "SELECT MAX(sent) FROM chat_entries "
        "WHERE (sender_id = ? AND recver_id = ?) OR (sender_id = ? AND recver_id = ?)",
        {entry.senderId, entry.recverId, entry.recverId, entry.senderId});
    // The times are compared in their stored form. If the newest entry is at .500 of a second, a
    // new one at .500, or at .200 after the clock went back, is stored at .501, and the next at
    // the same moment at .502.
    if (const auto last = newest ? DateTime::TryParse(newest->Text(0)) : std::nullopt;
        last && entry.sendDate.ToText() <= last->ToText()) {
        entry.sendDate = last->AddMilliseconds(1);
    }
    database.Run(
        "INSERT INTO chat_entries (guid, sender_id, recver_id, kind, message, sent) VALUES (?, ?, ?, ?, ?, ?)",
        {entry.guid, entry.senderId, entry.recverId, int64_t{entry.dataType}, entry.msgJson, entry.sendDate.ToText()});
    // Deletes all but the newest `keptLines` of the pair, both directions counted together: sorted
    // newest first, OFFSET skips those to keep and LIMIT -1 takes all the rest. With 3 kept and 4
    // stored, the oldest one goes.
    database.Run(
        "DELETE FROM chat_entries WHERE guid IN (SELECT guid FROM chat_entries "
        "WHERE (sender_id = ? AND recver_id = ?) OR (sender_id = ? AND recver_id = ?) ORDER BY sent DESC "
        "LIMIT -1 OFFSET ?)",
        {entry.senderId, entry.recverId, entry.recverId, entry.senderId, int64_t{keptLines}});
    // Built from the adjusted entry, so the record carries the time that was stored and not the
    // one that the caller passed in.
    return EntryRecord(entry, false);
}

// Counts stored entries only: lines that `AddEntry` has trimmed away no longer count. An entry at
// exactly `moment` is left out.
int Friends::SentAfter(std::string_view id, DateTime moment) {
    return static_cast<int>(
        database
            .QueryOne("SELECT COUNT(*) FROM chat_entries WHERE sender_id = ? AND sent > ?", {Text(id), moment.ToText()})
            ->Int(0));
}

// Goes through the current friends, so a date that the client names for anyone else has no effect.
std::vector<Friends::Entry> Friends::EntriesSince(std::string_view id,
                                                  const std::map<std::string, DateTime>& clientDates) {
    std::vector<Entry> entries;
    for (const std::string& friendId : FriendIds(id)) {
        const auto since = clientDates.find(friendId);
        // Without a date from the client the bound is empty text, which sorts before every stored
        // time and so lets the whole conversation through.
        const std::string after = since == clientDates.end() ? std::string() : since->second.ToText();
        // The inner query takes the newest lines, the outer one puts them back in order of time.
        // With 2 kept and lines at 1, 2 and 3, the inner gives 3, 2 and the outer 2, 3; an
        // ascending LIMIT alone would give 1, 2 and lose the newest.
        const auto rows = database.Query(
            "SELECT * FROM (SELECT guid, sender_id, recver_id, kind, message, sent FROM chat_entries WHERE ((sender_id "
            "= ? AND recver_id = ?) OR (sender_id = ? AND recver_id = ?)) AND sent > ? ORDER BY sent DESC LIMIT ?) "
            "ORDER BY sent",
            {Text(id), friendId, friendId, Text(id), after, int64_t{keptLines}});
        for (const SqlRow& row : rows) {
            entries.push_back({row.Text(0), row.Text(1), row.Text(2), static_cast<int>(row.Int(3)), row.Text(4),
                               DateTime::TryParse(row.Text(5)).value_or(DateTime())});
        }
    }
    // The entries were collected friend by friend; this merges the conversations into one order of
    // time, and entries of equal time stay in the order in which they were collected.
    std::ranges::stable_sort(entries, {}, &Entry::sendDate);
    return entries;
}

// No value means either that no mark was stored or that the stored text does not parse.
std::optional<DateTime> Friends::LastReadDate(std::string_view id, std::string_view friendId) {
    const auto row = database.QueryOne("SELECT date FROM chat_reads WHERE account_id = ? AND friend_id = ?",
                                       {Text(id), Text(friendId)});
    if (!row) return std::nullopt;
    return DateTime::TryParse(row->Text(0));
}

// Replaces the player's own mark whether the new date is later or earlier; the friend's mark is
// another row.
void Friends::SetLastReadDate(std::string_view id, std::string_view friendId, DateTime date) {
    database.Run("INSERT OR REPLACE INTO chat_reads (account_id, friend_id, date) VALUES (?, ?, ?)",
                 {Text(id), Text(friendId), date.ToText()});
}

// The oldest friendship comes first, and unlike in `FriendLists` no limit applies.
std::vector<std::string> Friends::FriendIds(std::string_view id) {
    std::vector<std::string> ids;
    for (const SqlRow& row :
         database.Query("SELECT friend_id FROM friendships WHERE account_id = ? ORDER BY since", {Text(id)})) {
        ids.push_back(row.Text(0));
    }
    return ids;
}

// Asking again does not extend a code: one made on day 0 is returned unchanged on day 3, and on
// day 8 it is deleted and a new one made.
std::string Friends::InviteCode(std::string_view id, DateTime now) {
    for (const SqlRow& row :
         database.Query("SELECT code, expires FROM invite_codes WHERE account_id = ?", {Text(id)})) {
        const auto expires = DateTime::TryParse(row.Text(1));
        // A code still works at the very moment it expires, as in `InviteCodeOwner`; one whose
        // date does not parse counts as expired.
        if (expires && now <= *expires) return row.Text(0);
    }
    // Only the expired codes are left, which nobody can use any more.
    database.Run("DELETE FROM invite_codes WHERE account_id = ?", {Text(id)});
    // `code` is the primary key of the table, so the insert below fails if the shortened token
    // equals a code that is stored already.
    std::string code = Secrets::NewToken().substr(0, 12);
    database.Run("INSERT INTO invite_codes (code, account_id, expires) VALUES (?, ?, ?)",
                 {code, Text(id), now.AddDays(kInviteCodeDays).ToText()});
    return code;
}

// Gives three different answers: no value for a code that is not in the table, an empty string for
// one that is there but expired or has an unreadable date, and otherwise the owner's id. Callers
// must check for the empty string before using it as an id. An expired code turns into an unknown
// one once `InviteCode` has replaced it.
std::optional<std::string> Friends::InviteCodeOwner(std::string_view code, DateTime now) {
    const auto row = database.QueryOne("SELECT account_id, expires FROM invite_codes WHERE code = ?", {Text(code)});
    if (!row) return std::nullopt;
    const auto expires = DateTime::TryParse(row->Text(1));
    if (!expires || *expires < now) return std::string();
    return row->Text(0);
}

}  // namespace duelgate::devserver
