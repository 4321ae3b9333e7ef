// The driven client of a player whose link to the match server breaks: the real client code, signed in as a new guest
// over the game's own channel, and sent to its match as matchmaking would send it, through the loading scene and the
// match scene. From there the driver's steps play it, the reconnect screen's button included.
//
// It prints "SignedIn(ID)" once signed in, and then waits for the file "seat" in its profile's folder, which names its
// seat in a placed match: "ADDRESS PORT SESSION".
#include <fstream>
#include <iostream>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/LoadSceneManager.h"
#include "game/core/Crypto.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/loop/Program.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "tools/driver/Driver.h"

namespace duelgate::test {
namespace {

struct Seat {
    std::string address;
    int port = 0;
    std::string playerSessionId;
};

/// Hands the matchmaking client the matched server and the player session, and goes to the match scene through the
/// loading scene, as the lobby does once a match is found.
Routine Join(Seat seat, Ref<Component> caller) {
    UserInfo& user = UserInfo::Instance();
    user.inGameStartType = EInGameStart::NewGame;
    user.dataDic.Add("PlayerSessionId", seat.playerSessionId);
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    matching.serverIp = seat.address;
    matching.serverPort = seat.port;
    user.dataDic.Add("MatchingInfo", matching);

    const Ref<NewGameLiftClientManager> matchmaking = NewGameLiftClientManager::CreateInstance();
    matchmaking->SetConnectedServerIp(seat.address);
    matchmaking->SetConnectedServerPort(seat.port);
    matchmaking->SetPlayerSessionId(seat.playerSessionId);
    co_await AssetBundlesManager::CreateAsync(caller);
    LoadSceneManager::LoadIngameScene(EMatchType::PERSONAL);
}

/// Signs in as a new guest, and joins the seat once it is named.
class Rejoiner : public Component {
protected:
    void OnWake() override {
        Scenes::Keep(GetObject());
        GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
        NetworkManager::Create(EConnectTargetServer::LocalHost);
        const Ref<SocketIOManager_Login> channel = NetworkManager::Instance()->LoginRequester();
        channel->Connect();
        channel->RequestSignInToGuest();
    }

    void OnFrame() override {
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        if (!hub || hasJoined) return;
        const Ref<SocketIOManager_Login> channel = hub->LoginRequester();
        if (userId.empty()) {
            const std::string stored = Preferences::GetText("UserID");
            if (stored.empty()) return;
            userId = Crypto::Decrypt2(stored);
            channel->RequestLogInToGUID(userId);
            return;
        }
        if (!isSignedIn) {
            if (!channel->isValidToken()) return;
            isSignedIn = true;
            UserInfo::Instance().SetUserID(userId);
            std::cout << "SignedIn(" << userId << ")" << std::endl;
        }
        std::ifstream file(Profile::DataFolder() / "seat");
        Seat seat;
        if (!(file >> seat.address >> seat.port >> seat.playerSessionId)) return;
        hasJoined = true;
        StartRoutine(Join(seat, this));
    }

private:
    std::string userId;
    bool isSignedIn = false;
    bool hasJoined = false;
};

REGISTER_COMPONENT(Rejoiner);

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate;
    Scenes::onLoaded.Add([](const std::string& scene, SceneMode) {
        if (scene == "RejoinStart") Scenes::FindObject("Start")->AddComponent<test::Rejoiner>();
    });
    return RunProgram(argc, argv, &tools::Driver::Run);
}
