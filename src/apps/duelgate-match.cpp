// The match server: one process for each match that the fleet places. It registers its domain, announces itself to
// the fleet, loads the match's bundles and serves the match on the port of its command line.
//
//     duelgate-match - - PORT LOG_NUMBER TARGET SETTING_NAME [--set key=value ...]
//
// The fleet that starts it names itself and the process in the environment (`BackendFleet`).

#include "game/match/net/BackendFleet.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/SocketIOManager_Domain.h"
#include "platform/assets/Assets.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Program.h"
#include "platform/loop/Runtime.h"
#include "platform/storage/Profile.h"
#include "platform/text/Format.h"
#include "platform/text/Parse.h"

using namespace duelgate;

namespace {

/// A server that cannot listen where the fleet sends the players must not run.
void CheckPort(const std::vector<std::string>& words) {
    const std::optional<int> port = words.size() > 3 ? TryParse<int>(words[3]) : std::nullopt;
    if (!port || *port < 1 || *port > 65'535) {
        throw UsageError(
            words.size() > 3
                ? Format("expected the PORT argument to be a whole number from 1 to 65535, found \"{0}\"", words[3])
                : std::string("expected the PORT argument, a whole number from 1 to 65535"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [](const CommandLine& commandLine) {
        commandLine.AllowOnly({"set", "settings"});
        const std::vector<std::string>& words = commandLine.Positionals();
        CheckPort(words);
        Profile::Open("match-server");
        Runtime runtime;
        ApplyClockSettings();
        // A bound outside its range ends the server before it takes a match.
        MatchLimits::Read();
        if (!Assets::OpenPack(ConfiguredPackFolder()))
            throw std::runtime_error("The game's content is missing or damaged.");

        if (const std::shared_ptr<BackendFleet> fleet = BackendFleet::FromEnvironment()) FleetServer::UseService(fleet);

        // The fleet and domain objects live as long as the process. The ready step loads the match's bundles and
        // then the match scene, whose network manager the fleet role starts as a server for the session it is given.
        const Ref<Object> role = Object::Create("MatchServer");
        role->AddComponent<SocketIOManager_Domain>()->BecomeFleetServer(words);
        const Ref<GameLiftServerManager> fleet = role->AddComponent<GameLiftServerManager>();
        fleet->BecomeFleetServer(words);
        fleet->Initialize();
        return FrameLoop::Run();
    });
}
