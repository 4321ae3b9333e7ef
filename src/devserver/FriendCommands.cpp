// Friends: requests, removal, bookmarks, the search by nickname, invitation codes and the conversations' dates.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

constexpr int kAdd = 1;
constexpr int kAccept = 2;
constexpr int kRefuse = 3;

/// The other player of a friend command; throws `NoRecord`, answered "ERR_MISMATCH_KEY", if there is none.
Account Other(CommandCall& call, const Account& self) {
    const auto other = call.backend.Store().Find(call.Text("FriendID"));
    if (!other || other->id == self.id) throw NoRecord("no such friend");
    return *other;
}

Reply Lists(CommandCall& call, const Account& self) {
    return Reply::Document(call.backend.FriendStore().FriendLists(self.id));
}

Reply AddFriendReq(CommandCall& call) {
    const Account self = call.Subject();
    const Account other = Other(call, self);
    Friends& friends = call.backend.FriendStore();
    if (friends.AreFriends(self.id, other.id)) return Reply::Word("ERR_ALREADY_EXIST");
    if (friends.HasRequest(self.id, other.id)) return Reply::Word("ERR_ALREADY_REQUESTING");
    if (friends.HasRequest(other.id, self.id)) return Reply::Word("ERR_ALREADY_REQUESTED");
    if (friends.FriendCount(self.id) >= Friends::kMaximumFriendCount) return Reply::Word("ERR_EXCEED_FRIENDCOUNT");
    // Unanswered requests are bounded at both ends, as a full friend list is, so that no crowd of strangers makes
    // one player's lists, or a script's, grow without end.
    if (friends.SentRequestCount(self.id) >= friends.Limits().sent) {
        Log::Warning("Backend : {0} has sent {1} friend requests that wait for an answer, so its next is refused",
                     self.id, friends.Limits().sent);
        return Reply::Word("ERR_EXCEED_FRIENDCOUNT");
    }
    if (friends.ReceivedRequestCount(other.id) >= friends.Limits().received) {
        Log::Warning("Backend : {0} holds {1} friend requests that wait for an answer, so one more is refused",
                     other.id, friends.Limits().received);
        return Reply::Word("ERR_EXCEED_FRIENDCOUNT");
    }
    friends.AddRequest(self.id, other.id, call.backend.Store().Now(self.id));
    StoredFriendshipChange(call.backend, self.id, other.id, kAdd);
    return Lists(call, self);
}

/// Withdraws the player's own request.
Reply CancelFriendReq(CommandCall& call) {
    const Account self = call.Subject();
    const Account other = Other(call, self);
    if (!call.backend.FriendStore().RemoveRequest(self.id, other.id)) return Reply::Word("ERR_NOT_EXIST");
    StoredFriendshipChange(call.backend, self.id, other.id, kRefuse);
    return Lists(call, self);
}

Reply AcceptFriendReq(CommandCall& call) {
    const Account self = call.Subject();
    const Account other = Other(call, self);
    Friends& friends = call.backend.FriendStore();
    if (friends.AreFriends(self.id, other.id)) return Reply::Word("ERR_ALREADY_EXIST");
    if (!friends.HasRequest(other.id, self.id)) return Reply::Word("ERR_NOT_EXIST");
    if (friends.FriendCount(self.id) >= Friends::kMaximumFriendCount ||
        friends.FriendCount(other.id) >= Friends::kMaximumFriendCount) {
        return Reply::Word("ERR_EXCEED_FRIENDCOUNT");
    }
    friends.Befriend(self.id, other.id, call.backend.Store().Now(self.id));
    StoredFriendshipChange(call.backend, self.id, other.id, kAccept);
    return Lists(call, self);
}

Reply DenyFriendReq(CommandCall& call) {
    const Account self = call.Subject();
    const Account other = Other(call, self);
    if (!call.backend.FriendStore().RemoveRequest(other.id, self.id)) return Reply::Word("ERR_NOT_EXIST");
    StoredFriendshipChange(call.backend, self.id, other.id, kRefuse);
    return Lists(call, self);
}

Reply RemoveFriend(CommandCall& call) {
    const Account self = call.Subject();
    const Account other = Other(call, self);
    if (!call.backend.FriendStore().Unfriend(self.id, other.id)) return Reply::Word("ERR_NOT_EXIST");
    return Lists(call, self);
}

Reply Bookmark(CommandCall& call, bool isBookmarked) {
    const Account self = call.Subject();
    const Account other = Other(call, self);
    Friends& friends = call.backend.FriendStore();
    if (!friends.AreFriends(self.id, other.id)) return Reply::Word("ERR_NOT_EXIST");
    if (!friends.SetBookmark(self.id, other.id, isBookmarked)) {
        return Reply::Word(isBookmarked ? "ERR_ALREADY_SET" : "ERR_ALREADY_UNSET");
    }
    return Lists(call, self);
}

Reply SetFriendBookmark(CommandCall& call) {
    return Bookmark(call, true);
}

Reply UnsetFriendBookmark(CommandCall& call) {
    return Bookmark(call, false);
}

/// Asked at each visit of the lobby and of the community page: the same lists again cost little while nothing changed.
Reply FriendsList(CommandCall& call) {
    return {call.backend.FriendStore().SealedFriendLists(call.Subject().id)};
}

