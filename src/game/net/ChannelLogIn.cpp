// The channel's events that begin, resume and end a session: a player's, or a match server's.
#include "game/app/EventTrackingHelper.h"
#include "game/app/GPGSManager.h"
#include "game/app/UIManager_Login.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/ChannelPrompts.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "platform/device/AppInfo.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

// The only request here that names a watched request, which is why the handler of its answer
// begins by calling StopRequestTimeoutCheck.
constexpr SentEvent kLogInToGUID{"RequestLogInToGUID", EWatchedRequest::LoginToGUID};
constexpr SentEvent kLogInToIDPW{"RequestLogInToIDPW"};
constexpr SentEvent kLogOut{"RequestLogOut"};
constexpr SentEvent kReconnect{"RequestReconnect"};
constexpr SentEvent kRegistUser{.name = "RegistUser", .delaySeconds = 0.5f};
// Neither of the two connect requests resets the idle timer, so connecting does not lengthen a
// session that NetworkManager counts as expired after 1800 idle seconds.
constexpr SentEvent kServerConnect{.name = "RequestServerConnect", .resetsIdleTimer = false};
constexpr SentEvent kGameliftServerConnect{.name = "RequestGameliftServerConnect", .resetsIdleTimer = false};

// The document inside a successful login's answer. The keys in Map mix their spellings, "SocialID"
// and "IsWhite" beside "token" and "guid", and must stay as the backend writes them.
struct LogInAnswer {
    std::string token;
    std::string socialId;
    std::string guid;
    bool isWhite = false;

    void Map(JsonFields& fields) {
        fields("token", token);
        fields("SocialID", socialId);
        fields("guid", guid);
        fields("IsWhite", isWhite);
    }
};

/// Takes the session over if the answer holds one. Any other answer changes nothing.
std::optional<LogInAnswer> BeginSession(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    // Refusals are passed in here too. A text that does not read as a login document, or one with
    // an empty token, returns before the channel or UserInfo is written, so an earlier session
    // stays as it was.
    auto session = TryFromJson<LogInAnswer>(answer.Deciphered());
    if (!session || session->token.empty()) return std::nullopt;
    Log::Info("succeed login");
    // RequestReconnect later sends this token to resume the session.
    channel.token = session->token;
    channel.isLogined = true;
    UserInfo::Instance().guid = session->guid;
    return session;
}

// If the login screen has gone by the time the answer comes, the session and the social id are
// still kept, but RegistUser is not sent.
void OnLogInToGUIDResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    // Comes before all the returns below, so that a refusal ends the watch on the request as well
    // as a success does.
    channel.StopRequestTimeoutCheck();
    // The answer may carry a session token, hence not the plain Note that most handlers use.
    answer.NoteWithoutSecret();
    const Ref<UIManager_Login> screen = FindLoginScreen();
    if (screen) {
        screen->isRequesting = false;
        CloseGuestLoginCheckPopUp();
    }
    // Returns before BeginSession and before the failure branch, so the stored account stays and
    // the player may try again. The buttons were freed above.
    if (answer.Is("ERR_ALREADY_LOGIN")) return ShowToast("00409");

    const auto session = BeginSession(channel, answer);
    if (!session) {
        if (!screen) return;
        screen->ShowLogInFailure(answer.Is("ERR_BANNED_ACCOUNT") ? UIText("00375") : UIText("00390"));
        // Only these two codes lead to RemovePlayerPrefs. After any other failure, such as an
        // unreadable answer, what is stored stays for another try.
        if (answer.IsAnyOf({"ERR_MISMATCH_KEY", "ERR_BANNED_ACCOUNT"})) screen->RemovePlayerPrefs();
        return;
    }

    if (const Ref<GPGSManager> playGames = GPGSManager::Instance()) playGames->ID(session->socialId);
    // Written and saved before the screen is tested, so the social id is kept even when the login
    // scene has been left.
    Preferences::SetText("SocialID", Crypto::Encrypt(session->socialId));
    Preferences::Save();
    if (!screen) return;
    // "UserID" is stored just as the backend sent it, still enciphered, so it has to be deciphered
    // on reading.
    screen->LoginResult(true, Crypto::Decrypt2(Preferences::GetText("UserID")), Preferences::GetText("AccountType"),
                        session->isWhite);
    // The id is read only after LoginResult has been handed the player's id. This handler itself
    // writes nothing but the guid to UserInfo.
    channel.RegistUser(UserInfo::Instance().Id);
    EventTrackingHelper::FirstAppOpenTracking();
}

/// Why a developer's login by password was refused, in the player's language.
std::string PasswordRefusal(const ChannelMessage& answer) {
    if (answer.Is("ERR_ALREADY_LOGIN")) return UIText("25600");
    if (answer.Is("ERR_BANNED_ACCOUNT")) return UIText("25601");
    if (answer.Is("ERR_MISMATCH_KEY")) return UIText("25602");
    // Also covers ERR_DB and an answer that could not be read as a session.
    return UIText("25603");
}

