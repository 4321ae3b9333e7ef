// The channel's part of friendship: chat lines and emoticons between friends, the friendship messages, and the
// friend-match invitations, which the fleet places as it does a ranked match.
#include <algorithm>
#include <array>
#include <chrono>

#include "devserver/Backend.h"
#include "devserver/Envelope.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/log/Log.h"
#include "platform/text/Utf8.h"
#include "platform/text/WordMask.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

constexpr int kChatMessage = 1;  // The sender's kinds: the receiver reads them as the other's.
constexpr int kMatchResult = 3;  // The same for both.
constexpr int kMatchRequest = 4;
constexpr int kChatEmoticon = 5;

constexpr int kAccepted = 1;
constexpr int kDenied = 2;
constexpr int kTimedOut = 5;
constexpr int kAbandoned = 6;

constexpr int kCancelled = 0;
constexpr int kDisconnected = 1;

constexpr int kLobbyStatus = 0;

/// The sender, who must be the account signed in on this connection: the "ID" of a message proves nothing.
std::optional<std::string> Sender(ChannelCall& call) {
    const Backend::Connection* connection = call.backend.FindConnection(call.channel);
    if (!connection || connection->accountId.empty() || !call.payload) return std::nullopt;
    if (call.Text("ID") != connection->accountId) {
        Log::Warning("Backend : {0} names another sender than the one signed in", call.result);
        return std::nullopt;
    }
    return connection->accountId;
}

void PushTo(Backend& backend, const std::string& accountId, std::string_view event, std::string argument) {
    if (const auto channel = backend.ConnectionOf(accountId)) backend.Emit(*channel, event, std::move(argument));
}

/// A chat line as the game's own client sends it: with the prohibited words of the tables hidden, which a changed
/// client leaves, and without control characters.
std::string AsSent(const Backend& backend, const std::string& line) {
    return WordMask::Mask(WordMask::WithoutControls(line), backend.GameRules().ProhibitedPattern());
}

void SendEntry(ChannelCall& call, int kind, std::string message) {
    const auto sender = Sender(call);
    if (!sender) return call.Answer("ERR_MISMATCH_KEY");
    const std::string friendId = call.Text("FriendID");
    Friends& friends = call.backend.FriendStore();
    if (!friends.AreFriends(*sender, friendId)) return call.Answer("ERR_NOT_EXIST_FRIEND");
    const BackendSettings::Chat& limits = call.backend.Choices().chat;
    const DateTime now = call.backend.Store().Now(*sender);
    if (friends.SentAfter(*sender, now.AddSeconds(-limits.seconds)) >= limits.lines) {
        Log::Warning("Backend : {0} sent more than {1} lines in {2} s, so its next is refused", *sender, limits.lines,
                     limits.seconds);
        return call.Answer("ERR_DB");
    }
    // Markup is the client's to show literally; only what would harm the store or the layout is refused here. The
    // size is that of the line as it came, so that an oversized one costs nothing more than its reading.
    if (message.size() > Friends::kMaximumLineBytes || !Utf8::IsValid(message)) return call.Answer("ERR_INVALID_FIELD");
    if (kind == kChatMessage) message = AsSent(call.backend, message);
    if (message.empty()) return call.Answer("ERR_INVALID_FIELD");
    Json record = friends.AddEntry({NewGuid(), *sender, friendId, kind, message, now});
    PushTo(call.backend, *sender, "PushChatMessage", Envelope::SealJson(record));
    // Each party gets the entry as it reads it: the friend's copy is of the other's kind.
    record.Set("dataType", kind + 1);
    PushTo(call.backend, friendId, "PushChatMessage", Envelope::SealJson(record));
    call.Answer("SUCCEED");
}

void OnSendMessage(ChannelCall& call) {
    SendEntry(call, kChatMessage, call.Text("Message"));
}

void OnSendEmoticon(ChannelCall& call) {
    // Only an emoticon that its sender owns: its id is what the friend's client shows.
    const std::string emoticon = call.Text("EmoticonID");
    if (const auto sender = Sender(call); sender && !call.backend.DeckStore().OwnsEmoticon(*sender, emoticon)) {
        return call.Answer("ERR_INVALID_FIELD");
    }
    SendEntry(call, kChatEmoticon, emoticon);
}

