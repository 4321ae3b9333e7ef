#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/text/Json.h"
#include "platform/text/NamedEnum.h"

// The events of the real-time channel. A subject keeps its own in one source file: a `SentEvent` for each request, and
// one `ReceivedEvents` table for the answers and pushes.
//
//     constexpr SentEvent kWave{.name = "WaveToFriend", .checksReachability = true};
//     void SocketIOManager_Login::WaveToFriend(std::string id) { Send(kWave, {{"ID", id}}); }
//
//     void OnWaved(SocketIOManager_Login& channel, const ChannelMessage& push) { ... }
//     const ReceivedEvents kEvents = {{"PushWave", OnWaved}, {"WaveToFriendResult", OnlyLog}};

namespace duelgate {

class SocketIOManager_Login;

/// What a request is to the time-out watch, which does something else for each when no answer comes.
NAMED_ENUM(EWatchedRequest, SignInToSocialID, SignInToGuest, LoginToGUID, LinkSocialID);

/// An event that the client sends, and how its sending differs from the plain one.
struct SentEvent {
    const char* name;
    std::optional<EWatchedRequest> watch;
    /// If the backend is out of reach, nothing is sent and the restart pop-up opens.
    bool checksReachability = false;
    /// Real seconds between having a connection and sending.
    float delaySeconds = 0;
    bool resetsIdleTimer = true;
};

/// An event as it arrived. Its text is a bare status word, or is enciphered.
struct ChannelMessage {
    bool Is(std::string_view word) const { return text == word; }
    bool IsAnyOf(std::initializer_list<std::string_view> words) const;

    /// Empty for a status word, and for rubbish.
    std::string Deciphered() const;

    /// The enciphered JSON document. If there is none, or one of another shape, that is logged.
    template <class T>
    std::optional<T> Read() const {
        auto document = TryFromJson<T>(Deciphered());
        if (!document) Log::Warning("{0} is unreadable.", event);
        return document;
    }

    /// Logs the event's name and text.
    void Note() const;

    /// `Note` for an event that may carry a secret, which the cipher does not hide: every client has its key. Only a
    /// status word is shown.
    void NoteWithoutSecret() const;

    std::string_view event;
    std::string text;
    bool hasArgument = false;
};

/// An event that the client listens to.
struct ReceivedEvent {
    using Handler = void (*)(SocketIOManager_Login& channel, const ChannelMessage& message);

    const char* name;
    /// Runs in the next fixed step.
    Handler onMainThread = nullptr;
    /// Runs at once, and may touch only the log and the channel's atomic flags.
    Handler onSocketThread = nullptr;
};

/// Adds rows to the table that every new socket listens to. Define one at namespace scope.
class ReceivedEvents {
public:
    ReceivedEvents(std::initializer_list<ReceivedEvent> rows);

    static std::span<const ReceivedEvent> All();
};

/// The handler of an answer that changes nothing.
void OnlyLog(SocketIOManager_Login& channel, const ChannelMessage& message);

}  // namespace duelgate
