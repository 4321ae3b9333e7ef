/*
 * Lets a journey act on the backend without a game client: single commands go out as HTTP posts,
 * events over a visitor's connection, and both carry their JSON enciphered. Signing up gives an
 * account id, and logging in with that id and its device id gives the token that a session holds.
 * The developer's world puts these together, in the order settings, backend, marked profile,
 * developer's session, before a client enters the lobby.
 */
#include "journeys/BackendCalls.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "game/core/Crypto.h"
#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/http/HttpCall.h"
#include "platform/storage/Files.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "support/Visitor.h"
#include "support/Wait.h"

namespace duelgate::test {

std::string Command(int port, std::string_view name, const Json& request) {
    const Json body = {{"packet", Crypto::Encrypt(request.Write())}};
    const HttpCall call =
        HttpCall::Start(HttpRequest::PostJson(Format("http://127.0.0.1:{0}/cluster/{1}", port, name), body.Write()));
    // The expectation records a timeout but does not stop the function, so the check below keeps
    // an unfinished call's response from being read.
    EXPECT_TRUE(WaitFor([&] { return call.IsDone(); }));
    if (!call.IsDone()) return "";
    const std::string reply = call.Response().body;
    const std::string plain = Crypto::Decrypt2(reply);
    // Text that deciphers to nothing is handed back as it came, which is how a plain status word
    // reaches the caller.
    return plain.empty() ? reply : plain;
}

std::string Ask(Visitor& visitor, std::string_view event, const Json& payload, std::string_view result) {
    const std::string note = visitor.Ask(std::string(event), Crypto::Encrypt(payload.Write()));
    // The note reads as the result's name, a colon and a space, then the cipher text: for
    // "LogInToGUIDResult" the first 19 characters are cut off. An answer under another name fails
    // the test and gives an empty string.
    const std::string prefix = std::string(result) + ": ";
    EXPECT_TRUE(note.starts_with(prefix)) << note;
    return note.starts_with(prefix) ? Crypto::Decrypt2(note.substr(prefix.size())) : "";
}

Session LogIn(const std::string& url, const std::string& id, const std::string& deviceId) {
    Visitor visitor(url, {.connectTimeout = kGenerousLimit}, {"SignInToGuestResult", "LogInToGUIDResult"});
    EXPECT_EQ(visitor.Knock(), "connect");
    const std::string login =
        Ask(visitor, "RequestLogInToGUID", {{"ID", id}, {"utcOffset", 0}, {"DeviceID", deviceId}}, "LogInToGUIDResult");
    return {id, Json::Parse(login).GetOr("token", "")};
}

std::string ProfileDevice(Journey& journey, std::string_view profile) {
    const std::optional<std::string> device = ReadFile(journey.Folder() / "profiles" / profile / "device-id");
    if (!device) throw std::runtime_error("The profile has no device id.");
    return std::string(Text::Trim(*device));
}

Session LogIn(Journey& journey, int port, const std::string& id, std::string_view profile) {
    return LogIn(Format("http://127.0.0.1:{0}", port), id, ProfileDevice(journey, profile));
}

Session SignUpDeveloper(const std::string& url) {
    Visitor visitor(url, {.connectTimeout = kGenerousLimit}, {"SignInToGuestResult", "LogInToGUIDResult"});
    EXPECT_EQ(visitor.Knock(), "connect");
    const std::string id =
        Ask(visitor, "RequestSignInToGuest", {{"DeviceID", "developer"}, {"Region", "US"}, {"StoreType", "GOOGLEPLAY"}},
            "SignInToGuestResult");
    // The device id has to be the one signed up with above, as the account is logged in from its
    // own device.
    const std::string login = Ask(visitor, "RequestLogInToGUID",
                                  {{"ID", id}, {"utcOffset", 0}, {"DeviceID", "developer"}}, "LogInToGUIDResult");
    return {id, Json::Parse(login).GetOr("token", "")};
}

void KeepSeasonOpen(Journey& journey) {
    journey.Set("devserver.season.end", Clock::UtcNow().AddDays(30).ToText());
}

// The backend is built from the journey, so the journey must stay declared before it in the class.
DeveloperWorld::DeveloperWorld() : backend(journey) {
    journey.Set("devserver.developerCommands", "true");
    KeepSeasonOpen(journey);
    backend.Start();
    url = Format("http://127.0.0.1:{0}", backend.Port());
    if (journey.Start("duelgate-devserver", {"veteran", "veteran"}).Wait() != 0) {
        throw std::runtime_error("The device was not marked.");
    }
    developer = SignUpDeveloper(url);
}

Client DeveloperWorld::EnterLobby(bool isFirstVisit) {
    Client player = journey.StartClient("veteran");
    ::duelgate::test::EnterLobby(player, isFirstVisit);
    player.Wait("Home/UserInfo/Battle/~Battle");
    // Empty until the first visit has reached the lobby.
    playerId = SignedInId(player.GetProcess());
    return player;
}

}  // namespace duelgate::test
