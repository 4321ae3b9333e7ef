#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "journeys/Journey.h"
#include "platform/text/Json.h"

namespace duelgate::test {

/// duelgate-devserver for a journey: on a free port, with a database and a copy of the test pack's bundles in the
/// journey's folder. It sets the address for every program that the journey starts after it.
class LocalBackend {
public:
    explicit LocalBackend(Journey& journey);

    /// Starts the backend, or starts it again on the same port and database; returns once it listens.
    Process& Start(std::vector<std::string> arguments = {}, Process::Options options = {});

    /// Ends it as a crash would.
    void Kill();

    int Port() const { return port; }
    const std::filesystem::path& BundleFolder() const { return bundleFolder; }

    /// Publishes a bundle again, so that the file server offers it with a new date.
    void ChangeBundle(std::string_view name) const;

private:
    Journey* journey;
    int port;
    std::filesystem::path bundleFolder;
    Process* running = nullptr;
};

/// The lines of a program's log that hold the text.
int CountLines(const Process& program, std::string_view text);

/// The lobby's record of the player, as the client last logged it.
Json LastUserRecord(const Process& client);

/// The player's id, as the backend's answer to the lobby's first request gives it; empty before that.
std::string SignedInId(const Process& client);

/// The match servers that the fleet started for the backend and that still run: children of the backend's process.
std::vector<int> MatchServerIds(const Process& backend);

/// A veteran's game, signed in and in the lobby; the first visit asks for the bundles and for a review.
Client EnterLobby(Journey& journey, std::string_view profile);

/// A backend of its own, and two veterans' games in its lobby, entered one after the other.
struct TwoInLobby {
    /// The journey's shots go to a folder of that name, if it has one, as `Journey` says.
    TwoInLobby(std::string_view firstProfile, std::string_view secondProfile, double clockSpeed,
               std::string_view name = {});

    Journey journey;
    LocalBackend backend{journey};
    Process& server;
    Client first;
    Client second;
};

/// A started game on its way to the lobby's home; the first visit asks for the bundles and for a review.
void EnterLobby(Client& player, bool firstVisit);

/// Both press the battle button, are paired, and wait for the banner of their match's first phase.
void EnterRankedMatch(Client& first, Client& second);

/// The standbys end at once until the flag shows; then the loser surrenders.
void SurrenderWhenAllowed(Client& loser, Client& winner);

/// The same, and both wait for the result.
void SurrenderOnceAllowed(Client& loser, Client& winner);

/// Kills the first player's game in the middle of the match and starts it again, which goes back into that match: it
/// waits for the match scene and for the opponent's name, then takes the shot "2-rejoined".
void StartTheFirstAgainIntoTheMatch(TwoInLobby& players, const std::string& opponent);

/// The first, whose game was started again into the match, surrenders; each game's result and the way the first came
/// back are checked.
void SurrenderAfterComingBack(Client& first, Client& second);

}  // namespace duelgate::test
