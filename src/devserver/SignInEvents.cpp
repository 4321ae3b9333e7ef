// The channel's events that make accounts and begin, resume and end sessions: a player's, or a match server's.
#include <utility>

#include "devserver/Backend.h"
#include "devserver/Envelope.h"
#include "devserver/Secrets.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

/// Counts a sign-up that makes an account against the connection's limit, and its address's and all addresses' over
/// time; false past any of them. A game signs up once, the first time it starts, and logs in afterwards: only a script
/// makes account after account, and connecting again does not make it more.
bool MaySignUp(ChannelCall& call) {
    Backend::Connection* connection = call.backend.FindConnection(call.channel);
    if (!connection) return false;
    if (connection->signUps >= call.backend.Choices().signUpsPerConnection) {
        Log::Warning("Backend : connection {0} has made {1} accounts, so its next sign-up is refused", call.channel,
                     connection->signUps);
        return false;
    }
    if (!call.backend.TakeSignUp(connection->peerAddress)) return false;
    ++connection->signUps;
    return true;
}

void OnSignInToGuest(ChannelCall& call) {
    const std::string deviceId = call.Text("DeviceID");
    if (deviceId.empty()) {
        Log::Warning("Backend : a guest sign-up without a device id");
        return call.Answer("ERR_DB");
    }
    if (!MaySignUp(call)) return call.Answer("ERR_DB");
    const Account account = call.backend.Store().Create(SignInKind::Guest, deviceId);
    Log::Info("Backend : guest {0} signed up", account.id);
    call.AnswerSealed(account.id);
}

/// Make-believe on the desktop: whoever names a social account gets it, and this device is bound to it.
void OnSignInToSocialID(ChannelCall& call) {
    const std::string deviceId = call.Text("DeviceID");
    const std::string kind = call.Text("SocialType");
    const std::string socialId = call.Text("SocialID");
    if (deviceId.empty() || kind.empty() || socialId.empty()) {
        Log::Warning("Backend : a social sign-up without its ids");
        return call.Answer("ERR_DB");
    }
    Accounts& accounts = call.backend.Store();
    auto account = accounts.FindBySocialId(kind, socialId);
    if (account) {
        accounts.BindDevice(account->id, deviceId);
    } else {
        if (!MaySignUp(call)) return call.Answer("ERR_DB");
        account = accounts.Create(SignInKind::Social, deviceId);
        accounts.Link(*account, kind, socialId);
        accounts.Save(*account);
    }
    Log::Info("Backend : social account {0} signed in", account->id);
    call.AnswerSealed(account->id);
}

void OnSignInToIDPW(ChannelCall& call) {
    const std::string id = call.Text("ID");
    const std::string password = call.Text("Password");
    if (!Accounts::IsUserId(id) || password.empty()) return call.Answer("ERR_DB");
    // Each of the account's rows repeats its id.
    if (std::cmp_greater(id.size(), call.backend.Choices().passwordIdLetters)) {
        Log::Warning("Backend : a password sign-up with an id of {0} letters refused", id.size());
        return call.Answer("ERR_DB");
    }
    if (call.backend.Store().Find(id)) return call.Answer("ERR_OVERLAP_ID");
    // Refused before its hash past the bounds of sign-ups, and counted once it is made: a sign-up that the hashes'
    // room refuses makes none.
    const Backend::Connection* connection = call.backend.FindConnection(call.channel);
    if (!connection || !call.backend.MaySignUpFrom(connection->peerAddress)) return call.Answer("ERR_DB");
    // The hash takes a tenth of a second, which the others' answers do not wait for.
    call.backend.HashPasswordThen(
        call.channel, call.result, password,
        [id, address = connection->peerAddress](ChannelCall& hashed, const std::string& hash) {
            Accounts& accounts = hashed.backend.Store();
            if (accounts.Find(id)) return hashed.Answer("ERR_OVERLAP_ID");
            if (!hashed.backend.TakeSignUp(address)) return hashed.Answer("ERR_DB");
            accounts.Create(SignInKind::Password, "", hash, id);
            Log::Info("Backend : account {0} signed up with a password", id);
            hashed.Answer("SUCCEED");
        });
}

