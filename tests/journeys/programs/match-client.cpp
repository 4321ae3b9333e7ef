// A match client without a window: the real client code in the match scene "InGameIntro", connected to a match server
// through the matchmaking client and its handshake, that plays its side by random legal play from a seed.
//
//     match-client USER_ID PLAYER_SESSION_ID ADDRESS PORT SEED [--set key=value ...]
//
// It prints to standard output what it holds at the end of each fighting phase ("Turn(N) end, ..."), the same line that
// the server logs, and "Result(WIN|LOSE|DRAW)" once its end of the match has played; then it quits.
#include <cstdlib>
#include <iostream>

#include "game/battle/units/PlayerField.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/Player.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "platform/assets/Assets.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Program.h"
#include "platform/loop/Runtime.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Profile.h"
#include "platform/text/Text.h"
#include "support/RandomPlay.h"

namespace duelgate::test {
namespace {

struct Options {
    std::string userId;
    std::string playerSessionId;
    std::string address;
    int port = 0;
    uint64_t seed = 1;
};

/// The local player's own object, once the server has given it.
Ref<Player> OwnPlayer() {
    for (const Ref<Object>& object : Replication::SpawnedObjects()) {
        if (!object) continue;
        const Ref<Player> player = object->FindComponent<Player>();
        if (player && player->IsOwnPlayer()) return player;
    }
    return {};
}

/// Plays the side from the moment the server has bound the player object to it until the match has ended.
class MatchClient : public Component {
public:
    void Begin(uint64_t playSeed) { seed = playSeed; }

protected:
    void OnFrame() override {
        if (!play) {
            const Ref<Player> player = OwnPlayer();
            if (!player || !player->IsBound()) return;
            play = std::make_unique<RandomPlay>(player, seed);
            std::cout << "Side(" << NameOf(player->fieldType.Get()) << ")" << std::endl;
        }
        play->Frame();
    }

private:
    uint64_t seed = 1;
    std::unique_ptr<RandomPlay> play;
};

REGISTER_COMPONENT(MatchClient);

void Connect(const Options& options) {
    UserInfo& user = UserInfo::Instance();
    user.SetUserID(options.userId);
    user.inGameStartType = EInGameStart::NewGame;
    user.dataDic.Add("PlayerSessionId", options.playerSessionId);
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    matching.serverIp = options.address;
    matching.serverPort = options.port;
    user.dataDic.Add("MatchingInfo", matching);

    const Ref<NewGameLiftClientManager> matchmaking = NewGameLiftClientManager::CreateInstance();
    matchmaking->SetConnectedServerIp(options.address);
    matchmaking->SetConnectedServerPort(options.port);
    matchmaking->SetPlayerSessionId(options.playerSessionId);
}

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate;
    using namespace duelgate::test;
    return RunProgram(argc, argv, [](const CommandLine& commandLine) {
        commandLine.AllowOnly({"set", "settings"});
        const std::vector<std::string>& words = commandLine.Positionals();
        if (words.size() < 6) throw UsageError("match-client USER_ID PLAYER_SESSION_ID ADDRESS PORT SEED");
        const Options options{words[1], words[2], words[3], std::atoi(words[4].c_str()),
                              std::strtoull(words[5].c_str(), nullptr, 10)};
        Profile::Open("match-client-" + options.userId);
        Runtime runtime;
        ApplyClockSettings();
        if (!Assets::OpenPack(ConfiguredPackFolder()))
            throw std::runtime_error("The game's content is missing or damaged.");
        Assets::OpenPackedBundles();

        const LogSubscription echo = Log::Listen([](const std::string& message, const std::string&, LogType) {
            if (message.starts_with("Turn(")) std::cout << message << std::endl;
            if (Text::Contains(message, "GameEndSequence, the match has ended")) {
                const size_t from = message.find("Result(");
                std::cout << message.substr(from) << std::endl;
                FrameLoop::Quit();
            }
        });
        Connect(options);
        Scenes::Load("InGameIntro");
        const Ref<Object> host = Object::Create("MatchClient");
        Scenes::Keep(host);
        host->AddComponent<MatchClient>()->Begin(options.seed);
        return FrameLoop::Run();
    });
}
