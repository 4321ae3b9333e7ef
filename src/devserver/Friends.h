#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/Database.h"
#include "platform/text/Json.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {

/// Friendships, friend requests, the conversations between friends, presence and invitation codes, in the database;
/// the pending friend-match invitations in memory. Its callers hold the transaction.
class Friends {
public:
    /// The friend requests that one player may hold unanswered: those it sent, and those it received.
    struct RequestLimits {
        int sent = 100;
        int received = 100;
    };

    /// A conversation keeps its newest `keptLines` entries.
    Friends(Database& database, Accounts& accounts, int keptLines, RequestLimits requestLimits);

    static constexpr int kMaximumFriendCount = 50;
    /// A chat line longer than this, in bytes, is refused.
    static constexpr size_t kMaximumLineBytes = 400;
    /// An invitation code works for so long.
    static constexpr int kInviteCodeDays = 7;
    /// A friend-match invitation is answered within this, and a little more for the answer to travel.
    static constexpr double kInvitationSeconds = 65;
    /// A friendship message and the command whose change it tells of come together: either waits for the other so long.
    static constexpr double kChangeWaitSeconds = 60;

    bool AreFriends(std::string_view a, std::string_view b);
    bool HasRequest(std::string_view from, std::string_view to);
    int FriendCount(std::string_view id);
    /// The requests that the player sent, and those that it received, that wait for an answer.
    int SentRequestCount(std::string_view id);
    int ReceivedRequestCount(std::string_view id);
    const RequestLimits& Limits() const { return requestLimits; }

    void AddRequest(std::string_view from, std::string_view to, DateTime now);
    /// Answers whether there was one.
    bool RemoveRequest(std::string_view from, std::string_view to);
    void Befriend(std::string_view a, std::string_view b, DateTime now);
    bool Unfriend(std::string_view a, std::string_view b);
    bool SetBookmark(std::string_view id, std::string_view friendId, bool isBookmarked);
    bool IsBookmarked(std::string_view id, std::string_view friendId);

    /// A player's friend as `FriendData.S2CData` has it.
    Json FriendRecord(std::string_view viewer, const Account& other);
    /// The lists of the reply `FriendListResponse`: of each no more than a player may hold, the oldest.
    Json FriendLists(std::string_view id);
    /// The lists as `FriendLists` gives them, sealed for the reply: the same answer again while nothing that they
    /// show has changed.
    std::string SealedFriendLists(std::string_view id);
    /// The answer that `make` gives, sealed for the reply and kept under `key`: the same answer again, without making
    /// it, while nothing in the store or in the presence has changed.
    std::string SealedAnswer(std::string key, const std::function<Json()>& make);

    // Presence.
    void SetOnline(std::string_view id, bool isOnline, DateTime now);
    /// `SetOnline` in its two halves: what is only kept while the backend runs, and the time stored.
    void MarkOnline(std::string_view id, bool isOnline);
    void Seen(std::string_view id, DateTime now);
    bool IsOnline(std::string_view id) const;

    // Conversations.
    struct Entry {
        std::string guid;
        std::string senderId;
        std::string recverId;
        int dataType = 0;
        std::string msgJson;
        DateTime sendDate;
    };
    /// Stores the entry and answers it as `FriendChatData` has it. The conversation forgets what is past its newest
    /// kept entries.
    Json AddEntry(Entry entry);
    /// How many entries the player sent after that moment, to any friend.
    int SentAfter(std::string_view id, DateTime moment);
    /// What an entry shows of a player: a conversation's entries name the same two players again and again.
    struct ShownPlayer {
        std::string nickname;
        std::string mainCardNo;
    };
    using ShownPlayers = std::map<std::string, ShownPlayer, std::less<>>;
    Json EntryRecord(const Entry& entry, bool isRead);
    /// The same, looking up each player of `shown` once for all the entries that it is given with.
    Json EntryRecord(const Entry& entry, bool isRead, ShownPlayers& shown);
    /// The entries between the player and each friend after the date the client names, or all for a friend it does
    /// not name; of each conversation no more than it keeps, the newest.
    std::vector<Entry> EntriesSince(std::string_view id, const std::map<std::string, DateTime>& clientDates);
    /// Up to when the player has read the conversation with the friend.
    std::optional<DateTime> LastReadDate(std::string_view id, std::string_view friendId);
    void SetLastReadDate(std::string_view id, std::string_view friendId, DateTime date);
    std::vector<std::string> FriendIds(std::string_view id);

    // Invitation codes.
    /// The account's live code; a new one, which takes the place of those that expired, if it has none. One live code
    /// for each account, however often it is asked for, keeps the table as small as the accounts.
    std::string InviteCode(std::string_view id, DateTime now);
    /// The code's owner while it is good.
    std::optional<std::string> InviteCodeOwner(std::string_view code, DateTime now);

    /// A friend-match invitation that waits for its answer.
    struct Invitation {
        std::string guid;
        std::string inviterId;
        std::string invitedId;
        DateTime sendDate;
        double sentAt = 0;  ///< Real seconds.
    };
    std::map<std::string, Invitation> invitations;
    /// Whether a sweep of the invitations that nobody answered in time is to come: one waits at a time.
    bool isExpiryScheduled = false;

    /// A friendship message of the channel and the command whose change it tells of may come in either order: what
    /// came first waits here for the other, by sender, receiver and status, for `kChangeWaitSeconds`.
    struct WaitingChange {
        int count = 0;
        /// Real seconds at which the last of them came.
        double lastAt = 0;
    };
    std::map<std::tuple<std::string, std::string, int>, WaitingChange> storedChanges;
    std::map<std::tuple<std::string, std::string, int>, WaitingChange> announcedChanges;

private:
    /// What the kept lists were made from: the store's writes, this connection's and others', and the presence.
    using ListsBasis = std::tuple<int64_t, int64_t, int64_t>;
    ListsBasis CurrentBasis();
    /// A friend's record as `FriendData.S2CData` has it, of what the store holds of the friend.
    Json Record(const std::string& id, const std::string& nickname, const std::string& mainCard, int rankScore,
                bool isBookmarked, std::string_view lastSeen) const;

    Database& database;
    Accounts& accounts;
    int keptLines;
    RequestLimits requestLimits;
    std::map<std::string, bool, std::less<>> online;
    /// Counts the changes of presence, which the lists show.
    int64_t presenceChanges = 0;
    /// Sealed answers by what they answer, all made since the last change to what they show, and their bytes.
    std::map<std::string, std::string, std::less<>> keptAnswers;
    size_t keptBytes = 0;
    ListsBasis keptBasis{-1, -1, -1};
};

class Backend;

/// A friendship change that a command stored: the other player is told of it once the channel's message about it
/// has come too.
void StoredFriendshipChange(Backend& backend, const std::string& from, const std::string& to, int status);

/// A friend match ended with this result for the player: the result goes into the conversation of both.
void FriendMatchEnded(Backend& backend, const std::string& playerId, const std::string& friendId, int result);

/// The player left the channel: their invitations end, and they show as away.
void LeaveFriends(Backend& backend, const std::string& accountId);

}  // namespace duelgate::devserver