/// Answers whether the account may sign in now, and says why not.
bool IsBanned(ChannelCall& call, const Account& account) {
    const auto ban = call.backend.Choices().BanOf(account.id, Clock::UtcNow());
    if (!ban) return false;
    call.Push("BannnedAccountInfo", Envelope::SealJson(Json{{"StartDate", ban->start}, {"EndDate", ban->end}}));
    call.Answer("ERR_BANNED_ACCOUNT");
    return true;
}

/// The device is the one that the connection logged in with, which counts its wrong transfer codes.
std::string BeginSession(ChannelCall& call, const Account& account, std::string_view deviceId) {
    std::string token = call.backend.Store().BeginSession(account.id);
    call.backend.SignIn(call.channel, account.id);
    if (Backend::Connection* connection = call.backend.FindConnection(call.channel)) {
        connection->deviceFingerprint = deviceId.empty() ? "" : Secrets::Fingerprint(deviceId);
    }
    Log::Info("Backend : {0} logged in", account.id);
    return token;
}

void OnLogInToGUID(ChannelCall& call) {
    const auto account = call.backend.Store().Find(call.Text("ID"));
    if (!account) return call.Answer("ERR_MISMATCH_KEY");
    if (!call.backend.Store().IsDeviceBound(account->id, call.Text("DeviceID"))) {
        Log::Warning("Backend : a log-in to {0} from a device that is not its own", account->id);
        return call.Answer("ERR_DB");
    }
    if (IsBanned(call, *account)) return;
    const std::string token = BeginSession(call, *account, call.Text("DeviceID"));
    // The backend keeps only a fingerprint of the social account's id, so it cannot name it; the game has it from the
    // social service.
    call.AnswerSealed(Json{{"token", token},
                           {"SocialID", ""},
                           {"guid", account->guid},
                           {"IsWhite", call.backend.Choices().IsWhite(account->id)}}
                          .Write());
}

/// Wrong passwords are counted by account and by connection, and a try that comes too soon after them is refused
/// unchecked: each check costs the time of a hash, which the others' answers do not wait for. A device that has logged
/// in to the account before is slowed by its connection alone, so that a stranger's guesses do not keep the owner out.
void OnLogInToIDPW(ChannelCall& call) {
    if (!call.backend.HasRoomToCheckPassword(call.channel)) {
        Log::Warning("Backend : a password log-in refused while as many passwords as may be are being checked");
        return call.Answer("ERR_DB");
    }
    const auto account = call.backend.Store().Find(call.Text("ID"));
    const auto hash = account ? call.backend.Store().PasswordHashOf(account->id) : std::nullopt;
    const std::string deviceId = call.Text("DeviceID");
    const bool isKnownDevice = hash && call.backend.Store().HasSignedInWithPassword(account->id, deviceId);
    const bool countsForAccount = hash && !isKnownDevice;
    LogInFailures& failures = call.backend.PasswordFailures();
    const std::string connectionKey = Backend::ConnectionKey(call.channel);
    const double now = Clock::RealNow();
    if ((countsForAccount && !failures.MayTry(account->id, now)) || !failures.MayTry(connectionKey, now)) {
        Log::Warning("Backend : a password log-in refused after repeated failures");
        return call.Answer("ERR_DB");
    }
    if (!hash) {
        // Only real accounts are counted, so that made-up ids hold nothing.
        failures.Fail(connectionKey, now);
        return call.Answer("ERR_MISMATCH_KEY");
    }
    call.backend.CheckPasswordThen(
        call.channel, call.result, call.Text("Password"), *hash,
        [id = account->id, deviceId, countsForAccount, connectionKey](ChannelCall& checked, bool matches) {
            LogInFailures& failures = checked.backend.PasswordFailures();
            if (!matches) {
                const double now = Clock::RealNow();
                if (countsForAccount) failures.Fail(id, now);
                failures.Fail(connectionKey, now);
                return checked.Answer("ERR_MISMATCH_KEY");
            }
            // The owner is in: what was tried against the account from unknown devices no longer counts, unless the
            // owner came in on a device that is counted apart from them, and the strangers' count holds for the
            // strangers.
            if (countsForAccount) failures.Forget(id);
            failures.Forget(connectionKey);
            const auto account = checked.backend.Store().Find(id);
            if (!account) return checked.Answer("ERR_MISMATCH_KEY");
            if (IsBanned(checked, *account)) return;
            checked.backend.Store().RememberPasswordDevice(account->id, deviceId);
            const std::string token = BeginSession(checked, *account, deviceId);
            checked.AnswerSealed(Json{{"token", token}, {"guid", account->guid}}.Write());
        });
}