/// By the whole nickname; a player who chose not to be found is answered "ERR_HIDE_USER".
Reply SearchFriends(CommandCall& call) {
    const Account self = call.Subject();
    const std::string nickname = call.Text("FriendNickname");
    if (nickname.empty()) return Reply::Word("ERR_INVALID_FIELD");
    const auto found = call.backend.Store().FindByNickname(nickname);
    if (!found || found->id == self.id) return Reply::Word("ERR_INVALID_FIELD");
    if (!found->isSearchable) return Reply::Word("ERR_HIDE_USER");
    return Reply::Document({{"id", found->id},
                            {"nickname", found->nickname},
                            {"mainCardNo", found->mainCardNo},
                            {"rankScore", found->rankScore},
                            {"rankRating", 0},
                            {"curRanking", call.backend.Store().RankOf(*found)}});
}

Reply GenerateFriendInviteCode(CommandCall& call) {
    const Account self = call.Subject();
    Friends& friends = call.backend.FriendStore();
    if (friends.FriendCount(self.id) >= Friends::kMaximumFriendCount) return Reply::Word("ERR_EXCEED_FRIENDCOUNT");
    return Reply::Document({{"inviteCode", friends.InviteCode(self.id, call.backend.Store().Now(self.id))}});
}

/// The code's owner and the player become friends at once.
Reply AcceptFriendInviteCode(CommandCall& call) {
    const Account self = call.Subject();
    Friends& friends = call.backend.FriendStore();
    const DateTime now = call.backend.Store().Now(self.id);
    const auto owner = friends.InviteCodeOwner(call.Text("InviteCode"), now);
    if (!owner || *owner == self.id) return Reply::Word("ERR_MISMATCH_KEY");
    if (owner->empty()) return Reply::Word("ERR_EXPIRED");
    if (friends.AreFriends(self.id, *owner)) return Reply::Word("ERR_ALREADY_ADDED");
    if (friends.FriendCount(self.id) >= Friends::kMaximumFriendCount ||
        friends.FriendCount(*owner) >= Friends::kMaximumFriendCount) {
        return Reply::Word("ERR_EXCEED_FRIENDCOUNT");
    }
    friends.Befriend(self.id, *owner, now);
    return Reply::Word("SUCCEED");
}

/// The entries after the dates that the client keeps, with a last-read date for every friend of `chatList`. A full
/// answer is some MB, which take the backend a while to make: asked again with the same dates while nothing that it
/// shows changed, it is the same answer again.
Reply MyFriendChatData(CommandCall& call) {
    const Account self = call.Subject();
    std::map<std::string, DateTime> clientDates;
    Json datesKey = Json::Object();
    if (const auto dates = Json::TryParse(call.Text("clientLastReadDateDic")); dates && dates->IsObject()) {
        for (const auto& [friendId, date] : dates->Members()) {
            if (const auto parsed = DateTime::TryParse(date.ToText())) clientDates[friendId] = *parsed;
        }
    }
    for (const auto& [friendId, date] : clientDates) datesKey.Set(friendId, date.ToText());
    Friends& friends = call.backend.FriendStore();
    return {friends.SealedAnswer(Format("chat {0} {1}", self.id, datesKey.Write()), [&] {
        Json chatList = Json::Array();
        Json lastReadDates = Json::Object();
        // Each player is looked up once, not twice for each of the thousands of entries that a full answer holds.
        Friends::ShownPlayers shown;
        for (const Friends::Entry& entry : friends.EntriesSince(self.id, clientDates)) {
            const std::string& friendId = entry.senderId == self.id ? entry.recverId : entry.senderId;
            if (!lastReadDates.Contains(friendId)) {
                lastReadDates.Set(friendId, friends.LastReadDate(self.id, friendId).value_or(DateTime()));
            }
            chatList.Add(friends.EntryRecord(entry, false, shown));
        }
        return Json{{"lastReadDateDic", std::move(lastReadDates)}, {"chatList", std::move(chatList)}};
    })};
}

Reply SetLastReadDate(CommandCall& call) {
    const Account self = call.Subject();
    const Account other = Other(call, self);
    const auto date = DateTime::TryParse(call.Text("lastRecordDate"));
    if (!date) return Reply::Word("ERR_INVALID_DATE");
    call.backend.FriendStore().SetLastReadDate(self.id, other.id, *date);
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"RequestAddFriendReq", Access::Self, AddFriendReq},
    {"RequestCancelFriendReq", Access::Self, CancelFriendReq},
    {"RequestAcceptFriendReq", Access::Self, AcceptFriendReq},
    {"RequestDenyFriendReq", Access::Self, DenyFriendReq},
    {"RequestRemoveFriend", Access::Self, RemoveFriend},
    {"RequestSetFriendBookmark", Access::Self, SetFriendBookmark},
    {"RequestUnsetFriendBookmark", Access::Self, UnsetFriendBookmark},
    {"RequestFriendsList", Access::Self, FriendsList},
    {"RequestSearchFriends", Access::Self, SearchFriends},
    {"RequestGenerateFriendInviteCode", Access::Self, GenerateFriendInviteCode},
    {"RequestAcceptFriendInviteCode", Access::Self, AcceptFriendInviteCode},
    {"RequestMyFriendChatData", Access::Self, MyFriendChatData},
    {"RequestSetLastReadDate", Access::Self, SetLastReadDate},
};

}  // namespace
}  // namespace duelgate::devserver