// Unlike the login by GUID, this one writes no preferences, and it sends RegistUser even when the
// login screen has gone.
void OnLoginToIDPWResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    const Ref<UIManager_Login> screen = FindLoginScreen();
    if (!BeginSession(channel, answer)) {
        if (screen) screen->LoginResult(false, PasswordRefusal(answer));
        return;
    }
    if (screen) {
        screen->LoginResult(true, "");
        // A login by password counts as white whatever "IsWhite" the answer carries: the session
        // that BeginSession returns is only tested for presence.
        screen->IsWhiteUser = true;
    }
    channel.RegistUser(UserInfo::Instance().Id);
}

void OnBannedAccountInfo(SocketIOManager_Login&, const ChannelMessage& push) {
    push.Note();
    // These are plain codes rather than a document with dates, so they end here, before the text
    // is read as Json.
    if (push.IsAnyOf({"ERR_DB", "ERR_MISMATCH_KEY", "ERR_BANNED_ACCOUNT", "ERR_ALREADY_LOGIN"})) return;
    if (const auto ban = push.Read<Json>())
        Log::Info("StartDate({0}), EndDate({1})", (*ban)["StartDate"].ToText(), (*ban)["EndDate"].ToText());
}

void OnServerConnectResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    channel.isServerConnected = true;  // Even after a refusal: it only makes the next connection ask again.
    // Neither text holds a token, so the channel keeps the one it has. Anything that passes this
    // line and the next is taken for an enciphered token.
    if (answer.IsAnyOf({"ERR_DB", "SUCCEED"})) return answer.Note();
    if (answer.Is("ERR_INVALID_TOKEN")) return;

    std::string token = answer.Deciphered();
    if (token.empty()) {
        answer.NoteWithoutSecret();
        return Log::Warning("{0} failed: the answer holds no token.", answer.event);
    }
    channel.token = std::move(token);
    Log::Info("{0} succeeded.", answer.event);
}

void OnReconnectResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    answer.Note();
    // A resumed connection is registered with the same request that follows a login. A refusal is
    // only noted.
    if (answer.Is("SUCCEED")) channel.RegistUser(UserInfo::Instance().Id);
}

void OnLogOutResult(SocketIOManager_Login& channel, const ChannelMessage& answer) {
    answer.Note();
    if (!answer.Is("SUCCEED")) return;
    // Both flags change only once the backend has confirmed. After a refusal the channel still
    // counts as logged in.
    channel.isLogined = false;
    channel.isServerConnected = false;
}

// Pairs each incoming event with its handler; both connect answers share one. The last two entries
// are handled on the socket thread, and OnLogOutResult accordingly touches no screen, only the log
// and two flags.
const ReceivedEvents kEvents = {
    {"ServerConnectResult", OnServerConnectResult},
    {"GameliftServerConnectResult", OnServerConnectResult},
    {"BannnedAccountInfo", OnBannedAccountInfo},
    {"LogInToGUIDResult", OnLogInToGUIDResult},
    {"LoginToIDPWResult", OnLoginToIDPWResult},
    {"ReconnectResult", OnReconnectResult},
    {.name = "LogOutResult", .onSocketThread = OnLogOutResult},
    {.name = "RegistUserResult", .onSocketThread = OnlyLog},
};

}  // namespace

void SocketIOManager_Login::RequestLogInToGUID(std::string id) {
    // The offset is sent in whole hours. The cast cuts toward zero, so +5:30 goes out as 5 and
    // -3:30 as -3.
    const int utcOffsetHours = static_cast<int>(Clock::LocalOffset().TotalHours());
    Send(kLogInToGUID, {{"ID", std::move(id)}, {"utcOffset", utcOffsetHours}, {"DeviceID", Profile::DeviceId()}});
}

void SocketIOManager_Login::RequestLogInToIDPW(std::string id, std::string password) {
    // The device id lets the backend tell this device, which signed in before, from a stranger who guesses.
    Send(kLogInToIDPW, {{"ID", std::move(id)}, {"Password", std::move(password)}, {"DeviceID", Profile::DeviceId()}});
}

void SocketIOManager_Login::RequestLogOut() {
    Send(kLogOut);
}

void SocketIOManager_Login::RequestReconnect(std::string id) {
    Send(kReconnect, {{"ID", std::move(id)}, {"token", token}});
}

void SocketIOManager_Login::RegistUser(std::string id) {
    Send(kRegistUser, {{"ID", std::move(id)}, {"Version", AppInfo::Version()}});
}

void SocketIOManager_Login::RequestServerConnect() {
    Send(kServerConnect);
}

void SocketIOManager_Login::RequestGameliftServerConnect(std::string gameSessionId, std::string processSecret) {
    if (gameSessionId.empty()) gameSessionId = Settings::GetText("backend.defaultGameSessionId");
    Json request = {{"GameSessionId", gameSessionId}};
    if (!processSecret.empty()) {
        // The request already has its own copy of the session id, so the id may be moved here. The
        // secret is copied instead, because the next line still needs it. Without a secret,
        // matchSignIn stays as it was and the request has no "Process".
        matchSignIn.emplace(std::move(gameSessionId), processSecret);
        request.Set("Process", std::move(processSecret));
    }
    Send(kGameliftServerConnect, std::move(request));
}

}  // namespace duelgate