void OnLogOut(ChannelCall& call) {
    const Backend::Connection* connection = call.backend.FindConnection(call.channel);
    if (connection && !connection->accountId.empty()) {
        call.backend.Store().EndSession(connection->accountId);
        Log::Info("Backend : {0} logged out", connection->accountId);
        call.backend.SignOut(call.channel);
    }
    call.Answer("SUCCEED");
}

void OnReconnect(ChannelCall& call) {
    const std::string id = call.Text("ID");
    if (id.empty() || call.backend.Store().SessionOwner(call.Text("token")) != id) {
        Log::Warning("Backend : a reconnect without the session's token");
        return call.Answer("ERR_INVALID_TOKEN");
    }
    if (call.backend.Choices().BanOf(id, Clock::UtcNow())) {
        Log::Warning("Backend : a reconnect of {0}, which is banned", id);
        return call.Answer("ERR_INVALID_TOKEN");
    }
    call.backend.SignIn(call.channel, id);
    call.Answer("SUCCEED");
}

void OnRegistUser(ChannelCall& call) {
    const Backend::Connection* connection = call.backend.FindConnection(call.channel);
    const bool isOwn = connection && !connection->accountId.empty() && connection->accountId == call.Text("ID");
    call.Answer(isOwn ? "SUCCEED" : "ERR_INVALID_TOKEN");
}

/// Only a peer on this machine or at a configured address is taken for a match server.
void GrantMatchServer(ChannelCall& call, std::string_view gameSessionId) {
    const Backend::Connection* connection = call.backend.FindConnection(call.channel);
    if (!connection || !call.backend.Choices().IsMatchServerAddress(connection->peerAddress)) {
        Log::Warning("Backend : a match server's sign-in from {0} refused", connection ? connection->peerAddress : "");
        return call.Answer("ERR_INVALID_TOKEN");
    }
    Log::Info("Backend : a match server signed in for \"{0}\"", gameSessionId);
    call.AnswerSealed(call.backend.GrantMatchServer(call.channel, gameSessionId));
}

void OnServerConnect(ChannelCall& call) {
    GrantMatchServer(call, "");
}

/// The token opens the match's settlement and its players' data, so only the process that the fleet started for that
/// game session gets it: it proves itself with the secret that the fleet gave it. A sign-in without a secret is a
/// developer's tool, such as the data-table sync: like "RequestServerConnect", it gets a token of no match.
void OnGameliftServerConnect(ChannelCall& call) {
    const std::string gameSessionId = call.Text("GameSessionId");
    if (gameSessionId.empty()) return call.Answer("ERR_DB");
    const std::string secret = call.Text("Process");
    if (secret.empty()) return GrantMatchServer(call, "");
    const Fleet::GameSession* session = call.backend.MatchFleet().SessionOf(secret);
    if (!session || session->gameSessionId != gameSessionId) {
        Log::Warning("Backend : a match server's sign-in for \"{0}\" without the secret of its process refused",
                     gameSessionId);
        return call.Answer("ERR_INVALID_TOKEN");
    }
    GrantMatchServer(call, gameSessionId);
}

const ChannelEvents kEvents = {
    {"RequestSignInToGuest", "SignInToGuestResult", OnSignInToGuest},
    {"RequestSignInToSocialID", "SignInToSocialIDResult", OnSignInToSocialID},
    {"RequestSignInToIDPW", "SignInToIDPWResult", OnSignInToIDPW},
    {"RequestLogInToGUID", "LogInToGUIDResult", OnLogInToGUID},
    {"RequestLogInToIDPW", "LoginToIDPWResult", OnLogInToIDPW},
    {"RequestLogOut", "LogOutResult", OnLogOut},
    {"RequestReconnect", "ReconnectResult", OnReconnect},
    {"RegistUser", "RegistUserResult", OnRegistUser, true},
    {"RequestServerConnect", "ServerConnectResult", OnServerConnect},
    {"RequestGameliftServerConnect", "GameliftServerConnectResult", OnGameliftServerConnect},
};

}  // namespace
}  // namespace duelgate::devserver
