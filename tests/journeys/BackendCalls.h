#pragma once

#include <string>
#include <string_view>

#include "journeys/Journey.h"
#include "journeys/LocalBackend.h"
#include "platform/text/Json.h"

namespace duelgate::test {

class Visitor;

/// A backend command over HTTP on the loopback; the deciphered document, or the status word.
std::string Command(int port, std::string_view name, const Json& request);

/// An event on the backend's channel, and the deciphered answer that it gets under the result's name.
std::string Ask(Visitor& visitor, std::string_view event, const Json& payload, std::string_view result);

/// A session on the backend, whose token the commands need.
struct Session {
    std::string id;
    std::string token;
};

/// Logs the account in from its device.
Session LogIn(const std::string& url, const std::string& id, const std::string& deviceId);

/// The device id of one of the journey's profiles.
std::string ProfileDevice(Journey& journey, std::string_view profile);

/// Logs the account in from the device of the journey's profile, on the backend's port.
Session LogIn(Journey& journey, int port, const std::string& id, std::string_view profile);

/// A developer of its own: a guest who signs up on a device that no player uses.
Session SignUpDeveloper(const std::string& url);

/// Ends the season a month from now, rather than with the month, for a journey that moves the player's clock on by
/// hours or days: the season's end would otherwise fall within them near a month's end, and its reward stand over the
/// lobby. Before the backend starts.
void KeepSeasonOpen(Journey& journey);

/// A veteran's profile "veteran" on a backend of its own that takes the developer commands, and a developer's session
/// for them.
class DeveloperWorld {
public:
    DeveloperWorld();

    /// The veteran's game in the lobby, whose id it keeps; the first visit asks for the bundles and for a review.
    Client EnterLobby(bool isFirstVisit);

    Journey journey{4};
    LocalBackend backend;
    std::string url;
    Session developer;
    std::string playerId;
};

}  // namespace duelgate::test