using ChangeKey = std::tuple<std::string, std::string, int>;

/// Tells the other player of the change, as the receiver of a friendship message sees it.
void PushFriendship(Backend& backend, const std::string& from, const std::string& to, int status) {
    const auto sender = backend.Store().Find(from);
    if (!sender) return;
    const Json push{{"Status", status}, {"FriendInfo", backend.FriendStore().FriendRecord(to, *sender)}};
    PushTo(backend, to, "PushFriendshipMessage", Envelope::SealJson(push));
}

using WaitingChanges = std::map<ChangeKey, Friends::WaitingChange>;

/// Takes one of the waiting changes of that key, if there is one; else the change waits for its other half. What
/// waited too long is forgotten first: its other half is not coming.
bool TakeOrWait(WaitingChanges& waiting, WaitingChanges& waitingFor, const ChangeKey& key) {
    const double now = Clock::RealNow();
    for (WaitingChanges* changes : {&waiting, &waitingFor}) {
        std::erase_if(*changes,
                      [&](const auto& entry) { return now - entry.second.lastAt > Friends::kChangeWaitSeconds; });
    }
    if (const auto found = waiting.find(key); found != waiting.end()) {
        if (--found->second.count == 0) waiting.erase(found);
        return true;
    }
    Friends::WaitingChange& change = waitingFor[key];
    ++change.count;
    change.lastAt = now;
    return false;
}

void OnRequestFriendship(ChannelCall& call) {
    const auto sender = Sender(call);
    if (!sender) return call.Answer("ERR_DB");
    const std::string friendId = call.Text("FriendID");
    const int status = (*call.payload)["Status"].IsInteger() ? (*call.payload)["Status"].As<int>() : 0;
    // Only a change of a known kind between real players is ever stored.
    if (status < 1 || status > 3 || friendId == *sender || !call.backend.Store().Find(friendId)) {
        Log::Warning("Backend : {0} tells of no friendship change that could be stored", *sender);
        return call.Answer("ERR_DB");
    }
    Friends& friends = call.backend.FriendStore();
    if (TakeOrWait(friends.storedChanges, friends.announcedChanges, {*sender, friendId, status})) {
        PushFriendship(call.backend, *sender, friendId, status);
    }
    static constexpr std::array kResults = {"", "FRIENDSHIP_ADD_RESULT", "FRIENDSHIP_ACCEPT_RESULT",
                                            "FRIENDSHIP_REFUSE_RESULT"};
    call.Answer(kResults[status]);
}

/// Ends the invitations that nobody answered in time, as after an invited player who went away: their inviters are
/// told.
void ExpireInvitations(Backend& backend) {
    auto& invitations = backend.FriendStore().invitations;
    const double now = Clock::RealNow();
    for (auto invitation = invitations.begin(); invitation != invitations.end();) {
        if (now - invitation->second.sentAt <= Friends::kInvitationSeconds) {
            ++invitation;
            continue;
        }
        Log::Info("Backend : the invitation {0} was not answered in time", invitation->first);
        PushTo(backend, invitation->second.inviterId, "PushAcceptFriendMatchResult", "ERR_TIMED_OUT");
        invitation = invitations.erase(invitation);
    }
}

/// Sweeps the invitations now and then while there are some: one sweep waits at a time, however many invitations come
/// meanwhile.
void ScheduleExpiry(Backend& backend) {
    Friends& friends = backend.FriendStore();
    if (friends.isExpiryScheduled || friends.invitations.empty()) return;
    friends.isExpiryScheduled = true;
    backend.Later(std::chrono::milliseconds(static_cast<int64_t>(Friends::kInvitationSeconds * 1000) + 1000),
                  [&backend] {
                      backend.FriendStore().isExpiryScheduled = false;
                      ExpireInvitations(backend);
                      ScheduleExpiry(backend);
                  });
}

bool HasInvitationBetween(Friends& friends, const std::string& a, const std::string& b) {
    return std::ranges::any_of(friends.invitations, [&](const auto& entry) {
        const Friends::Invitation& invitation = entry.second;
        return (invitation.inviterId == a && invitation.invitedId == b) ||
               (invitation.inviterId == b && invitation.invitedId == a);
    });
}

