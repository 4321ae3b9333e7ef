#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "journeys/Journey.h"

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

}  // namespace duelgate::test
