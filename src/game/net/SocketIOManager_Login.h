#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/net/ChannelEvents.h"
#include "game/net/EAccountType.h"
#include "game/net/EUserStatusType.h"
#include "game/net/FriendMatchRecords.h"
#include "game/net/PacketQueue.h"
#include "platform/object/Component.h"

namespace duelgate {

class SocketIoClient;

/// The client of the real-time channel, which `NetworkManager::LoginRequester` makes. It reconnects and logs back in by
/// itself, and lives until the application restarts. ChannelEvents.h tells how to add an event.
///
/// Every request returns at once. One that is made without a connection goes out with the next.
class SocketIOManager_Login : public Component {
public:
    SocketIOManager_Login();
    ~SocketIOManager_Login() override;

    /// Does nothing while there is a socket.
    void Connect();

    /// As the main thread has heard so far.
    bool IsConnected() const { return isConnected; }
    Routine WaitForConnect();
    bool isValidToken() const { return !token.empty(); }
    std::string IPAddr() const;

    /// Disconnects and drops the socket. The disconnect is then handled like any other.
    void Dispose();
    void DestroyHostObject();

    /// For the handler of a watched request's answer.
    void StopRequestTimeoutCheck() { curCoroutineRequestTimeoutCheck.Stop(); }

    // Accounts.

    void RequestSignInToGuest();
    /// Set `LoginAccountType` first.
    void RequestSignInToSocialID(std::string socialId, std::string email, std::string socialType);
    void RequestSigninToIDPW(std::string id, std::string password, std::string email);
    void RequestLogInToGUID(std::string id);
    void RequestLogInToIDPW(std::string id, std::string password);
    void RequestLogOut();
    void RequestReconnect(std::string id);
    void RegistUser(std::string id);

    // The match server's own sign-in.

    void RequestServerConnect();
    /// The empty id stands for the setting "backend.defaultGameSessionId". The process secret that the fleet gave the
    /// match server proves that it hosts that game session; a process that no fleet started has none.
    void RequestGameliftServerConnect(std::string gameSessionId, std::string processSecret = {});

    // Presence.

    void RequestUpdateStatus(std::string id, EUserStatusType status);

    // Friends: chat lines and emoticons, the friendship messages and friend-match invitations (ChannelFriends.cpp).

    void SendMessageToFriend(std::string id, std::string friendId, std::string message);
    void SendEmoticonToFriend(std::string id, std::string friendId, std::string emoticonId);
    void RequestFriendship(std::string id, std::string friendId, EFriendshipStatusType status);
    void RequestFriendMatch(std::string id, std::string friendId);
    void RequestCancelFriendMatch(std::string id, std::string guid);
    void RequestAcceptFriendMatch(std::string id, std::string friendId, std::string guid, EAcceptStatusType status);

    // The account link and the move of an account to this device. Set `SocialLinkAccountType` before a link.

    void RequestLinkSocialID(std::string guid, std::string SocialID, std::string Email, std::string SocialType);
    /// `SocialType` is "GooglePlay" for a Google Play Games account, else empty.
    void RequestPlatformSwitch(std::string guid, std::string Code, std::string SocialType);

    /// The session token, which signs every backend request. Never log it.
    std::string token;

    // The kind of the social sign-in, and of the account link, that is in progress.
    EAccountType LoginAccountType{};
    EAccountType SocialLinkAccountType{};

    // Who signs back in after a reconnection. The answer to a log-out clears both, on the socket thread.
    std::atomic<bool> isLogined = false;
    std::atomic<bool> isServerConnected = false;

protected:
    void OnWake() override;
    void OnFixedStep() override { queue.Drain(); }
    void OnDestroy() override;

private:
    static const ReceivedEvents kConnectionEvents;

    void RegistSocketEvent();
    void OnConnected();
    void OnDisconnected();
    void OnOtherConnectLogout();
    Routine CTryingReconnect();
    void TryingReconnectCallback(const std::string& result);
    Routine Reconnect();

    /// The one way out. A null payload sends the event without an argument.
    void Send(const SentEvent& event, Json payload = {});
    Routine EmitWhenConnected(SentEvent event, Json payload);
    Routine CRequestTimeoutCheck(EWatchedRequest requestType);
    void OnRequestTimedOut(EWatchedRequest requestType);

    PacketQueue queue;  // Outlives the socket, whose thread fills it.
    std::unique_ptr<SocketIoClient> socket;
    bool isConnected = false;
    bool DontReconnect = false;
    /// The game session and process secret of a match server's sign-in for its match, which a reconnection repeats:
    /// a sign-in of no match would leave it a token that its match's commands refuse.
    std::optional<std::pair<std::string, std::string>> matchSignIn;
    RoutineHandle curCoroutineRequestTimeoutCheck;
    int requestFailedCount = 0;
};

}  // namespace duelgate