void OnRequestFriendMatch(ChannelCall& call) {
    const auto sender = Sender(call);
    if (!sender) return call.Answer("ERR_DB");
    const std::string friendId = call.Text("FriendID");
    Backend& backend = call.backend;
    if (!backend.FriendStore().AreFriends(*sender, friendId)) return call.Answer("ERR_NOT_EXIST_FRIEND");
    const auto self = backend.Store().Find(*sender);
    if (!self || !backend.HasPlayableDeck(*self)) return call.Answer("ERR_LACK_CARD");
    const auto friendChannel = backend.ConnectionOf(friendId);
    if (!friendChannel) return call.Answer("ERR_DISCONNECTED");
    if (backend.FindConnection(*friendChannel)->status != kLobbyStatus) return call.Answer("ERR_ENGAGED_STATUS");
    // Two friends have one invitation between them at a time, until it is answered, withdrawn or ends by itself.
    ExpireInvitations(backend);
    if (HasInvitationBetween(backend.FriendStore(), *sender, friendId)) return call.Answer("ERR_ENGAGED_STATUS");

    Friends::Invitation invitation{NewGuid(), *sender, friendId, backend.Store().Now(*sender), Clock::RealNow()};
    backend.FriendStore().invitations[invitation.guid] = invitation;
    ScheduleExpiry(backend);
    const Json entry = backend.FriendStore().EntryRecord(
        {invitation.guid, *sender, friendId, kMatchRequest, invitation.guid, invitation.sendDate}, false);
    PushTo(backend, friendId, "PushChatMessage", Envelope::SealJson(entry));
    call.AnswerSealed(Json{{"status", 0}, {"sendDate", invitation.sendDate}, {"guid", invitation.guid}}.Write());
}

void OnRequestCancelFriendMatch(ChannelCall& call) {
    const auto sender = Sender(call);
    if (!sender) return call.Answer("ERR_MISMATCH_KEY");
    auto& invitations = call.backend.FriendStore().invitations;
    const auto found = invitations.find(call.Text("guid"));
    // Only the inviter withdraws an invitation.
    if (found == invitations.end() || found->second.inviterId != *sender) return call.Answer("ERR_MISMATCH_KEY");
    const std::string invited = found->second.invitedId;
    const std::string guid = found->first;
    invitations.erase(found);
    PushTo(call.backend, invited, "PushCancelledFriendMatch",
           Envelope::SealJson({{"cancelledType", kCancelled}, {"guid", guid}}));
    call.Answer("SUCCEED");
}

void OnRequestAcceptFriendMatch(ChannelCall& call) {
    const auto sender = Sender(call);
    if (!sender) return call.Answer("ERR_MISMATCH_KEY");
    Backend& backend = call.backend;
    auto& invitations = backend.FriendStore().invitations;
    const auto found = invitations.find(call.Text("guid"));
    // Only the invited player answers, and about the inviter it names.
    if (found == invitations.end() || found->second.invitedId != *sender ||
        found->second.inviterId != call.Text("FriendID")) {
        return call.Answer("ERR_MISMATCH_KEY");
    }
    const Json& statusValue = (*call.payload)["Status"];
    const int status = statusValue.IsInteger() ? statusValue.As<int>() : 0;
    // An answer of no known kind ends nothing: the invitation waits for a real one.
    if (status != kAccepted && status != kDenied && status != kTimedOut && status != kAbandoned) {
        Log::Warning("Backend : an invitation answered with no known status by {0}", *sender);
        return call.Answer("ERR_MISMATCH_KEY");
    }
    const Friends::Invitation invitation = found->second;
    invitations.erase(found);
    const auto tell = [&](std::string_view own, std::string_view inviters) {
        call.Answer(own);
        PushTo(backend, invitation.inviterId, "PushAcceptFriendMatchResult", std::string(inviters));
    };
    switch (status) {
        case kDenied: return tell("SUCCEED_DENIED", "ERR_DENIED");
        case kTimedOut: return tell("SUCCEED_TIMED_OUT", "ERR_TIMED_OUT");
        case kAbandoned: return tell("SUCCEED_ABANDONED", "ERR_ABANDONED");
        default: break;
    }
    if (Clock::RealNow() - invitation.sentAt > Friends::kInvitationSeconds)
        return tell("ERR_TIMED_OUT", "ERR_TIMED_OUT");
    const auto inviterChannel = backend.ConnectionOf(invitation.inviterId);
    if (!inviterChannel) return tell("ERR_TIMED_OUT", "ERR_DISCONNECTED");
    const auto self = backend.Store().Find(*sender);
    if (!self || !backend.HasPlayableDeck(*self)) return tell("ERR_LACK_CARD", "ERR_LACK_CARD");
    for (const std::string& player : {invitation.inviterId, invitation.invitedId}) {
        if (const Fleet::GameSession* live = backend.LiveMatchOf(player)) {
            Log::Warning("Backend : {0} is invited to a match while {1} is not over", player, live->gameSessionId);
            return tell("ERR_CANNOT_MATCHING", "ERR_CANNOT_MATCHING");
        }
        if (const auto refusal = backend.FleetShareRefusal(player)) {
            Log::Warning("Backend : no friend match for {0}, {1}", player, *refusal);
            return tell("ERR_FAILED_PLACEMENT", "ERR_FAILED_PLACEMENT");
        }
    }
    const Fleet::GameSession& session =
        backend.MatchFleet().Place("FriendMatch", {invitation.inviterId, invitation.invitedId});
    if (session.status == "TERMINATED") return tell("ERR_FAILED_PLACEMENT", "ERR_FAILED_PLACEMENT");
    backend.ChargeMatch(session);
    call.AnswerSealed(session.gameSessionId);
    PushTo(backend, invitation.inviterId, "PushAcceptFriendMatchResult", Envelope::Seal(session.gameSessionId));
}

const ChannelEvents kEvents = {
    {"SendMessageToFriend", "SendMessageToFriendResult", OnSendMessage, true},
    {"SendEmoticonToFriend", "SendEmoticonToFriendResult", OnSendEmoticon, true},
    {"RequestFriendship", "RequestFriendshipResult", OnRequestFriendship, true},
    {"RequestFriendMatch", "RequestFriendMatchResult", OnRequestFriendMatch, true},
    {"RequestCancelFriendMatch", "RequestCancelFriendMatchResult", OnRequestCancelFriendMatch, true},
    {"RequestAcceptFriendMatch", "RequestAcceptFriendMatchResult", OnRequestAcceptFriendMatch, true},
};

}  // namespace

void StoredFriendshipChange(Backend& backend, const std::string& from, const std::string& to, int status) {
    Friends& friends = backend.FriendStore();
    if (TakeOrWait(friends.announcedChanges, friends.storedChanges, {from, to, status})) {
        PushFriendship(backend, from, to, status);
    }
}

void LeaveFriends(Backend& backend, const std::string& accountId) {
    Friends& friends = backend.FriendStore();
    friends.SetOnline(accountId, false, Clock::UtcNow());
    for (auto invitation = friends.invitations.begin(); invitation != friends.invitations.end();) {
        if (invitation->second.inviterId != accountId) {
            ++invitation;
            continue;
        }
        PushTo(backend, invitation->second.invitedId, "PushCancelledFriendMatch",
               Envelope::SealJson({{"cancelledType", kDisconnected}, {"guid", invitation->first}}));
        invitation = friends.invitations.erase(invitation);
    }
}

void FriendMatchEnded(Backend& backend, const std::string& playerId, const std::string& friendId, int result) {
    static constexpr int kWin = 1;
    static constexpr int kLose = 2;
    const int friendsResult = result == kWin ? kLose : result == kLose ? kWin : result;
    const Json outcome{
        {"senderResult", result}, {"senderRankRating", 0}, {"recverResult", friendsResult}, {"recverRankRating", 0}};
    const Json record = backend.FriendStore().AddEntry(
        {NewGuid(), playerId, friendId, kMatchResult, outcome.Write(), backend.Store().Now(playerId)});
    for (const std::string& id : {playerId, friendId})
        PushTo(backend, id, "PushChatMessage", Envelope::SealJson(record));
}

}  // namespace duelgate::devserver
